#pragma once
#include <array>
#include <string_view>

#include "data/Json.hpp"
#include "data/profile/SaveData.hpp"
#include "data/progress/StarTriple.hpp"

namespace zorvat {

// Three stars per campaign map, kept at their best in the profile key `stars`. Stars are
// counted only on won missions and never lost.
class Stars {
 public:
  static constexpr std::array<std::string_view, 3> GOALS = {"Finish the mission", "Complete the second objective",
                                                            "Find the map secret"};
  static constexpr int VERSION = 2;

  // The stars a mission result (its "victory", "side" and "secret") earns.
  static StarTriple earned(const Json& result);
  // The stored triple; all false when none is stored or the entry is not three flags.
  static StarTriple best(const SaveData& save, std::string_view map_id);
  static int count(const SaveData& save, std::string_view map_id);
  // Stars over the six campaign maps.
  static int total(const SaveData& save);
  // Merges a result into the map's entry and returns the stars that are new. Does not save.
  static StarTriple record(SaveData& save, std::string_view map_id, const Json& result);
  // The version step of `stars` at profile load: before version 2 only the first star was
  // trustworthy, so every entry keeps just that one.
  static void migrate(SaveData& save);

  static Json to_json(const StarTriple& t) { return Json::array({t[0], t[1], t[2]}); }
};

}  // namespace zorvat
