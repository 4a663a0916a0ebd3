#include "ui/PauseLayer.hpp"

#include "core/Game.hpp"
#include "engine/input/Input.hpp"
#include "ui/PauseMenu.hpp"
#include "world/World.hpp"

namespace zorvat {

PauseLayer::PauseLayer() : CanvasLayer(LAYER) {
  set_name("PauseLayer");
  set_process_mode(ProcessMode::ALWAYS);
}

PauseMenu* PauseLayer::menu() const { return _menu.get(); }

void PauseLayer::setup(World& world, Game& game) {
  auto* menu = make_child<PauseMenu>();
  // Desktop builds have no touch controls yet.
  menu->setup(world, game, false);
  _menu = menu;
  game.objective_changed.connect(this, [this](const std::string& title, const std::string& detail) {
    if (PauseMenu* m = _menu.get()) m->objective = {title, detail};
  });
}

void PauseLayer::process(double) {
  if (PauseMenu* m = _menu.get(); m && Input::current().is_action_just_pressed("pause")) m->toggle();
}

}  // namespace zorvat
