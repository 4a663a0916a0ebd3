#include "world/map/Glow.hpp"

#include "core/Art.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

Glow::Glow() : CanvasItem("Glow") {
  blend = BlendMode::ADD;
  z_index = 1;  // just above the map drawing, below the decals
}

void Glow::setup(std::vector<Lamp> lamps) {
  _lamps = std::move(lamps);
  _glow = Art::tex("glow");
  // A small soft dot stretched this far needs smooth filtering or it shows its pixels.
  if (_glow) _glow->set_linear_filter(true);
  queue_redraw();
}

void Glow::draw(Canvas& canvas) {
  if (!_glow) return;
  for (const Lamp& lamp : _lamps) {
    for (auto [size, alpha] : {std::pair{WIDE, WIDE_ALPHA}, std::pair{CORE, CORE_ALPHA}}) {
      Vec2 half{size * 0.5f, size * 0.5f};
      canvas.draw_texture_rect_region(*_glow, Rect2{lamp.point - half, {size, size}}, {}, lamp.color.with_alpha(alpha));
    }
  }
}

}  // namespace zorvat
