#pragma once
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Button;
class Control;

// The front-end screens are drawn for a 1280 x 720 window; smaller or larger windows (the
// browser page is often 640 x 360) scale every size and font by the same factor, so the text
// stays sharp instead of a scaled-down picture of it.
class ScreenScale {
 public:
  static constexpr float DESIGN_W = 1280.0f;
  static constexpr float DESIGN_H = 720.0f;
  static constexpr float MIN_SCALE = 0.5f;
  static constexpr float MAX_SCALE = 2.0f;

  static float of(Vec2 viewport);
  // The factor for the window a control is shown in (the design size outside a Gui).
  static float of(const Control& control);

  explicit ScreenScale(float k = 1.0f) : _k(k) {}
  float k() const { return _k; }
  // A length in whole pixels, and a font size of at least 9 points.
  float px(float design) const;
  Vec2 px(float w, float h) const { return {px(w), px(h)}; }
  int pt(int design) const;
  // A kit button at this scale: its boxes' inner margins shrink with the text, and its
  // minimum size is `w` x `h` design pixels.
  void fit_button(Button& button, float w, float h) const;

 private:
  float _k;
};

}  // namespace zorvat
