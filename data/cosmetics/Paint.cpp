/*
 * Resolves paint ids to colours and checks which earn-only paints a profile has reached, without
 * changing the profile. current() gives the id from the loadout, and tint() and armour() look it
 * up in the constant table, falling back when there is no match. earned() ignores the table and
 * works from lifetime takedowns and best levels.
 */
#include "data/cosmetics/Paint.hpp"

#include "data/profile/SaveData.hpp"

namespace zorvat {

namespace {
// The unlock sentences in the table repeat these three limits as plain text, so change both
// together.
constexpr int ARCTIC_TAKEDOWNS = 25;
constexpr int SHADOW_TAKEDOWNS = 100;
constexpr int GOLD_LEVEL = 7;
}  // namespace

// Factory must stay first, because tint() uses row 0 as its fallback.
constinit const std::array<PaintDef, 9> Paint::ALL = {{
    {.id = "factory", .name = "Factory Steel", .tint = "#FFFFFF", .armour = "",
     .blurb = "Bare steel, straight off the line."},
    {.id = "crimson", .name = "Crimson", .tint = "#FF9090", .armour = "#6B1210",
     .blurb = "Blood-red plating. They'll see you coming, and that's the point."},
    {.id = "cobalt", .name = "Cobalt", .tint = "#8FB4FF", .armour = "#1A3473",
     .blurb = "Deep navy blue. Cold and sharp."},
    {.id = "jungle", .name = "Jungle", .tint = "#A2E6A0", .armour = "#2C4220",
     .blurb = "Field green. Old-school camouflage."},
    {.id = "desert", .name = "Desert", .tint = "#F2D29B", .armour = "#725C38",
     .blurb = "Sand and dust tones, built for the long haul."},
    {.id = "shadow", .name = "Shadow", .tint = "#7A808C", .armour = "#0E0F12",
     .blurb = "Near-black. Reserved for the silent ones.",
     .unlock = "Earn it: 100 silent takedowns (all missions added up)."},
    {.id = "neon", .name = "Neon Pink", .tint = "#FFA0EA", .armour = "#9A2673",
     .blurb = "Loud pink over dark plates. Zero stealth, full style."},
    {.id = "arctic", .name = "Arctic Ghost", .tint = "#E8F8FF", .armour = "#9AA3AD",
     .blurb = "Frost white. You were never there.",
     .unlock = "Earn it: 25 silent takedowns (all missions added up)."},
    {.id = "gold", .name = "Champion Gold", .tint = "#FFD86A", .armour = "#9E741E",
     .blurb = "Polished gold. Earned the hard way.",
     .unlock = "Earn it: clear any mission at level 7 or higher."},
}};

constinit const std::array<std::string_view, 9> Paint::ORDER = {"factory", "crimson", "cobalt", "jungle", "desert",
                                                                "shadow",  "neon",    "arctic", "gold"};

// Shadow, arctic and gold have no row here; earned() has a rule for each of them instead.
constinit const std::array<Paint::Price, 6> Paint::PRICES = {{
    {"factory", 0}, {"crimson", 250}, {"cobalt", 250}, {"jungle", 300}, {"desert", 300}, {"neon", 400},
}};

const PaintDef* Paint::find(std::string_view id) {
  for (const PaintDef& p : ALL) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Color Paint::tint(std::string_view id) {
  const PaintDef* p = find(id);
  return Color::hex(p ? p->tint : ALL[0].tint);
}

Color Paint::armour(std::string_view id) {
  const PaintDef* p = find(id);
  // Covers both an unknown id and factory, whose armour text is empty.
  if (!p || p->armour.empty()) return NO_ARMOUR;
  return Color::hex(p->armour, NO_ARMOUR);
}

bool Paint::earned(const SaveData& save, std::string_view id) {
  // Runs only when called, so the gold check never reads the lifetime record. A missing record
  // counts as 0 takedowns.
  auto takedowns = [&] {
    const Json* life = save.find("lifetime");
    return life ? json::get_int(*life, "takedowns", 0) : 0;
  };
  if (id == "arctic") return takedowns() >= ARCTIC_TAKEDOWNS;
  if (id == "shadow") return takedowns() >= SHADOW_TAKEDOWNS;
  if (id == "gold") {
    const Json* best = save.find("best");
    if (!best || !best->is_object()) return false;
    // One mission is enough: best levels of 3 and 7 on two maps earn gold, while 6 on all of them
    // does not.
    for (const auto& [map, level] : best->items()) {
      if (json::to_int(level, 0) >= GOLD_LEVEL) return true;
    }
    return false;
  }
  return false;
}

// The stored id is returned without a table check; tint() and armour() handle one the table lacks.
std::string Paint::current(const SaveData& save) {
  const Json* loadout = save.find("loadout");
  return loadout ? json::get_text(*loadout, "paint", "factory") : std::string("factory");
}

}  // namespace zorvat
