#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasLayer.hpp"

namespace zorvat {

class ChipPick;
class ChipsView;
class Game;
class PauseMenu;
class Revive;
class World;

// Until the mission has its HUD, this screen layer (10, the HUD's) holds the mission overlays,
// bottom to top: the upgrade pick, the chips view, the revive offer and the pause menu. It
// opens them on the game's offers and on `pause` and `chips`, and keeps the last announced
// objective for the pause panel. It runs while the game is paused.
class PauseLayer : public CanvasLayer {
 public:
  static constexpr int LAYER = 10;

  PauseLayer();
  void setup(World& world, Game& game);
  PauseMenu* menu() const;
  ChipPick* pick() const;
  ChipsView* chips_view() const;
  Revive* revive() const;

 protected:
  void process(double dt) override;

 private:
  Handle<World> _world;
  Handle<ChipPick> _pick;
  Handle<ChipsView> _chips;
  Handle<Revive> _revive;
  Handle<PauseMenu> _menu;
};

}  // namespace zorvat
