/*
 * Draws one sheet cell centred on the node: the painted cell when a colour or the glow shows, and
 * the plain one otherwise or when painting gives nothing. The texture is held until the next draw;
 * without a sheet or rows nothing is drawn.
 */
#include "actors/pilot/MechPart.hpp"

#include "actors/pilot/MechLook.hpp"
#include "engine/io/CellSheet.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

float MechPart::cell() const {
  if (!sheet || rows <= 0) return 0.0f;
  return static_cast<float>(sheet->cell_size());
}

bool MechPart::paint_shows() const {
  return painted && (paint.armour.a > 0.0f || paint.visor.a > 0.0f || glow > 0.0f);
}

std::string MechPart::sheet_stem() const { return MechLook::sheet_name(part, second); }

void MechPart::draw(Canvas& canvas) {
  _drawn.reset();
  const float c = cell();
  if (c <= 0.0f) return;
  if (paint_shows()) _drawn = MechLook::painted_cell(*this);
  if (!_drawn) _drawn = MechLook::plain_cell(*this);
  if (_drawn) canvas.draw_texture_rect_region(*_drawn, {-c * 0.5f, -c * 0.5f, c, c}, {});
}

}  // namespace zorvat
