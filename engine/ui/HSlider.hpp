#pragma once
#include <memory>

#include "engine/ui/Control.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// A horizontal slider over min..max. The value is clamped and snapped to `step` counted from
// min (step 0: any value). The pointer sets it from where it presses and drags; left and right
// (keys, d-pad, stick) move it one step while it has the focus. value_changed fires only on a
// real change.
class HSlider : public Control {
 public:
  HSlider();

  void set_range(double min, double max);
  void set_step(double step);
  void set_value(double v);
  double get_value() const { return _value; }
  double get_min() const { return _min; }
  double get_max() const { return _max; }
  double get_step() const { return _step; }
  // 0..1 along the track.
  double get_ratio() const;

  Signal<double> value_changed;

  Vec2 get_minimum_size() const override;

 protected:
  void on_gui_input(InputEvent& event) override;
  void draw(Canvas& canvas) override;

 private:
  double _snap(double v) const;
  void _set_from_x(float x);
  double _key_step() const;

  double _min = 0.0;
  double _max = 1.0;
  double _step = 0.0;
  double _value = 0.0;
  bool _dragging = false;
};

}  // namespace zorvat
