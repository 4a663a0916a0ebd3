/*
 * Draws a short text centred on the node with a dark shadow, fully opaque until HOLD and then
 * fading in a straight line to nothing at LIFE.
 */
#include "world/fx/FloatText.hpp"

#include <algorithm>

#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

void FloatText::setup(std::shared_ptr<Font> font, std::string text, Color color) {
  _font = std::move(font);
  _text = std::move(text);
  _color = color;
}

float FloatText::alpha() const {
  const double t = age();
  if (t <= HOLD) return 1.0f;
  return static_cast<float>(std::clamp(1.0 - (t - HOLD) / (LIFE - HOLD), 0.0, 1.0));
}

void FloatText::draw(Canvas& canvas) {
  // A missing font or empty text draws nothing.
  if (!_font || _text.empty()) return;
  const float a = alpha();
  const Vec2 m = _font->measure(_text, SIZE);
  // Centred in its box; a longer word spills over both sides evenly.
  const Vec2 at{-BOX * 0.5f + (BOX - m.x) * 0.5f, -m.y * 0.5f};
  // The shadow fades with the same alpha, so it does not outlast the text.
  canvas.draw_string(*_font, at + Vec2{2.0f, 2.0f}, _text, SIZE, Color{0, 0, 0, 0.6f * a});
  canvas.draw_string(*_font, at, _text, SIZE, _color.with_alpha(_color.a * a));
}

}  // namespace zorvat
