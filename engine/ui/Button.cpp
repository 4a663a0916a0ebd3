/*
 * Holds a button's text, toggle and hold state, and turns input into signals, a minimum size and a
 * drawing. Setters that can change the measured size call update_minimum_size(), so that layout
 * asks get_minimum_size() again; the others only queue a redraw. A mouse release and the accept
 * action both end in press(), which stores the new toggle state before listeners hear of it.
 * Drawing picks one state with draw_state(), then looks up the box and font colour for it, with
 * the theme as the fallback.
 */
#include "engine/ui/Button.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/TextPainter.hpp"

namespace zorvat {

namespace {
// Keeps empty pieces: "a\n\nb" gives three lines, and an empty text gives one empty line. The
// views point into the caller's string, so they hold only while it is unchanged.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) return out;
    start = nl + 1;
  }
}
}  // namespace

Button::Button() { focus_mode = FocusMode::ALL; }
Button::Button(std::string text) : _text(std::move(text)) { focus_mode = FocusMode::ALL; }

void Button::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  update_minimum_size();
  queue_redraw();
}

void Button::set_disabled(bool on) {
  if (on == _disabled) return;
  _disabled = on;
  if (on) {
    // Without this, a hold begun before disabling would still be pending after re-enabling, and a
    // stray release would count as a click.
    _held = false;
    if (has_focus()) release_focus();
  }
  queue_redraw();
}

void Button::set_pressed(bool on) {
  if (on == _toggled) return;
  // Stored before the signal, so a handler that reads is_pressed() sees the new value. The state
  // is kept even with toggle mode off, but draw_state() then ignores it.
  _toggled = on;
  queue_redraw();
  toggled.emit(on);
}

// The first match wins, so disabled beats pressed and pressed beats hover. FOCUS is not returned,
// because draw() lays that box over the state's own.
Button::State Button::draw_state() const {
  if (_disabled) return State::DISABLED;
  if (_held || (_toggle_mode && _toggled)) return State::PRESSED;
  if (is_hovered()) return State::HOVER;
  return State::NORMAL;
}

void Button::set_text_align(Align a) {
  _align = a;
  queue_redraw();
}

void Button::set_clip_text(bool on) {
  _clip = on;
  update_minimum_size();
  queue_redraw();
}

void Button::set_font(std::shared_ptr<CanvasFont> font) {
  _font = std::move(font);
  update_minimum_size();
  queue_redraw();
}

void Button::set_font_size(int size) {
  _font_size = size;
  update_minimum_size();
  queue_redraw();
}

void Button::set_style(State state, std::shared_ptr<StyleBoxFlat> style) {
  _styles[static_cast<int>(state)] = std::move(style);
  update_minimum_size();
  queue_redraw();
}

void Button::set_font_color(State state, std::optional<Color> color) {
  _colors[static_cast<int>(state)] = color;
  queue_redraw();
}

const StyleBoxFlat& Button::get_style(State state) const {
  if (const auto& s = _styles[static_cast<int>(state)]) return *s;
  const Theme& t = get_theme();
  switch (state) {
    case State::HOVER: return t.button_hover;
    case State::PRESSED: return t.button_pressed;
    case State::FOCUS: return t.button_focus;
    case State::DISABLED: return t.button_disabled;
    case State::NORMAL: break;
  }
  return t.button_normal;
}

// With only NORMAL overridden to red, HOVER and PRESSED give red too, while DISABLED still takes
// the theme's disabled colour.
Color Button::get_font_color(State state) const {
  if (const auto& c = _colors[static_cast<int>(state)]) return *c;
  // Unset state colours follow the normal one, so one override recolours every state.
  if (state != State::NORMAL && state != State::DISABLED && _colors[0]) return *_colors[0];
  const Theme& t = get_theme();
  switch (state) {
    case State::HOVER: return t.button_font_hover_color;
    case State::PRESSED: return t.button_font_pressed_color;
    case State::DISABLED: return t.font_disabled_color;
    default: return t.font_color;
  }
}

CanvasFont* Button::_font_ptr() const { return _font ? _font.get() : get_theme().font.get(); }
// A size of zero or less means the theme's size.
int Button::_size() const { return _font_size > 0 ? _font_size : get_theme().font_size; }

Vec2 Button::get_minimum_size() const {
  // The margins come from the NORMAL style whatever the current state, so hovering or pressing
  // does not change the layout.
  Vec2 margins = get_style(State::NORMAL).minimum_size();
  CanvasFont* f = _font_ptr();
  if (!f || _text.empty()) return margins;
  float w = 0.0f;
  auto lines = split_lines(_text);
  for (auto l : lines) w = std::max(w, TextPainter::width(f, l, _size()));
  float h = TextPainter::line_height(f, _size()) * static_cast<float>(lines.size());
  // Clipped text asks for no width, so a layout may make the button narrower than its text, but
  // the lines' height still counts.
  return margins + Vec2{_clip ? 0.0f : std::ceil(w), h};
}

void Button::press() {
  if (_disabled) return;
  if (_toggle_mode) {
    // Flipped before both signals, so handlers of toggled and pressed read the new state. toggled
    // goes out first.
    _toggled = !_toggled;
    toggled.emit(_toggled);
  }
  queue_redraw();
  pressed.emit();
}

// Ends the hold with button_up but no pressed. With _held cleared, the release that follows is
// ignored by on_gui_input().
void Button::_gui_press_cancelled() {
  if (!_held) return;
  _held = false;
  queue_redraw();
  button_up.emit();
}

void Button::on_hover_changed(bool) { queue_redraw(); }

void Button::on_gui_input(InputEvent& event) {
  if (_disabled) return;
  if (auto* b = dynamic_cast<InputEventMouseButton*>(&event)) {
    if (b->button != SDL_BUTTON_LEFT) return;
    event.handled = true;
    if (b->pressed) {
      _held = true;
      queue_redraw();
      button_down.emit();
      return;
    }
    // A release counts only when the press began on this button.
    if (!_held) return;
    // Cleared before the signals, so handlers see is_held() as false. A release outside the button
    // still emits button_up but skips press().
    _held = false;
    button_up.emit();
    if (has_point(b->position)) press();
    queue_redraw();
    return;
  }
  Gui* g = gui();
  Input& in = g ? g->actions() : Input::current();
  if (in.is_action_pressed(event, "ui_accept")) {
    event.handled = true;
    // One key event stands for the whole click, so _held stays false and pressed goes out before
    // button_up, the reverse of the mouse order.
    button_down.emit();
    press();
    button_up.emit();
  }
}

void Button::draw(Canvas& canvas) {
  Rect2 box{{}, get_size()};
  State st = draw_state();
  const StyleBoxFlat& style = get_style(st);
  style.draw(canvas, box);
  if (has_focus() && !_disabled) get_style(State::FOCUS).draw(canvas, box);
  CanvasFont* f = _font_ptr();
  if (!f || _text.empty()) return;
  Rect2 inner = style.content_rect(box);
  int size = _size();
  Color color = get_font_color(st);
  auto lines = split_lines(_text);
  float lh = TextPainter::line_height(f, size);
  // Centres the block of lines on a whole-pixel offset: two 15 px lines in a 40 px content height
  // start 5 px down.
  float y = inner.position.y + std::floor((inner.size.y - lh * static_cast<float>(lines.size())) * 0.5f);
  for (auto l : lines) {
    float w = TextPainter::width(f, l, size);
    float x = inner.position.x;
    // The offset goes negative for a line that is too wide: 120 px of text in 100 px starts at -10
    // and overhangs both sides equally.
    if (_align == Align::CENTER) x += std::floor((inner.size.x - w) * 0.5f);
    if (_align == Align::RIGHT) x += inner.size.x - w;
    // An overlong line is cut at the button's full box, not at the content rectangle, so it may
    // run into the margins but not past the edge.
    if (_clip || w > inner.size.x)
      TextPainter::draw_clipped(canvas, *f, {x, y}, l, size, color, box);
    else
      canvas.draw_string(*f, {x, y}, l, size, color);
    y += lh;
  }
}

}  // namespace zorvat
