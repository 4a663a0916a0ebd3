/*
 * Works out from the stretch mode where the picture lands and which part of it is shown, then
 * draws that as one quad. The placement is computed afresh on each call and ignores the flips,
 * which only the drawing step applies.
 */
#include "engine/ui/TextureRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.hpp"

namespace zorvat {

TextureRect::TextureRect() { mouse_filter = MouseFilter::IGNORE; }

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  update_minimum_size();
  queue_redraw();
}

void TextureRect::set_stretch(Stretch s) {
  _stretch = s;
  queue_redraw();
}

void TextureRect::set_expand(bool on) {
  _expand = on;
  update_minimum_size();
}

void TextureRect::set_flip(bool h, bool v) {
  _flip_h = h;
  _flip_v = v;
  queue_redraw();
}

Vec2 TextureRect::get_minimum_size() const { return (_texture && !_expand) ? _texture->size() : Vec2{}; }

TextureRect::Placement TextureRect::placement() const {
  // The scale factors below divide by the texture's size, so an empty texture gives an empty
  // placement, which draw skips.
  if (!_texture || _texture->width() <= 0 || _texture->height() <= 0) return {};
  Vec2 s = get_size(), t = _texture->size();
  Rect2 whole{{}, t};
  switch (_stretch) {
    case Stretch::SCALE: return {{{}, s}, whole};
    case Stretch::KEEP: return {{{}, t}, whole};
    // Flooring keeps the picture on whole pixels: 5 spare pixels put it at 2.
    case Stretch::KEEP_CENTERED: return {{{std::floor((s.x - t.x) * 0.5f), std::floor((s.y - t.y) * 0.5f)}, t}, whole};
    case Stretch::KEEP_ASPECT:
    case Stretch::KEEP_ASPECT_CENTERED: {
      // The smaller factor fits both sides: 200x100 in a 100x100 control gives 0.5, so 100x50,
      // centred at y 25.
      float k = std::min(s.x / t.x, s.y / t.y);
      Vec2 d = t * k;
      Vec2 p = _stretch == Stretch::KEEP_ASPECT_CENTERED ? (s - d) * 0.5f : Vec2{};
      return {{p, d}, whole};
    }
    case Stretch::KEEP_ASPECT_COVERED: {
      // Cut the source instead of drawing past the rectangle: nothing spills over.
      float k = std::max(s.x / t.x, s.y / t.y);
      // The visible part in texture pixels: for the same sizes k is 1, so 100x100 is seen,
      // starting at x 50.
      Vec2 seen = s / k;
      return {{{}, s}, {(t - seen) * 0.5f, seen}};
    }
  }
  return {};
}

void TextureRect::draw(Canvas& canvas) {
  Placement p = placement();
  if (!_texture || p.rect.size.x <= 0.0f || p.rect.size.y <= 0.0f) return;
  Rect2 r = p.rect;
  // A mirrored picture is the same quad with its corners swapped.
  if (_flip_h) r = {{r.end().x, r.position.y}, {-r.size.x, r.size.y}};
  // Builds on the rectangle left by the horizontal flip, so both flips combine.
  if (_flip_v) r = {{r.position.x, r.end().y}, {r.size.x, -r.size.y}};
  canvas.draw_texture_rect_region(*_texture, r, p.source, tint);
}

}  // namespace zorvat
