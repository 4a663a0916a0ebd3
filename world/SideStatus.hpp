#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vec2.hpp"

namespace zorvat {

class MissionStats;

// The second objective as the HUD and the pause panel read it, rebuilt from the mission's
// tallies on every ask. Empty when the mission has none (and on a co-op client, whose
// tallies never carry its keys).
struct SideStatus {
  struct Words {
    std::string_view kind;
    std::string_view title;
    std::string_view task;
  };
  static constexpr std::array<Words, 3> SIDE_WORDS = {{
      {"stronghold", "STRONGHOLD", "Clear the stronghold"},
      {"bounty", "BOUNTY", "Take out Wrecker Prime"},
      {"blackout", "BLACKOUT", "Destroy every Spotter Tower"},
  }};
  // The words of a kind; null for "" and for anything that is not one of the three.
  static const Words* words(std::string_view kind);

  std::string title;
  // "DONE" once done; else the task line, with the guards left except for the bounty.
  std::string line;
  bool done = false;
  // The marker's point; none for the blackout.
  std::optional<Vec2> at;

  bool empty() const { return title.empty(); }

  static SideStatus of(const MissionStats& stats);
  // One line for the objective panel: the second objective, then the secret once it is
  // placed, three spaces apart; empty with neither.
  static std::string extras_line(const MissionStats& stats);
  // The same with the objective's title in place of its task line, for a window too narrow
  // for the whole line.
  static std::string extras_brief(const MissionStats& stats);

 private:
  static std::string _extras(const MissionStats& stats, bool brief);
};

}  // namespace zorvat
