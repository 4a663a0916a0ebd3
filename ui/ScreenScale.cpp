/*
 * Turns a window size into one clamped factor and applies it to lengths, fonts and buttons.
 */
#include "ui/ScreenScale.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Gui.hpp"

namespace zorvat {

float ScreenScale::of(Vec2 viewport) {
  if (viewport.x <= 0.0f || viewport.y <= 0.0f) return 1.0f;
  // The tighter side decides: 1920 x 720 gives min(1.5, 1) = 1.
  return std::clamp(std::min(viewport.x / DESIGN_W, viewport.y / DESIGN_H), MIN_SCALE, MAX_SCALE);
}

float ScreenScale::of(const Control& control) {
  Gui* g = control.gui();
  return of(g ? g->viewport_size() : Vec2{DESIGN_W, DESIGN_H});
}

float ScreenScale::px(float design) const { return std::round(design * _k); }

int ScreenScale::pt(int design) const {
  // At factor 0.5, size 14 rounds to 7 and is raised to 9.
  return std::max(9, static_cast<int>(std::lround(static_cast<float>(design) * _k)));
}

void ScreenScale::fit_button(Button& button, float w, float h) const {
  button.set_custom_minimum_size(px(w, h));
  if (_k == 1.0f) return;
  using State = Button::State;
  for (State st : {State::NORMAL, State::HOVER, State::PRESSED, State::FOCUS, State::DISABLED}) {
    // Each state gets its own copy, leaving the original box unchanged. Fit a button once, because
    // a second call scales the already scaled margins.
    auto box = std::make_shared<StyleBoxFlat>(button.get_style(st));
    for (float& m : box->content_margin) m = std::round(m * _k);
    button.set_style(st, box);
  }
}

}  // namespace zorvat
