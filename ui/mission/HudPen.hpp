#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class Canvas;
class Font;

// Draws the HUD in its own screen units onto the window: every position and size is
// multiplied by `k`, and text is shaped at the scaled size, so a small window gets the same
// layout with crisp glyphs instead of a shrunken picture. Text never shrinks below MIN_TEXT_PX
// window pixels, so the smallest labels stay readable; in a box, down to LEAST_TEXT_PX if that
// is what it takes to fit.
class HudPen {
 public:
  static constexpr int MIN_TEXT_PX = 8;
  // A text in a box may go this small before it is cut, so that neighbours stay apart.
  static constexpr int LEAST_TEXT_PX = 7;
  enum class Align { LEFT, CENTER, RIGHT };

  // Test support: what a drawing put where, in window pixels. Panels have an empty text.
  // A text's `rect` is its line box; `ink` holds its glyphs only, and `asked` the text as given,
  // which differs from `text` when the text was cut to its box.
  struct Mark {
    std::string text;
    Rect2 rect;
    std::string asked = {};
    Rect2 ink = {};
  };

  HudPen(Canvas& canvas, float k, std::vector<Mark>* marks = nullptr) : _canvas(canvas), _k(k), _marks(marks) {}
  float k() const { return _k; }

  void rect(const Rect2& r, Color c);
  // The HUD panel: PANEL fill, a 1 px border, chamfered corners of `radius`.
  void panel(const Rect2& r, float radius = 10.0f, float alpha = 1.0f);
  void box(const Rect2& r, Color fill, Color border, float border_w, float radius);
  // A box with fully rounded ends, filled or as an outline of `outline` px.
  void pill(const Rect2& r, Color c, float outline = 0.0f);
  void disc(Vec2 at, float radius, Color c);
  void ring(Vec2 at, float radius, Color c, float width);
  void arc(Vec2 at, float radius, float from, float to, Color c, float width);
  void line(Vec2 a, Vec2 b, Color c, float width);
  void polygon(std::span<const Vec2> points, Color c);

  // One line with its baseline at `at`; with a box width the alignment applies inside it.
  // Text wider than its box is cut at the last character that fits.
  void text(Font* font, Vec2 at, std::string_view text, int size, Color c, Align align = Align::LEFT,
            float box = 0.0f);
  // Width of a text in HUD units at its unscaled size.
  static float measure(Font* font, std::string_view text, int size);
  // The window pixel size a text of `size` is drawn at (unboxed).
  int px(int size) const;
  // Width of a text in HUD units as this pen draws it: on small windows text keeps
  // MIN_TEXT_PX, so it takes more room than the design gives it.
  float width(Font* font, std::string_view text, int size) const;
  // Whether `text` boxed in `box` HUD units shows whole, at the least size `text` would shrink
  // it to.
  bool fits(Font* font, std::string_view text, int size, float box) const;
  // The box of a text's glyphs in HUD units as this pen draws it, relative to its baseline's
  // left end; empty for a text without ink.
  Rect2 ink(Font* font, std::string_view text, int size) const;
  // The longest front of `text` (whole characters) no wider than `width` in HUD units.
  static std::string fit(Font* font, std::string_view text, int size, float width);

 private:
  Vec2 _p(Vec2 v) const { return v * _k; }
  void _mark(std::string_view text, const Rect2& window_rect) {
    if (_marks) _marks->push_back({std::string(text), window_rect});
  }
  void _mark_text(Font* font, std::string_view asked, std::string_view shown, int size_px, const Rect2& line);
  Canvas& _canvas;
  float _k;
  std::vector<Mark>* _marks;
  std::vector<Vec2> _points;
};

}  // namespace zorvat
