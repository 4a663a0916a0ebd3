/*
 * Plays a strip of equal cells once, choosing the cell from the node's age and drawing it centred
 * on the node. setup fixes the life from the frame count and rate.
 */
#include "world/fx/Anim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

void Anim::setup(std::shared_ptr<Texture> strip, int frames, double rate, Color tint, bool additive) {
  _strip = std::move(strip);
  _frames = std::max(1, frames);
  _rate = rate > 0.0 ? rate : 1.0;
  // Eight frames at 16 per second last 0.5 seconds.
  life = _frames / _rate;
  self_modulate = tint;
  blend = additive ? BlendMode::ADD : BlendMode::MIX;
  if (_strip) _strip->set_linear_filter(false);
}

// At the very end the age gives frame 8 of 8, so it is held at 7.
int Anim::frame() const { return std::min(_frames - 1, static_cast<int>(std::floor(age() * _rate))); }

void Anim::draw(Canvas& canvas) {
  if (!_strip || _strip->width() <= 0) return;
  const float w = static_cast<float>(_strip->width()) / static_cast<float>(_frames);
  const float h = static_cast<float>(_strip->height());
  canvas.draw_texture_rect_region(*_strip, {-w * 0.5f, -h * 0.5f, w, h},
                                  {static_cast<float>(frame()) * w, 0.0f, w, h});
}

}  // namespace zorvat
