#pragma once

namespace zorvat {

// A cell of a map grid: x counts columns from the left, y rows from the top.
struct GridCell {
  int x = 0;
  int y = 0;

  constexpr bool operator==(const GridCell&) const = default;
};

}  // namespace zorvat
