/*
 * Shows the local pilot's chips and upgrades in an overlay that stops or shields the fight. setup
 * builds the frame once and keeps handles to the parts that change. Each open has _fill rebuild
 * both grids from the pilot, then a deferred step fits the scroll height and focuses the back
 * button. The button and the keys read in input both lead to close, which undoes the pause or
 * shield and notes the frame. _fill does no checks of its own and relies on those in open.
 */
#include "ui/mission/ChipsView.hpp"

#include <algorithm>

#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/Kit.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/kit/DesignFrame.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/mission/ChipsViewCell.hpp"
#include "ui/mission/Veil.hpp"
#include "world/World.hpp"

namespace zorvat {

ChipsView::ChipsView() : Control("ChipsView") { Veil::cover(*this); }

void ChipsView::setup(World& world, Game& game) {
  _world = &world;
  _game = &game;
  auto* centre = Veil::centre(*this);
  auto* card = centre->add_child(Style::panel(Palette::BG.darkened(0.4f).with_alpha(CARD_ALPHA), Palette::CYAN));
  card->set_style(Style::box(Palette::BG.darkened(0.4f).with_alpha(CARD_ALPHA), Palette::CYAN, 2.0f, 14.0f));
  auto* margin = card->make_child<Margin>(INNER, INNER, INNER, INNER);
  auto* column = margin->make_child<VBox>();
  column->set_separation(COLUMN_GAP);
  auto* top = column->make_child<HBox>();
  auto* heading = top->add_child(Style::label(game, "YOUR CHIPS", 32, Palette::CYAN, true));
  heading->set_h_size_flags(SIZE_EXPAND_FILL);
  // Empty until _fill writes the totals.
  auto* count = top->add_child(Style::mono(game, "", 16, Palette::DIM));
  count->set_v_size_flags(SIZE_SHRINK_CENTER);
  _count = count;
  auto* scroll = column->make_child<Scroll>();
  scroll->set_custom_minimum_size({LIST_W, LIST_MIN_H});
  _scroll = scroll;
  auto* list = scroll->make_child<VBox>();
  list->set_separation(ROW_GAP);
  _list = list;
  auto* back = column->add_child(Style::button(game, "BACK TO THE FIGHT", true, 22));
  back->set_custom_minimum_size({BACK_W, BACK_H});
  back->set_h_size_flags(SIZE_SHRINK_CENTER);
  back->pressed.connect(this, [this] { close(); });
  _back = back;
}

// open and close both decide by this, so the net mode must stay the same between them; otherwise a
// pause or shield set by one would not be lifted by the other.
bool ChipsView::_coop() const { return _world && _world->net_mode != World::SOLO; }

void ChipsView::open() {
  World* world = _world.get();
  // _fill dereferences the world, its local pilot and the game without a test, so all three are
  // settled here. A second open while showing does nothing.
  if (is_open() || !world || !world->local_pilot() || !_game) return;
  // The list is a snapshot: in co-op the mission runs on, but chips gained meanwhile appear only
  // at the next open.
  _fill();
  visible = true;
  queue_layout();
  if (_coop())
    world->shield_local(World::SHIELD_CHIPS, true);
  else if (tree())
    tree()->set_pause(true);
  // _fit_scroll measures the list just filled, so it is put off together with the focus. The view
  // may be closed or gone by then, which the handle and is_open catch.
  if (tree()) {
    Handle<ChipsView> self(this);
    tree()->defer([self] {
      if (!self || !self->is_open()) return;
      self->_fit_scroll();
      if (self->_back) self->_back->grab_focus();
    });
  }
  _game->play("click");
}

void ChipsView::_fill() {
  Game& game = *_game.get();
  Pilot& p = *_world->local_pilot();
  VBox& list = *_list.get();
  while (!list.children().empty()) list.remove_child(list.children().back().get());
  // Each call appends a new two-column grid to the list, so the order of the calls is the order on
  // screen: heading, grid, heading, grid.
  auto grid = [&] {
    auto* g = list.make_child<Grid>(2);
    g->set_h_separation(GRID_H_GAP);
    g->set_v_separation(GRID_V_GAP);
    return g;
  };
  list.add_child(Style::mono(game, "CHIPS YOU BROUGHT", 15, Color::hex(Chips::RARITY_COLOR[Chips::EPIC])));
  Grid* brought = grid();
  for (const auto& [id, mk] : p.kchips) {
    const MechChipDef& def = Chips::def(id);
    // The mark is used as an array index below, so it is forced into range first: -1 becomes 0 and
    // anything above MAX_MARK becomes MAX_MARK. The rarity gets the same treatment with 0 to 3.
    const int mark = std::clamp(mk, 0, Chips::MAX_MARK);
    const std::string tag = std::string(Chips::RARITY_NAME[static_cast<std::size_t>(std::clamp(def.rarity, 0, 3))]) +
                            " · " + std::string(Chips::MARK_NAME[static_cast<std::size_t>(mark)]);
    brought->add_child(std::make_unique<ChipsViewCell>(game, ChipsViewCell::Pic::SQUARE, std::string(def.name), tag,
                                                       Chips::line(game.data, id, mark), Color::hex(Chips::color(id))));
  }
  // An empty grid would leave a bare heading, so a note cell takes its place.
  if (p.kchips.empty()) brought->add_child(std::make_unique<ChipsViewCell>(game, "None fitted · win missions to earn chips"));

  list.add_child(Style::mono(game, "UPGRADES THIS MISSION", 15, Palette::GREEN));
  Grid* taken = grid();
  for (const std::string& id : p.chips) {
    // An upgrade without a definition still gets its cell, just with an empty line.
    const RunUpgradeDef* def = Kit::find_chip(id);
    const Kit::ChipPic pic = Kit::chip_pic(id);
    // The title is for the level held now, unlike the pick card, which shows the next one. The
    // empty tag leaves out the small line below it.
    taken->add_child(std::make_unique<ChipsViewCell>(game, ChipsViewCell::Pic::DISC, Kit::chip_title(id, p.chip_level(id)),
                                                     "", def ? std::string(def->line) : "", Color::hex(Kit::chip_color(id)),
                                                     std::string(pic.cat), std::string(pic.id)));
  }
  if (p.chips.empty()) taken->add_child(std::make_unique<ChipsViewCell>(game, "None yet · open caches to find them"));

  // One chip and two upgrades read "1 CHIP · 2 UPGRADES", followed by the state of the fight.
  const int n_chips = static_cast<int>(p.kchips.size());
  const int n_ups = static_cast<int>(p.chips.size());
  _count->set_text(text::fmt("%d CHIP%s · %d UPGRADE%s  ·  %s", n_chips, n_chips == 1 ? "" : "S", n_ups,
                             n_ups == 1 ? "" : "S", _coop() ? "SHIELDED" : "PAUSED"));
  // Back to the smallest height, so a long list from an earlier open does not set the size before
  // _fit_scroll has run.
  _scroll->set_custom_minimum_size({LIST_W, LIST_MIN_H});
}

void ChipsView::_fit_scroll() {
  if (!_list || !_scroll) return;
  // The screen height in the frame's design units.
  const float screen_h = DesignFrame::DESIGN_H;
  // With a screen height of 1000 the limit is 1000 - 230 = 770: a list of 900 gets 770 and
  // scrolls, one of 500 gets 500, one of 50 gets 120. The inner max keeps the upper bound from
  // falling below the lower, which std::clamp does not allow.
  const float h = std::clamp(_list->get_minimum_size().y, LIST_MIN_H, std::max(LIST_MIN_H, screen_h - LIST_ROOM));
  _scroll->set_custom_minimum_size({LIST_W, h});
}

void ChipsView::close() {
  if (!is_open()) return;
  visible = false;
  // Without a tree there is no frame counter, and 0 is stored.
  closed_frame = tree() ? static_cast<std::int64_t>(tree()->process_frames()) : 0;
  // Mirrors open: co-op never paused the tree, so only the shield is dropped there.
  if (_coop()) {
    if (World* w = _world.get()) w->shield_local(World::SHIELD_CHIPS, false);
  } else if (tree()) {
    tree()->set_pause(false);
  }
}

void ChipsView::input(InputEvent& event) {
  if (!is_open() || event.handled) return;
  // The action map belongs to the Gui; without one no key can be matched and the event passes on.
  Gui* g = gui();
  if (!g) return;
  const Input& in = g->actions();
  if (in.is_action_pressed(event, "ui_cancel") || in.is_action_pressed(event, "chips") ||
      in.is_action_pressed(event, "pause")) {
    // The widgets under it never see this press; the holder's own reading of the actions does.
    event.handled = true;
    close();
  }
}

void ChipsView::draw(Canvas& canvas) { Veil::draw(*this, canvas, Palette::BG.with_alpha(VEIL_ALPHA)); }

}  // namespace zorvat
