#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace zorvat {

// What a map grid must honour: its size, how many of each object character it holds, the
// cells fixed by design and the few placement rules the mission code relies on.
struct MapRules {
  struct Cell {
    int x = 0;
    int y = 0;
  };

  int cols = 0;
  int lines = 0;
  // Object characters and their counts; an object character not listed must not appear.
  std::vector<std::pair<char, int>> counts;
  // Cells that must hold a given character.
  std::vector<std::pair<char, Cell>> fixed;
  // Largest distance in cells (along either axis) from the drop point to the evacuation zone;
  // negative for none.
  int evac_within = -1;
  // Cells that must be open ground "." (scripted lessons place enemies there).
  std::vector<Cell> ground;
  // Cells that must be walkable (the footprint of scripted enemy groups).
  std::vector<Cell> open;
  // When not empty, road cells may lie only in these rows, and each of them holds some.
  std::vector<int> road_rows;
  // The map must offer a spot for a stronghold or bounty, and a hiding spot for the secret
  // away from every one of them.
  bool side_spots = false;
};

}  // namespace zorvat
