#include "actors/pilot/MechPart.hpp"

#include "actors/pilot/MechLook.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

float MechPart::cell() const {
  if (!texture || rows <= 0) return 0.0f;
  return static_cast<float>(texture->width()) / COLUMNS;
}

bool MechPart::paint_shows() const {
  return painted && (paint.armour.a > 0.0f || paint.visor.a > 0.0f || glow > 0.0f);
}

std::string MechPart::sheet_stem() const { return MechLook::sheet_name(part, second); }

void MechPart::draw(Canvas& canvas) {
  const float c = cell();
  if (c <= 0.0f) return;
  const Rect2 at{-c * 0.5f, -c * 0.5f, c, c};
  if (paint_shows()) {
    if (std::shared_ptr<Texture> t = MechLook::painted_cell(*this)) {
      canvas.draw_texture_rect_region(*t, at, {});
      return;
    }
  }
  canvas.draw_texture_rect_region(*texture, at, {static_cast<float>(column) * c, static_cast<float>(row) * c, c, c});
}

}  // namespace zorvat
