/*
 * Puts the moving backdrop and the game's name on screen and answers presses with a click sound.
 * The name sits in its own canvas layer, apart from the backdrop and its camera. `main` must be
 * set before ready(), which copies the handle into the word.
 */
#include "ui/Title.hpp"

#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/Palette.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/text/Font.hpp"
#include "ui/TitleBackdrop.hpp"

namespace zorvat {

namespace {
// The name over the backdrop, in screen space.
class TitleWord : public CanvasItem {
 public:
  explicit TitleWord(Handle<Main> main) : CanvasItem("TitleWord"), _main(std::move(main)) {}

 protected:
  void draw(Canvas& c) override {
    if (!_main) return;
    Game& game = _main->game();
    c.draw_rect({0, 250, 4096, 150}, Palette::BG.with_alpha(0.72f));
    // Each line is skipped when its font is not loaded, leaving the dark band.
    if (game.font_display) c.draw_string(*game.font_display, {96, 270}, "ZORVAT", 96, Palette::CYAN);
    if (game.font_mono) c.draw_string(*game.font_mono, {102, 372}, "PRESS ANY KEY", 22, Palette::DIM);
  }

 private:
  Handle<Main> _main;
};
}  // namespace

void Title::ready() {
  make_child<TitleBackdrop>();
  auto* layer = make_child<CanvasLayer>(1);
  layer->make_child<TitleWord>(main);
}

void Title::unhandled_input(InputEvent& event) {
  if (!main) return;
  auto* key = dynamic_cast<InputEventKey*>(&event);
  auto* button = dynamic_cast<InputEventMouseButton*>(&event);
  // Key repeats are ignored, so a held key clicks once; mouse buttons count too.
  if ((key && key->pressed && !key->echo) || (button && button->pressed)) main->game().play("click");
}

}  // namespace zorvat
