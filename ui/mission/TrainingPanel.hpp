#pragma once
#include "engine/core/Handle.hpp"
#include "engine/render/CanvasLayer.hpp"

namespace zorvat {

class Game;
class Label;
class Control;
class Tutorial;

// The lesson card at the top of the screen, under the HUD: the step's title line and what to
// do, in touch words or key words. It fades in each time a lesson is shown.
class TrainingPanel : public CanvasLayer {
 public:
  static constexpr int LAYER = 8;
  static constexpr float TOP = 112.0f;
  static constexpr float HALF_WIDTH = 330.0f;
  static constexpr double FADE_S = 0.25;

  TrainingPanel();
  void setup(Tutorial& tutorial, Game& game, bool touch);
  // Puts up the running step's lesson and starts the fade.
  void show();
  Label* title = nullptr;
  Label* lesson = nullptr;

 protected:
  void process(double dt) override;

 private:
  Handle<Tutorial> _tutorial;
  Control* _panel = nullptr;
  bool _touch = false;
  double _fade = 1.0;
};

}  // namespace zorvat
