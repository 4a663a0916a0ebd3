#pragma once
#include <memory>

#include "engine/ui/Control.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// A bar filled from the left by (value - min) / (max - min), clamped to 0..1. It lets the pointer
// through.
class ProgressBar : public Control {
 public:
  ProgressBar();

  void set_range(double min, double max);
  void set_value(double v);
  double get_value() const { return _value; }
  double get_ratio() const;
  // Null uses the theme's boxes.
  void set_style(std::shared_ptr<StyleBoxFlat> background, std::shared_ptr<StyleBoxFlat> fill);

  Vec2 get_minimum_size() const override { return {8.0f, 6.0f}; }

 protected:
  void draw(Canvas& canvas) override;

 private:
  double _min = 0.0;
  double _max = 1.0;
  double _value = 0.0;
  std::shared_ptr<StyleBoxFlat> _background, _fill;
};

}  // namespace zorvat
