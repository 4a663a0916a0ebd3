/*
 * Draws one cell of a texture sheet at a time: set_frame picks the cell and asks for a redraw, and
 * draw copies that cell's region to the canvas unscaled.
 */
#include "core/Sprite.hpp"

#include "engine/render/Texture.hpp"

namespace zorvat {

// Counts below 1 become 1, so the modulo and the divisions below never meet a zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, int hframes, int vframes)
    : CanvasItem("Sprite"), _texture(std::move(texture)), _hframes(hframes < 1 ? 1 : hframes),
      _vframes(vframes < 1 ? 1 : vframes) {}

void Sprite::set_frame(int frame) {
  int n = frame_count();
  // Negative frames wrap too: with 4 cells, -1 gives 3 and 5 gives 1.
  int f = ((frame % n) + n) % n;
  if (f == _frame) return;
  _frame = f;
  queue_redraw();
}

Vec2 Sprite::frame_size() const {
  if (!_texture) return {};
  return {static_cast<float>(_texture->width()) / static_cast<float>(_hframes),
          static_cast<float>(_texture->height()) / static_cast<float>(_vframes)};
}

Rect2 Sprite::frame_region() const {
  Vec2 s = frame_size();
  return {static_cast<float>(_frame % _hframes) * s.x, static_cast<float>(_frame / _hframes) * s.y, s.x, s.y};
}

void Sprite::draw(Canvas& canvas) {
  if (!_texture) return;
  Vec2 s = frame_size();
  Vec2 at = centered ? offset - s * 0.5f : offset;
  canvas.draw_texture_rect_region(*_texture, {at.x, at.y, s.x, s.y}, frame_region());
}

}  // namespace zorvat
