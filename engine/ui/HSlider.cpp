/*
 * Maps pointer positions and left/right actions to a value in a range and draws it as a track,
 * fill and grabber. Pointer and key changes both go through set_value, which snaps the value and
 * emits value_changed only if it differs. Dragging and drawing share one geometry: the grabber's
 * centre travels from half a grabber inside the left edge to half a grabber inside the right.
 */
#include "engine/ui/HSlider.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Gui.hpp"

namespace zorvat {

HSlider::HSlider() { focus_mode = FocusMode::ALL; }

void HSlider::set_range(double min, double max) {
  _min = min;
  // A maximum below the minimum is raised to it, because std::clamp needs ordered bounds.
  _max = std::max(min, max);
  double v = _snap(_value);
  if (v != _value) {
    _value = v;
    value_changed.emit(_value);
  }
  queue_redraw();
}

void HSlider::set_step(double step) { _step = std::max(0.0, step); }

double HSlider::_snap(double v) const {
  v = std::clamp(v, _min, _max);
  if (_step <= 0.0) return v;
  double snapped = std::clamp(_min + std::round((v - _min) / _step) * _step, _min, _max);
  // A range that is no whole number of steps still reaches its end.
  return std::fabs(v - _max) < std::fabs(v - snapped) ? _max : snapped;
}

void HSlider::set_value(double v) {
  v = _snap(v);
  if (v == _value) return;
  _value = v;
  queue_redraw();
  value_changed.emit(_value);
}

double HSlider::get_ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

// Without a step, a key press moves a twentieth of the range.
double HSlider::_key_step() const { return _step > 0.0 ? _step : (_max - _min) / 20.0; }

Vec2 HSlider::get_minimum_size() const {
  float g = get_theme().slider_grabber_size;
  return {g * 3.0f, g};
}

void HSlider::_set_from_x(float x) {
  float g = get_theme().slider_grabber_size;
  float span = get_size().x - g;
  // With width 100 and grabber 20, x = 50 gives (50 - 10) / 80 = 0.5. A slider no wider than its
  // grabber yields the minimum.
  double t = span > 0.0f ? std::clamp((x - g * 0.5f) / span, 0.0f, 1.0f) : 0.0;
  set_value(_min + t * (_max - _min));
}

void HSlider::on_gui_input(InputEvent& event) {
  if (auto* b = dynamic_cast<InputEventMouseButton*>(&event)) {
    if (b->button != SDL_BUTTON_LEFT) return;
    _dragging = b->pressed;
    if (b->pressed) _set_from_x(b->position.x);
    event.handled = true;
    return;
  }
  if (auto* m = dynamic_cast<InputEventMouseMotion*>(&event)) {
    // The button mask is checked too, so motion without the left button held does not move the
    // value.
    if (_dragging && (m->button_mask & SDL_BUTTON_LMASK)) {
      _set_from_x(m->position.x);
      event.handled = true;
    }
    return;
  }
  Gui* g = gui();
  Input& in = g ? g->actions() : Input::current();
  if (in.is_action_pressed(event, "ui_left", true)) {
    set_value(_value - _key_step());
    event.handled = true;
  } else if (in.is_action_pressed(event, "ui_right", true)) {
    set_value(_value + _key_step());
    event.handled = true;
  }
}

void HSlider::draw(Canvas& canvas) {
  const Theme& t = get_theme();
  Vec2 s = get_size();
  float g = t.slider_grabber_size, th = t.slider_track_height;
  Rect2 track{g * 0.5f, std::floor((s.y - th) * 0.5f), std::max(0.0f, s.x - g), th};
  t.slider_track.draw(canvas, track);
  float cx = track.position.x + track.size.x * static_cast<float>(get_ratio());
  t.slider_fill.draw(canvas, {track.position, {cx - track.position.x, th}});
  Rect2 grab{cx - g * 0.5f, std::floor((s.y - g) * 0.5f), g, g};
  t.slider_grabber.draw(canvas, grab);
  if (has_focus()) t.slider_focus.draw(canvas, grab.grow(3.0f));
}

}  // namespace zorvat
