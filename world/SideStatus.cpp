/*
 * Turns the side-objective and secret entries of the mission's tallies into short display text.
 * `of` rebuilds a status from the record on each call, so nothing here is cached. `_extras` calls
 * it and appends the secret's state, in a full or a brief form; the brief form finds the count by
 * the exact " · " separator that `of` writes, so the two must change together.
 */
#include "world/SideStatus.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "data/Json.hpp"
#include "world/MissionStats.hpp"

namespace zorvat {

const SideStatus::Words* SideStatus::words(std::string_view kind) {
  for (const Words& w : SIDE_WORDS)
    if (w.kind == kind) return &w;
  return nullptr;
}

SideStatus SideStatus::of(const MissionStats& stats) {
  SideStatus out;
  const Json* kind = json::find(stats.record, "side_kind");
  const Words* w = kind && kind->is_string() ? words(kind->get<std::string>()) : nullptr;
  // A missing, non-string or unknown kind leaves the default status, whose blank title makes
  // empty() true.
  if (!w) return out;
  out.title = std::string(w->title);
  out.done = stats.get_bool("side");
  if (out.done) {
    out.line = "DONE";
  } else {
    out.line = std::string(w->task);
    if (w->kind != "bounty") {
      char left[32];
      // A negative count prints as 0.
      std::snprintf(left, sizeof left, " · %d LEFT", std::max(0, stats.get_int("side_left")));
      out.line += left;
    }
  }
  // A point is two finite numbers; anything else reads as none.
  if (const Json* p = json::find(stats.record, "side_at"); p && p->is_array() && p->size() == 2 &&
                                                          (*p)[0].is_number() && (*p)[1].is_number()) {
    const double x = json::to_real((*p)[0], NAN), y = json::to_real((*p)[1], NAN);
    if (std::isfinite(x) && std::isfinite(y)) out.at = Vec2{static_cast<float>(x), static_cast<float>(y)};
  }
  return out;
}

std::string SideStatus::extras_line(const MissionStats& stats) { return _extras(stats, false); }

std::string SideStatus::extras_brief(const MissionStats& stats) { return _extras(stats, true); }

std::string SideStatus::_extras(const MissionStats& stats, bool brief) {
  std::string out;
  const SideStatus side = of(stats);
  if (!side.empty()) {
    if (side.done) {
      out = "✓ " + side.title + " DONE";
    } else {
      std::string line = side.line;
      if (brief) {
        // The title, and the count after the task line's own words.
        const std::size_t count = line.find(" · ");
        // "Clear the stronghold · 3 LEFT" becomes "STRONGHOLD · 3 LEFT"; a bounty line has no
        // separator and shrinks to its title.
        line = side.title + (count == std::string::npos ? "" : line.substr(count));
      }
      // The unsigned char cast keeps toupper defined for the non-ASCII bytes of the dot.
      for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out = "★ " + line;
    }
  }
  if (stats.has("secret")) {
    if (!out.empty()) out += "   ";
    out += stats.get_bool("secret") ? "✓ SECRET FOUND" : "★ SECRET: HIDDEN";
  }
  return out;
}

}  // namespace zorvat
