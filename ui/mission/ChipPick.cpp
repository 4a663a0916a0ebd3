/*
 * Runs the upgrade offer from showing the cards to applying the choice. setup builds the fixed
 * widgets once and leaves the row empty; open fills it with one card per id and pauses the tree or
 * shields the pilot. A press then leads to pick or take_all, and both end in _close, which lifts
 * the pause or the shield. On a net client the choice goes out through World::act, while in the
 * other modes the Pilot is changed directly. setup has to run before open, which returns at once
 * without a game or a row.
 */
#include "ui/mission/ChipPick.hpp"

#include <cctype>

#include "actors/pilot/Pilot.hpp"
#include "core/Ads.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/Kit.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/mission/ChipPickCard.hpp"
#include "ui/mission/Veil.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
// "RAPID FIRE" -> "Rapid Fire".
std::string title_case(std::string_view s) {
  std::string out(s);
  bool start = true;
  for (char& c : out) {
    // toupper and tolower are undefined for negative values, which a plain char may hold for bytes
    // above 127.
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    // Only a space starts a new word, so "X-RAY" becomes "X-ray".
    start = c == ' ';
  }
  return out;
}
// An id without a definition is shown itself, so "foo" gives "Foo fitted."
std::string fitted_line(std::string_view id) {
  const RunUpgradeDef* def = Kit::find_chip(id);
  return title_case(def ? def->name : id) + " fitted.";
}
}  // namespace

ChipPick::ChipPick() : Control("ChipPick") { Veil::cover(*this); }

void ChipPick::setup(World& world, Game& game) {
  _world = &world;
  _game = &game;
  auto* centre = Veil::centre(*this);
  auto* column = centre->make_child<VBox>();
  column->set_separation(ROW_GAP);
  auto centred = [](Label* l) { l->set_h_align(Label::HAlign::CENTER); };
  centred(column->add_child(Style::label(game, "CACHE OPENED", 24, Palette::CYAN, true)));
  centred(column->add_child(Style::label(game, "Pick an upgrade", 48, Palette::INK, true)));
  auto* row = column->make_child<HBox>();
  row->set_separation(CARD_GAP);
  row->set_alignment(BoxContainer::Alignment::CENTER);
  _row = row;
  centred(column->add_child(
      Style::mono(game, "Upgrades last this mission. Each one powers up what its picture shows.", 18, Palette::DIM)));
  // This text only stands until open writes the number of cards and the ads left into it.
  auto* all = column->add_child(Style::button(game, "TAKE ALL", false, 22));
  all->set_custom_minimum_size({TAKE_ALL_W, TAKE_ALL_H});
  all->set_h_size_flags(SIZE_SHRINK_CENTER);
  all->pressed.connect(this, [this] { take_all(); });
  _take_all = all;
}

// A missing world counts as solo.
bool ChipPick::_coop() const { return _world && _world->net_mode != World::SOLO; }

void ChipPick::open(Pilot* pilot, const std::vector<std::string>& choices) {
  Game* game = _game.get();
  World* world = _world.get();
  if (!game || !_row) return;
  _pilot = pilot;
  // Copied, because take_all reads the list again in its ad callback, long after the caller's
  // vector may be gone.
  _choices = choices;
  // The pick takes from exactly what it shows, once.
  if (pilot && !(world && world->net_mode == World::NET_CLIENT)) pilot->offered = choices;

  // The button needs an ad on hand, a world whose ad is unused and at least two cards; with one
  // card, a plain pick gives the same.
  const bool ads = Ads::rewarded_available(game->data, false);
  _take_all->set_visible(ads && world && !world->ad_used() && _choices.size() > 1);
  if (world)
    _take_all->set_text(text::fmt("TAKE ALL %d · WATCH AN AD · %d LEFT%s", static_cast<int>(_choices.size()),
                                  world->take_all_left, Ads::button_suffix()));

  while (!_row->children().empty()) _row->remove_child(_row->children().back().get());
  // Three cards keep the full width, a fourth makes them all narrow.
  const bool narrow = _choices.size() > WIDE_CARDS;
  for (const std::string& id : _choices) {
    auto* card = _row->add_child(std::make_unique<ChipPickCard>(*game, id, pilot ? pilot->chip_level(id) : 0, narrow));
    // The id is captured by value, since the loop variable refers into _choices and the next open
    // overwrites that.
    card->pressed.connect(this, [this, id] {
      if (Game* g = _game.get()) g->play("click");
      pick(id);
    });
  }

  visible = true;
  queue_layout();
  if (_coop()) {
    if (world) world->shield_local(World::SHIELD_PICK, true);
  } else if (tree()) {
    tree()->set_pause(true);
  }
  // The deferred call may run after the view was closed or destroyed, hence the handle and the
  // is_open test before the first card takes focus.
  if (tree()) {
    Handle<ChipPick> self(this);
    tree()->defer([self] {
      if (self && self->is_open())
        if (auto cards = self->cards(); !cards.empty()) cards.front()->grab_focus();
    });
  }
}

std::vector<Button*> ChipPick::cards() const {
  std::vector<Button*> out;
  if (_row)
    for (const auto& c : _row->children())
      if (auto* b = dynamic_cast<ChipPickCard*>(c.get())) out.push_back(b);
  return out;
}

// The is_open test lets only the first press count. A client announces the chip without waiting
// for an answer; otherwise the line is said only if pick_offered accepts the id. The view closes
// either way.
void ChipPick::pick(const std::string& id) {
  if (!is_open()) return;
  World* world = _world.get();
  if (world && world->net_mode == World::NET_CLIENT) {
    world->act("chip", Json::array({id}));
    world->say(fitted_line(id));
  } else if (Pilot* p = _pilot.get()) {
    if (p->pick_offered(id) && world) world->say(fitted_line(id));
  }
  _close();
}

void ChipPick::take_all() {
  World* world = _world.get();
  if (!is_open() || !world || world->ad_used()) return;
  // The ad may outlive this view, so the callback holds a handle and gives up if the view or the
  // world is gone.
  Handle<ChipPick> self(this);
  Ads::show_rewarded([self] {
    ChipPick* me = self.get();
    World* w = me ? me->_world.get() : nullptr;
    if (!w) return;
    w->take_all_left -= 1;
    int count = 0;
    if (w->net_mode == World::NET_CLIENT) {
      Json ids = Json::array();
      for (const std::string& id : me->_choices) ids.push_back(id);
      // The whole list is a single argument, hence the nesting: two ids travel as [["a","b"]],
      // where pick sends ["a"].
      w->act("chips", Json::array({ids}));
      count = static_cast<int>(me->_choices.size());
    } else if (Pilot* p = me->_pilot.get()) {
      // Counts only what add_chip accepts: three offered with one refused gives 2. The client
      // branch has no such result and counts every id sent.
      for (const std::string& id : me->_choices) count += p->add_chip(id) ? 1 : 0;
      // add_chip does not go through the offer, so it is emptied here; otherwise it would still
      // list chips already handled.
      p->offered.clear();
    }
    w->say(text::fmt("Fitted all %d upgrades.", count));
    me->_close();
  });
}

void ChipPick::_close() {
  // is_open reads this flag, so later presses are ignored from here on.
  visible = false;
  if (_coop())
    if (World* w = _world.get()) w->shield_local(World::SHIELD_PICK, false);
  // Always, also in co-op where nothing was paused.
  if (tree()) tree()->set_pause(false);
}

void ChipPick::draw(Canvas& canvas) { Veil::draw(*this, canvas, Palette::BG.with_alpha(VEIL_ALPHA)); }

}  // namespace zorvat
