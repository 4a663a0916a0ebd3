/*
 * Builds the stock widget looks and keeps the one theme that controls share as a fallback. The
 * constructor makes its style boxes through box() from a few common colours. get_default and
 * set_default both work on the pointer held by slot().
 */
#include "engine/ui/Theme.hpp"

namespace zorvat {

namespace {
StyleBoxFlat box(Color bg, Color border, float width, float cut, float mx, float my) {
  StyleBoxFlat s;
  s.bg_color = bg;
  s.border_color = border;
  s.set_border_width_all(width);
  s.set_chamfer_all(cut);
  s.set_content_margins(mx, my, mx, my);
  return s;
}

// Built on first use, so static initialisers in other sources can ask for it too.
std::shared_ptr<Theme>& slot() {
  static std::shared_ptr<Theme> theme = std::make_shared<Theme>();
  return theme;
}
}  // namespace

Theme::Theme() {
  const Color dark{0.07f, 0.09f, 0.13f, 0.92f};
  const Color edge{0.27f, 0.34f, 0.44f, 1.0f};
  const Color cyan{0.25f, 0.85f, 0.91f, 1.0f};
  panel = box(dark, edge, 2, 11, 18, 10);
  // The button states share width, cut and margins, so a change of state does not shift the label.
  button_normal = box({0.12f, 0.15f, 0.2f, 1.0f}, edge, 2, 9, 18, 10);
  button_hover = box({0.14f, 0.18f, 0.24f, 1.0f}, cyan, 2, 9, 18, 10);
  button_pressed = box({0.08f, 0.2f, 0.24f, 1.0f}, cyan, 2, 9, 18, 10);
  button_focus = box({0, 0, 0, 0}, cyan, 2, 9, 18, 10);
  button_focus.draw_center = false;
  button_disabled = box({0.08f, 0.09f, 0.11f, 1.0f}, {0.2f, 0.22f, 0.26f, 1.0f}, 2, 9, 18, 10);
  line_edit_normal = box({0.04f, 0.05f, 0.08f, 1.0f}, edge, 2, 6, 12, 8);
  line_edit_focus = box({0.04f, 0.05f, 0.08f, 1.0f}, cyan, 2, 6, 12, 8);
  slider_track = box({0.04f, 0.05f, 0.08f, 1.0f}, edge, 1, 2, 0, 0);
  slider_fill = box(cyan.with_alpha(0.8f), {0, 0, 0, 0}, 0, 2, 0, 0);
  slider_grabber = box({0.85f, 0.9f, 0.95f, 1.0f}, cyan, 2, 5, 0, 0);
  slider_focus = box({0, 0, 0, 0}, cyan, 2, 6, 0, 0);
  slider_focus.draw_center = false;
  progress_background = box({0.04f, 0.05f, 0.08f, 1.0f}, edge, 1, 2, 0, 0);
  progress_fill = box(cyan, {0, 0, 0, 0}, 0, 2, 0, 0);
}

const std::shared_ptr<Theme>& Theme::get_default() { return slot(); }

// get_default returns a reference to this very slot, so a caller holding that reference sees the
// new theme; copy the pointer to keep the old one.
void Theme::set_default(std::shared_ptr<Theme> theme) { slot() = theme ? std::move(theme) : std::make_shared<Theme>(); }

}  // namespace zorvat
