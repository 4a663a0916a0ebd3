/*
 * Shows a word for a fixed life and lifts it at a constant speed; FxNode::advance calls step, asks
 * for the redraw and removes the node at the end.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.hpp"
#include "world/fx/FxNode.hpp"

namespace zorvat {

class Font;

// A word that rises from a point and fades, over the other effects.
class FloatText : public FxNode {
 public:
  static constexpr double LIFE = 0.9;
  static constexpr double HOLD = 0.5;
  static constexpr float RISE = 60.0f;
  static constexpr int SIZE = 30;
  static constexpr float BOX = 240.0f;
  static constexpr int ABOVE = 30;

  FloatText() : FxNode("FloatText", LIFE) { z_index = ABOVE; }
  void setup(std::shared_ptr<Font> font, std::string text, Color color);
  const std::string& text() const { return _text; }
  float alpha() const;

 protected:
  // Smaller y is higher, so the word climbs 60 units a second, about 54 over its 0.9 s.
  void step(double dt) override { position.y -= RISE * static_cast<float>(dt); }
  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Font> _font;
  std::string _text;
  Color _color;
};

}  // namespace zorvat
