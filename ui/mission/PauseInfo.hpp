#pragma once
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class PauseMenu;

// The pause menu's info panel: the mission and its level, the objective, the stars of this
// run and the controls. Redrawn every frame while it shows.
class PauseInfo : public Control {
 public:
  static constexpr float PAD = 24.0f;
  static constexpr float STAR_R = 13.0f;
  static constexpr float DETAIL_STEP = 24.0f;

  PauseInfo();
  Handle<PauseMenu> menu;

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;
};

}  // namespace zorvat
