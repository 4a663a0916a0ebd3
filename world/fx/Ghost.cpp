/*
 * Builds an after-image from still copies of a mech's parts and fades it through the node's own
 * modulate.
 */
#include "world/fx/Ghost.hpp"

#include <memory>

#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/MechPart.hpp"
#include "core/Sprite.hpp"

namespace zorvat {

void Ghost::setup(const std::vector<const MechPart*>& parts, Color tint) {
  for (const MechPart* p : parts) {
    // Null, rowless and hidden parts leave no copy.
    if (!p || p->rows <= 0 || !p->visible) continue;
    // The plain cell: an after-image shows the shape, never the paint.
    std::shared_ptr<Texture> cell = MechLook::plain_cell(*p);
    if (!cell) continue;
    auto copy = std::make_unique<Sprite>(std::move(cell));
    copy->scale = p->scale;
    copy->position = p->position;
    copy->blend = BlendMode::ADD;
    add_child(std::move(copy));
  }
  modulate = tint.with_alpha(START_ALPHA);
}

// The fade is linear: at 0.11 s, half the life, alpha is 0.275.
void Ghost::step(double) { modulate.a = START_ALPHA * static_cast<float>(1.0 - age() / LIFE); }

}  // namespace zorvat
