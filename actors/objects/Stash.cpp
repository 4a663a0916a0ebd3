/*
 * Gives things lying on the map their link to the world, the test for who may update them, a loop
 * over living pilots and a centred caption. Subclasses put their rules in step, which runs once
 * per physics step.
 */
#include "actors/objects/Stash.hpp"

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"

namespace zorvat {

void Stash::enter_tree() {
  if (world) return;
  if (Node* p = get_parent()) world = dynamic_cast<ActorWorld*>(p->get_parent());
}

bool Stash::_looked_after() const {
  return world && !world->finished && world->game && world->net_mode != ActorWorld::NET_CLIENT;
}

void Stash::_each_living_pilot(const std::function<bool(Pilot&)>& fn) const {
  if (!world || !world->game) return;
  for (const Handle<EnemyTarget>& h : world->game->pilots) {
    auto* p = dynamic_cast<Pilot*>(h.get());
    // A dead pilot, or a target that isn't a Pilot, is passed over without ending the loop.
    if (p && !p->dead && fn(*p)) return;
  }
}

void Stash::_draw_label(Canvas& canvas, std::string_view text, float below, Color color) const {
  if (!world || !world->game || !world->game->font_display) return;
  auto& f = *world->game->font_display;
  const Vec2 m = f.measure(text, 20);
  canvas.draw_string(f, {-m.x * 0.5f, below - m.y * 0.5f}, text, 20, color);
}

}  // namespace zorvat
