#pragma once
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/ui/HBox.hpp"

namespace zorvat {

class Game;
class Label;

// One stat row of an armory page: the stat's name, a bar that grows in from empty each time the
// row is built, and the value text. Even a stat of 0 keeps a sliver of bar.
class StatBar : public HBox {
 public:
  static constexpr float NAME_W = 130.0f;
  static constexpr float BAR_MIN_W = 160.0f;  // leaves room for the missile turntable beside the rows
  static constexpr float BAR_H = 22.0f;
  static constexpr float VALUE_W = 150.0f;
  static constexpr float TRACK_TOP = 6.0f;
  static constexpr float TRACK_H = 12.0f;
  static constexpr float MARKER_TOP = 4.0f;
  static constexpr float MARKER_W = 3.0f;
  static constexpr float MARKER_H = 16.0f;
  static constexpr double MIN_FILL = 0.05;
  static constexpr double GROW_S = 0.35;
  static inline const Color TRACK = Color::hex("#1C2A33");

  StatBar(Game& game, std::string stat, std::string value, double fraction, Color colour);

  // The share of the bar a fraction fills: 0.05..1.
  static double fill_for(double fraction);
  // Cubic ease-out of the bar's growth, t seconds after the row was built.
  static double growth(double t);

  const std::string& stat() const { return _stat; }
  const std::string& value() const { return _value; }
  double fill() const { return _fill; }
  Color color() const { return _color; }
  double grown() const { return growth(_t); }
  // The 22-pixel bar area in this row's own space.
  Rect2 bar_rect() const;

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  std::string _stat, _value;
  double _fill = MIN_FILL;
  Color _color;
  double _t = 0.0;
  Control* _bar = nullptr;
};

}  // namespace zorvat
