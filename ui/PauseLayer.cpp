/*
 * Creates the mission overlays, connects game and world signals to them, and turns key presses
 * into opening them. The overlays are reached through handles that are checked at each use, so a
 * signal or frame that finds one gone does nothing. process() lets a new overlay open by key only
 * while the others are closed.
 */
#include "ui/PauseLayer.hpp"

#include "core/Game.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "ui/ChipPick.hpp"
#include "ui/ChipsView.hpp"
#include "ui/PauseMenu.hpp"
#include "ui/Revive.hpp"
#include "world/World.hpp"

namespace zorvat {

PauseLayer::PauseLayer() : CanvasLayer(LAYER) {
  set_name("PauseLayer");
  set_process_mode(ProcessMode::ALWAYS);
}

PauseMenu* PauseLayer::menu() const { return _menu.get(); }
ChipPick* PauseLayer::pick() const { return _pick.get(); }
ChipsView* PauseLayer::chips_view() const { return _chips.get(); }
Revive* PauseLayer::revive() const { return _revive.get(); }

// Call this once: a second call would add another set of overlays and connect the signals again.
// Until it has run, process() returns early because the handles are empty.
void PauseLayer::setup(World& world, Game& game) {
  _world = &world;
  auto* pick = make_child<ChipPick>();
  pick->setup(world, game);
  _pick = pick;
  auto* chips = make_child<ChipsView>();
  chips->setup(world, game);
  _chips = chips;
  auto* revive = make_child<Revive>();
  revive->setup(world, game);
  _revive = revive;
  auto* menu = make_child<PauseMenu>();
  // Desktop builds have no touch controls yet.
  menu->setup(world, game, false);
  _menu = menu;

  game.objective_changed.connect(this, [this](const std::string& title, const std::string& detail) {
    if (PauseMenu* m = _menu.get()) m->objective = {title, detail};
  });
  game.chip_offer.connect(this, [this](const std::vector<std::string>& choices) {
    if (ChipPick* p = _pick.get())
      if (World* w = _world.get()) p->open(w->local_pilot(), choices);
  });
  world.revive_offered.connect(this, [this](Pilot& pilot) {
    if (Revive* r = _revive.get()) r->open(pilot);
  });
}

void PauseLayer::process(double) {
  ChipPick* pick = _pick.get();
  ChipsView* chips = _chips.get();
  Revive* revive = _revive.get();
  PauseMenu* menu = _menu.get();
  if (!pick || !chips || !revive || !menu) return;
  const Input& in = Input::current();
  // The chips view closes on the press itself, so the same `pause` press still opens the menu.
  if (in.is_action_just_pressed("pause") && !pick->is_open() && !chips->is_open() && !revive->is_open())
    menu->toggle();
  // A chips view that closed in this frame must stay closed, or the `chips` press that closed it
  // would open it again at once.
  const bool closed_now = tree() && chips->closed_frame == static_cast<std::int64_t>(tree()->process_frames());
  if (in.is_action_just_pressed("chips") && !pick->is_open() && !menu->is_open() && !chips->is_open() &&
      !revive->is_open() && !closed_now)
    chips->open();
}

}  // namespace zorvat
