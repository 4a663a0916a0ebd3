/*
 * Builds the revive offer once in setup, then refreshes its texts on each open and pauses the
 * scene tree until an answer closes it. The token and ad answers both go through the world's
 * revive_pilot and close the offer only when that returns true, while giving up closes first and
 * then ends the mission as lost. Setup has to come before open, because open writes to the buttons
 * and the note that setup made.
 */
#include "ui/mission/Revive.hpp"

#include "actors/pilot/Pilot.hpp"
#include "core/Ads.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/chips/Chips.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"
#include "ui/mission/Veil.hpp"
#include "world/World.hpp"

namespace zorvat {

Revive::Revive() : Control("Revive") { Veil::cover(*this); }

void Revive::setup(World& world, Game& game) {
  _world = &world;
  _game = &game;
  auto* centre = Veil::centre(*this);
  auto* column = centre->make_child<VBox>();
  column->set_separation(ROW_GAP);
  auto centred = [](Label* l) {
    l->set_h_align(Label::HAlign::CENTER);
    return l;
  };
  centred(column->add_child(Style::label(game, "MECH DOWN", 64, Palette::RED, true)));
  centred(column->add_child(
      Style::label(game, "Get back up on half health? You can do this once per mission.", 24, Palette::INK)));
  auto* row = column->make_child<HBox>();
  row->set_separation(ROW_GAP);
  row->set_alignment(BoxContainer::Alignment::CENTER);
  auto* token = row->add_child(Style::button(game, "USE A REVIVE TOKEN", true, 26));
  token->set_custom_minimum_size({380.0f, 68.0f});
  token->pressed.connect(this, [this] { use_token(); });
  _token = token;
  auto* ad = row->add_child(Style::button(game, "WATCH AN AD", false, 26));
  ad->set_custom_minimum_size({300.0f, 68.0f});
  ad->pressed.connect(this, [this] { use_ad(); });
  _ad = ad;
  auto* give_up_b = column->add_child(Style::button(game, "GIVE UP", false, 20));
  give_up_b->set_custom_minimum_size({220.0f, 52.0f});
  give_up_b->set_h_size_flags(SIZE_SHRINK_CENTER);
  give_up_b->pressed.connect(this, [this] { give_up(); });
  _give_up = give_up_b;
  _note = centred(column->add_child(Style::mono(game, "", 17, Palette::DIM)));
}

void Revive::open(Pilot& pilot) {
  Game* game = _game.get();
  World* world = _world.get();
  if (!game || !world) return;
  _pilot = &pilot;
  const int tokens = World::revive_tokens(game->data);
  _token->set_visible(tokens > 0);
  _token->set_text(text::fmt("USE A REVIVE TOKEN · %d HELD", tokens));
  _ad->set_visible(Ads::rewarded_available(game->data, false));
  _ad->set_text(std::string("WATCH AN AD") + Ads::button_suffix());
  std::string gun = LoadoutRecord::item(world->loadout, "gun");
  // An empty loadout entry counts as "pulse", so the chip check below has a gun to look up.
  if (gun.empty()) gun = "pulse";
  std::string note = "Give up and the mission fails.";
  if (!Chips::riding(game->data, gun).empty()) note += " One fitted chip will burn out.";
  _note->set_text(note);

  visible = true;
  queue_layout();
  if (tree()) {
    tree()->set_pause(true);
    Handle<Revive> self(this);
    // By the time the deferred call runs the offer may be gone or answered, hence the handle and
    // the second is_open check. With 0 tokens the ad button gets the focus, and if that is hidden
    // too nothing does.
    tree()->defer([self] {
      if (!self || !self->is_open()) return;
      Button* first = self->_token && self->_token->visible ? self->_token.get() : self->_ad.get();
      if (first && first->visible) first->grab_focus();
    });
  }
}

void Revive::use_token() {
  World* world = _world.get();
  if (!is_open() || !world) return;
  // A refused revive leaves the offer open and the game paused, so another answer can still be
  // picked.
  if (world->revive_pilot(_pilot.get(), true)) _close();
}

void Revive::use_ad() {
  if (!is_open() || !_world) return;
  Handle<Revive> self(this);
  // The callback may come after the offer was answered or destroyed, so it holds a handle and
  // checks everything again. Without the is_open check, an ad that ends after GIVE UP could still
  // try to revive the pilot.
  Ads::show_rewarded([self] {
    Revive* me = self.get();
    World* world = me ? me->_world.get() : nullptr;
    if (world && me->is_open() && world->revive_pilot(me->_pilot.get(), false)) me->_close();
  });
}

void Revive::give_up() {
  if (!is_open()) return;
  // Closing first lifts the pause and makes is_open false, so a repeated press stops at the check
  // above.
  _close();
  if (World* world = _world.get()) world->end_mission(false);
}

void Revive::_close() {
  visible = false;
  if (tree()) tree()->set_pause(false);
}

void Revive::draw(Canvas& canvas) {
  Veil::draw(*this, canvas, Palette::BG.lerp(Palette::RED, 0.22f).with_alpha(VEIL_ALPHA));
}

}  // namespace zorvat
