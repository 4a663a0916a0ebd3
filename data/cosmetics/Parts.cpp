/*
 * Keeps one cosmetic part per mech slot in the profile's loadout and resolves part ids against a
 * constant table. fit() files a part under the slot its row names, and current() reads the slots
 * back over a set of defaults. Both rely on slot_of(), which also serves as the test for a known
 * id.
 */
#include "data/cosmetics/Parts.hpp"

#include <string>

#include "data/profile/SaveData.hpp"

namespace zorvat {

namespace {
// The same colour as the vi_cyan row, so a fallback looks like the standard visor.
constexpr std::string_view DEFAULT_VISOR_COLOR = "#40E8FF";
}  // namespace

// `slot` must match an entry of SLOTS exactly, or current() would never accept the part once it is
// stored.
constinit const std::array<PartDef, 13> Parts::ALL = {{
    {.id = "sh_standard", .name = "Standard Plates", .slot = "shoulders",
     .blurb = "Factory shoulder armour. Does the job."},
    {.id = "sh_heavy", .name = "Heavy Plates", .slot = "shoulders",
     .blurb = "Thick slab pauldrons. Look like you can take a hit."},
    {.id = "sh_blade", .name = "Blade Fins", .slot = "shoulders",
     .blurb = "Swept fins for a sharper silhouette."},
    {.id = "sh_titan", .name = "Titan Plates", .slot = "shoulders",
     .blurb = "Cut from the Iron Titan's own hull.",
     .unlock = "Earn it: beat the Iron Titan (mission 6)."},
    {.id = "an_whip", .name = "Whip Antenna", .slot = "antenna", .blurb = "Standard comms whip."},
    {.id = "an_dish", .name = "Radar Dish", .slot = "antenna", .blurb = "Compact dish. Listens to everything."},
    {.id = "an_twin", .name = "Twin Spikes", .slot = "antenna",
     .blurb = "Paired spikes. Double the signal, double the attitude."},
    {.id = "an_none", .name = "No Antenna", .slot = "antenna", .blurb = "Clean head. Radio silence, in style."},
    {.id = "vi_cyan", .name = "Cyan Visor", .slot = "visor", .color = "#40E8FF", .blurb = "Standard cyan optics."},
    {.id = "vi_amber", .name = "Amber Visor", .slot = "visor", .color = "#FFB547", .blurb = "Warm amber glow."},
    {.id = "vi_green", .name = "Green Visor", .slot = "visor", .color = "#62E39A", .blurb = "Night-vision green."},
    {.id = "vi_red", .name = "Red Visor", .slot = "visor", .color = "#FF4D5E",
     .blurb = "Hostile red. Make them nervous."},
    {.id = "vi_violet", .name = "Violet Visor", .slot = "visor", .color = "#B48CFF", .blurb = "Deep violet lenses."},
}};

constinit const std::array<std::string_view, 13> Parts::ORDER = {
    "sh_standard", "sh_heavy", "sh_blade", "sh_titan", "an_whip",  "an_dish",  "an_twin",
    "an_none",     "vi_cyan",  "vi_amber", "vi_green", "vi_red",   "vi_violet"};

// These names are the keys in the saved parts record, and their order must match the pointer array
// in current().
constinit const std::array<std::string_view, 3> Parts::SLOTS = {"shoulders", "antenna", "visor"};

// sh_titan has no price; earned() decides it instead.
constinit const std::array<Parts::Price, 12> Parts::PRICES = {{
    {"sh_standard", 0}, {"sh_heavy", 500}, {"sh_blade", 700}, {"an_whip", 0},    {"an_dish", 300},  {"an_twin", 400},
    {"an_none", 0},     {"vi_cyan", 0},    {"vi_amber", 150}, {"vi_green", 150}, {"vi_red", 200},   {"vi_violet", 200},
}};

const PartDef* Parts::find(std::string_view id) {
  for (const PartDef& p : ALL) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::string_view Parts::slot_of(std::string_view id) {
  const PartDef* p = find(id);
  return p ? p->slot : std::string_view{};
}

FittedParts Parts::current(const SaveData& save) {
  // Starting from the defaults means a slot with a missing, unknown or misplaced part keeps its
  // default.
  FittedParts fitted = defaults();
  const Json* loadout = save.find("loadout");
  const Json* stored = loadout ? json::find(*loadout, "parts") : nullptr;
  if (!stored || !stored->is_object()) return fitted;
  // Pairs each field with the SLOTS entry at the same index; reordering one without the other
  // would put parts in the wrong fields.
  std::string* by_slot[] = {&fitted.shoulders, &fitted.antenna, &fitted.visor};
  for (std::size_t i = 0; i < SLOTS.size(); ++i) {
    // A missing entry reads as "", which has no slot and so fails the test below.
    std::string id = json::get_text(*stored, SLOTS[i], "");
    // A part stored under the wrong slot would put a visor on the shoulders.
    if (slot_of(id) == SLOTS[i]) *by_slot[i] = id;
  }
  return fitted;
}

void Parts::fit(SaveData& save, std::string_view id) {
  std::string_view slot = slot_of(id);
  // Leaves before the loadout is touched, so an unknown id creates no record. Whether the part is
  // owned or earned is not checked here.
  if (slot.empty()) return;
  Json& parts = json::ensure_record(save.record("loadout"), "parts");
  // Writes only this slot's key, so the parts in the other slots stay as they are.
  parts[std::string(slot)] = std::string(id);
}

// Only sh_titan can be earned; it needs a best level above 0 on earth_06, and a missing record
// counts as not earned.
bool Parts::earned(const SaveData& save, std::string_view id) {
  if (id != "sh_titan") return false;
  const Json* best = save.find("best");
  return best && json::get_int(*best, "earth_06", 0) > 0;
}

Color Parts::visor_color(std::string_view id) {
  const PartDef* p = find(id);
  // Shoulder and antenna rows have no colour, so sh_heavy gets the default just as an unknown id
  // does.
  std::string_view hex = p && !p->color.empty() ? p->color : DEFAULT_VISOR_COLOR;
  return Color::hex(hex);
}

}  // namespace zorvat
