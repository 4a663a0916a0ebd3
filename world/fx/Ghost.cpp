#include "world/fx/Ghost.hpp"

#include <memory>

#include "actors/pilot/MechPart.hpp"
#include "core/Sprite.hpp"

namespace zorvat {

void Ghost::setup(const std::vector<const MechPart*>& parts, Color tint) {
  for (const MechPart* p : parts) {
    if (!p || !p->texture || p->rows <= 0 || !p->visible) continue;
    // The plain sheet: an after-image shows the shape, never the paint.
    auto copy = std::make_unique<Sprite>(p->texture, MechPart::COLUMNS, p->rows);
    copy->set_frame(p->row * MechPart::COLUMNS + p->column);
    copy->scale = p->scale;
    copy->position = p->position;
    copy->blend = BlendMode::ADD;
    add_child(std::move(copy));
  }
  modulate = tint.with_alpha(START_ALPHA);
}

void Ghost::step(double) { modulate.a = START_ALPHA * static_cast<float>(1.0 - age() / LIFE); }

}  // namespace zorvat
