/*
 * Splits text into lines, measures them for layout and draws them aligned in the control's
 * rectangle. The lines are cached: setters that affect layout go through _changed, which drops the
 * cache, and lines() rebuilds it when next asked. With autowrap the cache also depends on the
 * width, so a resize may change the minimum height.
 */
#include "engine/ui/Label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.hpp"
#include "engine/ui/TextPainter.hpp"

namespace zorvat {

Label::Label() { mouse_filter = MouseFilter::IGNORE; }
Label::Label(std::string text) : _text(std::move(text)) { mouse_filter = MouseFilter::IGNORE; }

void Label::_changed() {
  _lines_valid = false;
  update_minimum_size();
  queue_redraw();
}

void Label::set_text(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _changed();
}

// Alignment moves the lines only when drawing, so neither the cache nor the minimum size is
// touched.
void Label::set_h_align(HAlign a) {
  _h_align = a;
  queue_redraw();
}

void Label::set_v_align(VAlign a) {
  _v_align = a;
  queue_redraw();
}

void Label::set_autowrap(bool on) {
  _autowrap = on;
  _changed();
}

void Label::set_clip_text(bool on) {
  _clip = on;
  _changed();
}

void Label::set_font(std::shared_ptr<CanvasFont> font) {
  _font = std::move(font);
  _changed();
}

void Label::set_font_size(int size) {
  _font_size = size;
  _changed();
}

void Label::set_font_color(std::optional<Color> color) {
  _color = color;
  queue_redraw();
}

void Label::set_line_spacing(float px) {
  _line_spacing = px;
  _changed();
}

CanvasFont* Label::font() const { return _font ? _font.get() : get_theme().font.get(); }
int Label::font_size() const { return _font_size > 0 ? _font_size : get_theme().font_size; }
Color Label::font_color() const { return _color ? *_color : get_theme().font_color; }

void Label::_relayout_lines() const {
  float w = get_size().x;
  // The width matters only with autowrap; otherwise the lines depend on the text alone.
  if (_lines_valid && (!_autowrap || w == _lines_width)) return;
  _lines.clear();
  CanvasFont* f = font();
  if (_autowrap && f) {
    // At least one pixel, as the control may have no width before its first layout.
    _lines = TextPainter::wrap(*f, _text, font_size(), std::max(w, 1.0f));
  } else {
    std::size_t start = 0;
    while (true) {
      std::size_t nl = _text.find('\n', start);
      // Empty lines are kept: "a\n" gives "a" and "", so a trailing newline adds height.
      _lines.push_back(_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  _lines_width = w;
  _lines_valid = true;
}

const std::vector<std::string>& Label::lines() const {
  _relayout_lines();
  return _lines;
}

Vec2 Label::get_minimum_size() const {
  CanvasFont* f = font();
  if (!f || _text.empty()) return {};
  int size = font_size();
  float lh = TextPainter::line_height(f, size);
  const auto& ls = lines();
  float n = static_cast<float>(ls.size());
  // Spacing goes between lines, not after the last. Three lines of 20 with spacing -2 need 60 - 4
  // = 56.
  float h = lh * n + _line_spacing * (n - 1.0f);
  // Wrapped or clipped text asks for no width, so it never forces its parent wider. Clipped text
  // without wrapping asks for the height of one line, however many it has.
  if (_autowrap || _clip) return {0.0f, _clip && !_autowrap ? lh : h};
  float w = 0.0f;
  for (const auto& l : ls) w = std::max(w, TextPainter::width(f, l, size));
  return {std::ceil(w), h};
}

void Label::on_resized() {
  if (!_autowrap) return;
  // The line count follows the width; the new height is laid out in the same flush.
  float before = static_cast<float>(_lines.size());
  // The old count was read from _lines directly, since lines() could already have wrapped to the
  // new width. An unchanged count means an unchanged height, so no further layout is requested.
  _lines_valid = false;
  if (static_cast<float>(lines().size()) != before) update_minimum_size();
}

void Label::draw(Canvas& canvas) {
  CanvasFont* f = font();
  if (!f || _text.empty()) return;
  int size = font_size();
  Color color = font_color();
  float lh = TextPainter::line_height(f, size);
  const auto& ls = lines();
  float n = static_cast<float>(ls.size());
  float block = lh * n + _line_spacing * (n - 1.0f);
  Vec2 s = get_size();
  float y = 0.0f;
  // Rounded down so that centred text starts on a whole pixel.
  if (_v_align == VAlign::CENTER) y = std::floor((s.y - block) * 0.5f);
  if (_v_align == VAlign::BOTTOM) y = s.y - block;
  Rect2 clip{{}, s};
  for (const auto& line : ls) {
    float w = TextPainter::width(f, line, size);
    float x = 0.0f;
    if (_h_align == HAlign::CENTER) x = std::floor((s.x - w) * 0.5f);
    if (_h_align == HAlign::RIGHT) x = s.x - w;
    if (_clip)
      TextPainter::draw_clipped(canvas, *f, {x, y}, line, size, color, clip);
    else
      canvas.draw_string(*f, {x, y}, line, size, color);
    y += lh + _line_spacing;
  }
}

}  // namespace zorvat
