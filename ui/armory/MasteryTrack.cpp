/*
 * Builds a gun's mastery block once, in the constructor, from a rank and a progress share.
 * Heading, bar, note and reward cells are added in page order, and cell_look() decides the colours
 * of each cell from its distance to the gun's rank. The children are not updated afterwards, so a
 * change of rank needs a new block. The pointers kept here refer to children already handed to the
 * tree.
 */
#include "ui/armory/MasteryTrack.hpp"

#include <algorithm>
#include <cstdio>

#include "core/Palette.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "engine/ui/StyleBoxFlat.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

namespace {
const Color LIT_BG{0.06f, 0.10f, 0.13f, 0.9f};
const Color DARK_BG{0.04f, 0.06f, 0.08f, 0.9f};
const Color LIT_FRAME = Color::hex("#25414C");
const Color DARK_FRAME = Color::hex("#1F2C35");
const Color DARK_TEXT = Color::hex("#4B5C67");

std::shared_ptr<StyleBoxFlat> flat(Color bg) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->set_bg_color(bg);
  return b;
}
}  // namespace

// At rank 3, cells 1 to 3 are lit, cell 4 is dark with a cyan frame, and the rest are dark
// throughout. At the top rank every cell is lit and none is marked as next.
MasteryTrack::CellLook MasteryTrack::cell_look(int cell, int rank) {
  if (cell <= rank) return {LIT_BG, Palette::INK, Palette::CYAN, LIT_FRAME};
  return {DARK_BG, DARK_TEXT, DARK_TEXT, cell == rank + 1 ? Palette::CYAN : DARK_FRAME};
}

// The rank is clamped before anything uses it, so a rank of 0 is shown as 1. Code below must read
// `_rank`, not the raw argument.
MasteryTrack::MasteryTrack(Game& game, int rank, double progress) : _rank(std::clamp(rank, 1, Guns::MAX_RANK)) {
  set_name("MasteryTrack");
  set_separation(8.0f);
  char buf[32];
  std::snprintf(buf, sizeof buf, "MASTERY %d / %d", _rank, Guns::MAX_RANK);
  _heading = add_child(Style::label(game, buf, 24, Palette::CYAN, true));

  auto bar = std::make_unique<ProgressBar>();
  bar->set_style(flat(BAR_TRACK), flat(Palette::CYAN));
  bar->set_range(0.0, 1.0);
  // At the top rank there is no next one to count towards, so the passed progress is ignored.
  bar->set_value(_rank >= Guns::MAX_RANK ? 1.0 : progress);
  bar->set_custom_minimum_size({0.0f, BAR_H});
  _bar = add_child(std::move(bar));

  auto note = Style::label(game, std::string(_rank >= Guns::MAX_RANK ? MAX_NOTE : NOTE), 17, Palette::DIM);
  note->set_autowrap(true);
  _note = add_child(std::move(note));

  auto* grid = make_child<Grid>();
  grid->set_columns(CELLS_PER_ROW);
  grid->set_h_separation(6.0f);
  grid->set_v_separation(6.0f);
  // Rank r is stored at index r - 1. The array has ten places, so raising Guns::MAX_RANK means
  // enlarging it too.
  for (int r = 1; r <= Guns::MAX_RANK; ++r) {
    const CellLook look = cell_look(r, _rank);
    auto cell = std::make_unique<Panel>();
    cell->set_style(Style::box(look.background, look.frame, 2.0f, 8.0f));
    cell->mouse_filter = MouseFilter::IGNORE;
    cell->set_custom_minimum_size({CELL_W, CELL_H});
    cell->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* inside = cell->make_child<VBox>();
    inside->set_separation(2.0f);
    std::snprintf(buf, sizeof buf, "%d", r);
    inside->add_child(Style::label(game, buf, 22, look.number, true));
    auto reward = Style::label(game, std::string(Kit::rank_reward(r)), 15, look.reward);
    reward->set_autowrap(true);
    inside->add_child(std::move(reward));
    _cells[static_cast<std::size_t>(r - 1)] = grid->add_child(std::move(cell));
  }
}

// Gives null outside the valid ranks, so callers need to check.
Panel* MasteryTrack::cell(int rank) const {
  if (rank < 1 || rank > Guns::MAX_RANK) return nullptr;
  return _cells[static_cast<std::size_t>(rank - 1)];
}

}  // namespace zorvat
