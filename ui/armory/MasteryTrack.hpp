#pragma once
#include <array>
#include <string_view>

#include "engine/math/Color.hpp"
#include "engine/ui/VBox.hpp"

namespace zorvat {

class Game;
class Label;
class Panel;
class ProgressBar;

// A gun's mastery block: the rank heading, the bar to the next rank, a note, and the ten rank
// cells with what each rank brings. Reached ranks are lit; the next one is framed.
class MasteryTrack : public VBox {
 public:
  static constexpr int CELLS_PER_ROW = 5;
  static constexpr float CELL_W = 130.0f;
  static constexpr float CELL_H = 70.0f;
  static constexpr float BAR_H = 12.0f;
  static inline const Color BAR_TRACK = Color::hex("#1C2A33");
  static constexpr std::string_view NOTE =
      "Use this gun in missions to rank it up. Each rank adds a new upgrade to caches (for this gun); damage "
      "stays the same. Rank 10 turns it gold.";
  static constexpr std::string_view MAX_NOTE = "Max rank.";

  struct CellLook {
    Color background, number, reward, frame;
  };
  // How the cell of rank `cell` looks for a gun at rank `rank`.
  static CellLook cell_look(int cell, int rank);

  // `rank` 1..10 and `progress` the share of the way to the next rank (1 at rank 10).
  MasteryTrack(Game& game, int rank, double progress);

  int rank() const { return _rank; }
  Label* heading() const { return _heading; }
  ProgressBar* bar() const { return _bar; }
  Label* note() const { return _note; }
  // The cell of rank 1..10.
  Panel* cell(int rank) const;

 private:
  int _rank = 1;
  Label* _heading = nullptr;
  ProgressBar* _bar = nullptr;
  Label* _note = nullptr;
  std::array<Panel*, 10> _cells{};
};

}  // namespace zorvat
