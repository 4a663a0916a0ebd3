#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasLayer.hpp"

namespace zorvat {

class Game;
class PauseMenu;
class World;

// Until the mission has its HUD, this screen layer (10, the HUD's) holds the pause menu: it
// builds the menu once, opens and closes it on `pause` and keeps the last announced
// objective for its panel. It runs while the game is paused.
class PauseLayer : public CanvasLayer {
 public:
  static constexpr int LAYER = 10;

  PauseLayer();
  void setup(World& world, Game& game);
  PauseMenu* menu() const;

 protected:
  void process(double dt) override;

 private:
  Handle<PauseMenu> _menu;
};

}  // namespace zorvat
