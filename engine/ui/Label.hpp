#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Control.hpp"

namespace zorvat {

// Text in the theme's font, or its own font and size. Without autowrap it is one line per '\n'
// and as wide as its longest line (or as narrow as nothing with clip_text, its text cut to the
// rectangle); with autowrap it breaks at words to its width and is as tall as the lines need.
// It lets the pointer through.
class Label : public Control {
 public:
  enum class HAlign { LEFT, CENTER, RIGHT };
  enum class VAlign { TOP, CENTER, BOTTOM };

  Label();
  explicit Label(std::string text);

  void set_text(std::string text);
  const std::string& get_text() const { return _text; }
  void set_h_align(HAlign a);
  void set_v_align(VAlign a);
  void set_autowrap(bool on);
  void set_clip_text(bool on);
  // Overrides of the theme: null font, size 0 or no colour go back to it.
  void set_font(std::shared_ptr<CanvasFont> font);
  void set_font_size(int size);
  void set_font_color(std::optional<Color> color);
  // Extra pixels between lines (negative packs them).
  void set_line_spacing(float px);

  CanvasFont* font() const;
  int font_size() const;
  Color font_color() const;
  // The lines as laid out at the current width.
  const std::vector<std::string>& lines() const;

  Vec2 get_minimum_size() const override;

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override;

 private:
  void _changed();
  void _relayout_lines() const;

  std::string _text;
  HAlign _h_align = HAlign::LEFT;
  VAlign _v_align = VAlign::TOP;
  bool _autowrap = false;
  bool _clip = false;
  std::shared_ptr<CanvasFont> _font;
  int _font_size = 0;
  std::optional<Color> _color;
  float _line_spacing = 0.0f;
  mutable std::vector<std::string> _lines;
  mutable float _lines_width = -1.0f;
  mutable bool _lines_valid = false;
};

}  // namespace zorvat
