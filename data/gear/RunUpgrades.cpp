// Kit's run upgrades: the table, the offer draw and the display helpers.
#include <algorithm>

#include "data/gear/Kit.hpp"
#include "engine/math/Rng.hpp"

namespace zorvat {

namespace {

// Colour and picture shared by all upgrades with the same `touches` value, so a new upgrade needs
// no look of its own.
struct Look {
  std::string_view touches;
  std::string_view color;
  Kit::ChipPic pic;
};

// Row order matters: chip_color falls back to the third row by position. The `touches` strings
// must match those in CHIPS exactly.
constexpr std::array<Look, 5> LOOKS = {{
    {"gun", "#3FD8E8", {"gun", "pulse"}},
    {"special", "#FFB547", {"gadget", "frag"}},
    {"melee", "#E4EEF2", {"melee", "fist"}},
    {"overdrive", "#FF6BD6", {"zorvation", "overclock"}},
    {"frame", "#62E39A", {"callins", "shield"}},
}};

// Goes from the id to its CHIPS row, then from that row's `touches` to a look. Gives nullptr when
// either lookup fails, so callers must supply their own fallback. The pointer refers to the static
// table and stays valid.
const Look* look_of(std::string_view id) {
  const RunUpgradeDef* d = Kit::find_chip(id);
  if (!d) return nullptr;
  for (const Look& l : LOOKS) {
    if (l.touches == d->touches) return &l;
  }
  return nullptr;
}

// Matches the exact pair of upgrade and gun kind. An empty gun kind turns the filter off, so
// nothing is held back.
bool useless_with(std::string_view id, std::string_view gun_kind) {
  if (gun_kind.empty()) return false;
  return std::any_of(Kit::USELESS.begin(), Kit::USELESS.end(),
                     [&](const Kit::Useless& u) { return u.id == id && u.gun_kind == gun_kind; });
}

}  // namespace

// The order here is the order of the pool in roll_chips, so moving a row changes which upgrade a
// given random index picks.
constinit const std::array<RunUpgradeDef, 26> Kit::CHIPS = {{
    {"rapid", "RAPID FIRE", "Your gun fires faster.", "gun", 1},
    {"heavy", "HEAVY ROUNDS", "Each shot hits harder.", "gun", 1},
    {"reach", "LONG BARREL", "Your gun reaches further.", "gun", 1},
    {"ricochet", "RICOCHET", "Shots bounce to one more enemy.", "gun", 2},
    {"pierce", "PIERCE", "Shots go through the first enemy.", "gun", 3},
    {"shock", "SHOCK ROUNDS", "Hits slow enemies down.", "gun", 5},
    {"quickgad", "QUICK RELOAD", "Grenades refill faster.", "special", 1},
    {"dashgad", "DASH CHARGER", "Dashing speeds up your grenade refill.", "special", 1},
    {"bandolier", "BANDOLIER", "Carry one more grenade.", "special", 1},
    {"bigboom", "BIG BOOM", "Grenades blow up a wider circle.", "special", 1},
    {"heavyhands", "HEAVY HANDS", "Melee hits a third harder.", "melee", 1},
    {"quickhands", "QUICK HANDS", "Melee is ready again sooner.", "melee", 1},
    {"ghost", "GHOST", "Takedowns fill your overdrive.", "overdrive", 1},
    {"longod", "LONG OVERDRIVE", "Your overdrive lasts longer.", "overdrive", 1},
    {"plates", "THICK PLATES", "Take less damage while standing still.", "frame", 1},
    {"legs", "FAST LEGS", "You move faster.", "frame", 1},
    {"shield", "BIG SHIELD", "Your shield holds more.", "frame", 1},
    {"quickdash", "QUICK DASH", "Dash comes back sooner.", "frame", 1},
    {"relayheal", "SECOND WIND", "Each objective you finish heals you.", "frame", 1},
    {"lucky", "LUCKY FIND", "Caches offer 4 upgrades instead of 3.", "frame", 4},
    {"vampire", "VAMPIRE", "Melee kills heal you a little.", "frame", 6},
    {"chain", "CHAIN BLAST", "Enemies you kill explode.", "gun", 7},
    {"packrat", "PACK RAT", "Every cache also pays credits.", "frame", 8},
    {"silencer", "SILENCER", "Your shots don't wake up nearby enemies.", "gun", 9},
    {"charge", "OVERCHARGE", "Your overdrive fills up faster.", "overdrive", 1},
    {"apround", "AP ROUNDS", "Your gun hurts armor much more.", "gun", 2},
}};

// Upgrades that may be offered again while owned. One that is not listed, such as "pierce", leaves
// the draw once taken.
constinit const std::array<std::string_view, 14> Kit::STACKS = {
    "rapid", "heavy",      "reach", "quickgad", "bandolier", "bigboom", "heavyhands",
    "quickhands", "longod", "plates", "legs",     "shield",    "quickdash", "charge"};

constinit const std::array<Kit::Useless, 5> Kit::USELESS = {{
    {"pierce", "rail"},
    {"pierce", "arc"},
    {"pierce", "flame"},
    {"ricochet", "rail"},
    {"ricochet", "flame"},
}};

const RunUpgradeDef* Kit::find_chip(std::string_view id) {
  for (const RunUpgradeDef& d : CHIPS) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

bool Kit::stacks(std::string_view id) { return std::find(STACKS.begin(), STACKS.end(), id) != STACKS.end(); }

// Filters CHIPS into a pool, then draws from it without replacement, so one offer never repeats an
// id.
ChipOffer Kit::roll_chips(std::span<const std::string> owned, int gun_rank, Rng& rng, int count,
                          const Levels& levels, std::string_view gun_kind) {
  std::vector<std::string_view> pool;
  // With all slots taken, new upgrades drop out and only owned ones that can still rise stay in
  // the pool.
  const bool full = static_cast<int>(owned.size()) >= MAX_CHIPS;
  for (const RunUpgradeDef& d : CHIPS) {
    if (std::find(owned.begin(), owned.end(), d.id) != owned.end()) {
      // An owned id without an entry in `levels` counts as unable to rise, so an empty `levels`
      // keeps every owned upgrade out of the offer.
      auto lv = levels.find(d.id);
      bool can_rise = lv != levels.end() && stacks(d.id) && lv->second < MAX_LEVEL;
      if (!can_rise) continue;
    } else if (full) {
      continue;
    }
    // With gun rank 2, "ricochet" (rank 2) passes and "pierce" (rank 3) does not. Owned upgrades
    // go through this test too.
    if (useless_with(d.id, gun_kind) || d.rank > gun_rank) continue;
    pool.push_back(d.id);
  }
  ChipOffer offer;
  // The offer comes out shorter than `count` when the pool runs dry, and empty for a count of zero
  // or less. Drawing 3 from a pool of 5 picks among 5, then 4, then 3 entries.
  while (static_cast<int>(offer.size()) < count && !pool.empty()) {
    auto i = static_cast<std::size_t>(rng.index(static_cast<int>(pool.size())));
    offer.emplace_back(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return offer;
}

// An id the table lacks is shown as it is, in place of a name.
std::string Kit::chip_title(std::string_view id, int level) {
  const RunUpgradeDef* d = find_chip(id);
  std::string title(d ? d->name : id);
  // The clamp keeps the index within 0..MAX_LEVEL, so LEVEL_NAME must hold an entry for each of
  // those levels.
  title += LEVEL_NAME[static_cast<std::size_t>(std::clamp(level, 0, MAX_LEVEL))];
  return title;
}

std::string_view Kit::chip_color(std::string_view id) {
  const Look* l = look_of(id);
  return l ? l->color : LOOKS[2].color;
}

// Without a look the result is an empty pair, unlike chip_color, which always gives a colour.
Kit::ChipPic Kit::chip_pic(std::string_view id) {
  const Look* l = look_of(id);
  return l ? l->pic : ChipPic{};
}

}  // namespace zorvat
