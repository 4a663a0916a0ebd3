#pragma once
#include <memory>

#include "engine/math/Color.hpp"
#include "engine/render/CanvasFont.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// The looks a control falls back on when it has no override of its own: one default font and
// size, text colours and the style boxes of the stock widgets. A control reads the theme of its
// nearest ancestor that has one, else the shared default.
class Theme {
 public:
  Theme();

  std::shared_ptr<CanvasFont> font;  // null draws no text (layout still measures zero)
  int font_size = 22;
  Color font_color{0.92f, 0.94f, 0.97f, 1.0f};
  Color font_disabled_color{0.5f, 0.53f, 0.58f, 1.0f};
  Color font_placeholder_color{0.55f, 0.6f, 0.66f, 1.0f};
  Color selection_color{0.25f, 0.75f, 0.85f, 0.35f};
  Color caret_color{0.92f, 0.94f, 0.97f, 1.0f};

  StyleBoxFlat panel;
  StyleBoxFlat button_normal, button_hover, button_pressed, button_focus, button_disabled;
  Color button_font_hover_color{1.0f, 1.0f, 1.0f, 1.0f};
  Color button_font_pressed_color{0.25f, 0.85f, 0.91f, 1.0f};
  StyleBoxFlat line_edit_normal, line_edit_focus;
  StyleBoxFlat slider_track, slider_fill, slider_grabber, slider_focus;
  float slider_grabber_size = 22.0f;
  float slider_track_height = 8.0f;
  StyleBoxFlat progress_background, progress_fill;

  // The shared fallback; set_default replaces it (null restores the built-in one).
  static const std::shared_ptr<Theme>& get_default();
  static void set_default(std::shared_ptr<Theme> theme);
};

}  // namespace zorvat
