/*
 * Feeds small hand-drawn maps and rule sets to MapValidator and looks for the expected problem
 * texts. The map GOOD passes under the rules from good_rules, and the table of faulty maps varies
 * it, so a reported problem can be put down to the variation. Cells are written as (column, row)
 * counted from zero, while the row vectors are indexed row first. The later tests cover the
 * spacing of side objectives, measured in world units, and two shipped maps.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/maps/MapValidator.hpp"
#include "data/maps/Maps.hpp"

namespace zorvat {
namespace {

using Rows = std::vector<std::string_view>;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A sound little map: drop point, evacuation zone four cells away, one cache, a road row.
const Rows GOOD = {
    "########",
    "#P.....#",
    "#.#..E.#",
    "#..,,..#",
    "#.C....#",
    "########",
};

// Returned by value, so a test can alter its own copy. GOOD meets the distance limit exactly: the
// E at (5, 2) lies four columns from the P at (1, 1).
MapRules good_rules() {
  MapRules r;
  r.cols = 8;
  r.lines = 6;
  r.counts = {{'P', 1}, {'E', 1}, {'C', 1}};
  // The count alone would accept a single P anywhere. This ties it to (1, 1), which the "drop
  // point moved" case breaks by putting it at (2, 1).
  r.fixed = {{'P', {1, 1}}};
  r.evac_within = 4;
  // Works both ways: road in another row is a problem, and so is a listed row without road.
  r.road_rows = {3};
  r.ground = {{6, 4}};
  return r;
}

// Looks for a part of a message in any of the problems. Other problems may stand beside it, as in
// the "walled-in pocket" map, which also has no road in row 3.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(MapValidator, SoundFixturePasses) {
  auto problems = MapValidator::check(GOOD, good_rules());
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(MapValidator, ReportsEachKindOfFault) {
  struct Case {
    const char* what;
    Rows rows;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"short row", {"########", "#P.....#", "#.#..E#", "#..,,..#", "#.C....#", "########"}, "row 2 is 7 cells long"},
      {"missing row", {"########", "#P.....#", "#.#..E.#", "#..,,..#", "#.C....#"}, "map has 5 rows, expected 6"},
      {"gap in the border", {"###.####", "#P.....#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "border cell (3, 0) is not a wall"},
      {"open edge of a long row", {"########", "#P.....#", "#.#..E..", "#..,,..#", "#.C....#", "########"},
       "border cell (7, 2) is not a wall"},
      {"walled-in pocket", {"########", "#P..#.##", "#.#.#E##", "#.####.#", "#.C....#", "########"},
       "cell (5, 1) cannot be reached"},
      {"cell joined only by a corner", {"########", "#P..##.#", "#.#.E###", "#..,,..#", "#.C....#", "########"},
       "cell (6, 1) cannot be reached"},
      {"extra cache", {"########", "#P....C#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "'C' appears 2 times, expected 1"},
      {"object not on this map", {"########", "#P....T#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "'T' appears 1 times, expected 0"},
      {"two drop points", {"########", "#P....P#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "'P' appears 2 times, expected 1"},
      {"unknown character", {"########", "#P..z..#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "unknown character 'z' at (4, 1)"},
      {"drop point moved", {"########", "#.P....#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "cell (1, 1) should hold 'P' but holds '.'"},
      {"no drop point", {"########", "#......#", "#.#..E.#", "#..,,..#", "#.C....#", "########"},
       "no drop point"},
      {"evacuation zone too far", {"########", "#P.....#", "#.#....#", "#..,,.E#", "#.C....#", "########"},
       "evacuation zone is 5 cells from the drop point"},
      {"road outside its rows", {"########", "#P.....#", "#.#..E.#", "#..,,..#", "#.C,...#", "########"},
       "road cell (3, 4) lies outside the road rows"},
      {"road row without road", {"########", "#P.....#", "#.#..E.#", "#......#", "#.C....#", "########"},
       "row 3 holds no road"},
      {"lesson cell not open ground", {"########", "#P.....#", "#.#..E.#", "#..,,..#", "#.C...##", "########"},
       "cell (6, 4) should be open ground"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto problems = MapValidator::check(c.rows, good_rules());
    EXPECT_TRUE(mentions(problems, c.expect)) << "got:\n" << joined(problems);
  }
}

TEST(MapValidator, WalkableFootprintMustNotBeWall) {
  MapRules r = good_rules();
  // GOOD has a wall at (2, 2), so the map that passed before now breaks this one added rule.
  r.open = {{2, 2}};
  EXPECT_TRUE(mentions(MapValidator::check(GOOD, r), "cell (2, 2) should be walkable"));
}

TEST(MapValidator, DiagonalThroughOpenCornersIsReachable) {
  // (6, 1) joins (5, 2) diagonally, and (5, 1) beside the step is open: no corner is cut.
  Rows rows = {"########", "#P..#..#", "#.#..E##", "#..,,..#", "#.C....#", "########"};
  auto problems = MapValidator::check(rows, good_rules());
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(MapValidator, SideObjectiveAndSecretNeedRoom) {
  MapRules r = good_rules();
  r.side_spots = true;
  EXPECT_TRUE(mentions(MapValidator::check(GOOD, r), "no spot for a stronghold or bounty"));

  // A three-wide hall: the far end is far enough for a stronghold, but then nothing is both
  // far from the drop point and clear of the stronghold for the secret.
  Rows hall = {"####################", "#..................#", "#P.....E...........#", "#..................#",
               "####################"};
  MapRules h;
  h.cols = 20;
  h.lines = 5;
  h.counts = {{'P', 1}, {'E', 1}};
  h.side_spots = true;
  auto problems = MapValidator::check(hall, h);
  // A stronghold spot must exist here; otherwise the complaint about the secret could not be put
  // down to the stronghold taking the room.
  EXPECT_FALSE(mentions(problems, "no spot for a stronghold")) << joined(problems);
  EXPECT_TRUE(mentions(problems, "leave no hiding spot for the secret")) << joined(problems);
}

TEST(MapValidator, SideSpotsKeepTheirDistances) {
  const MapDef& m = Maps::get_map("earth_01");
  // Adding 0.5 gives the middle of cell (31, 18), and CELL scales it to the units of the spots.
  Vec2 drop{31.5f * Maps::CELL, 18.5f * Maps::CELL};
  Vec2 relay{17.5f * Maps::CELL, 12.5f * Maps::CELL};
  auto spots = MapValidator::side_spots(m.rows, MapValidator::SIDE_DROP, MapValidator::SIDE_GAP, {}, true);
  // With no spots the loop below would pass without testing a distance.
  ASSERT_FALSE(spots.empty());
  for (Vec2 s : spots) {
    EXPECT_GE(s.distance_to(drop), MapValidator::SIDE_DROP);
    EXPECT_GE(s.distance_to(relay), MapValidator::SIDE_GAP);
  }
}

TEST(MapValidator, TrainingLessonCellsAreChecked) {
  const MapDef& t = Maps::get_map("training");
  // The map's rows are views of text that cannot be edited, so they are copied to strings first.
  // rows then points into copy, which must outlive it.
  std::vector<std::string> copy(t.rows.begin(), t.rows.end());
  copy[11][20] = '#';  // wall where the dash lesson's brute stands
  copy[3][9] = ',';    // road on the move marker
  Rows rows(copy.begin(), copy.end());
  auto problems = MapValidator::check(rows, MapValidator::rules_for("training", 32, 14));
  EXPECT_TRUE(mentions(problems, "cell (20, 11) should be open ground")) << joined(problems);
  EXPECT_TRUE(mentions(problems, "road cell (9, 3) lies outside the road rows")) << joined(problems);
}

}  // namespace
}  // namespace zorvat
