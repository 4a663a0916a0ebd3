/*
 * Paints a dark backdrop and one cyan chamfered outline, at fixed canvas coordinates that take no
 * account of the window's size.
 */
#include "ui/front/PlaceholderScreen.hpp"

#include "core/Main.hpp"

namespace zorvat {

PlaceholderScreen::PlaceholderScreen(std::string name, std::string heading)
    : CanvasItem(std::move(name)), _heading(std::move(heading)) {}

void PlaceholderScreen::draw(Canvas& canvas) {
  const Color bg = Color::hex("#0A1016"), cyan = Color::hex("#3FD8E8");
  canvas.draw_rect(Rect2{0, 0, 4096, 4096}, bg);
  // A chamfered band where the screen's title will sit.
  Vec2 band[6] = {{80, 80}, {560, 80}, {584, 104}, {584, 160}, {80, 160}, {80, 80}};
  // The sixth point repeats the first, so the outline ends where it began.
  canvas.draw_polyline(band, cyan.with_alpha(0.6f), 2.0f, false);
}

}  // namespace zorvat
