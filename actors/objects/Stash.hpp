#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class ActorWorld;
class Pilot;

// Something lying on the map for a living pilot to come to, drawn one step below the actors.
// Only the host (or a solo game) looks after it; a client shows what the host says of it.
class Stash : public CanvasItem {
 public:
  // The parent's parent when unset on entering the tree.
  Handle<ActorWorld> world;
  float clock = 0.0f;  // seconds shown, for the look

  virtual void step(float dt) = 0;

 protected:
  explicit Stash(std::string name) : CanvasItem(std::move(name)) { z_index = -1; }

  void enter_tree() override;
  void physics_process(double dt) override { step(static_cast<float>(dt)); }

  // Whether this step is its own to look after: a running mission with a game, not a client.
  bool _looked_after() const;
  // Calls `fn` on each living pilot of the game in turn until it returns true.
  void _each_living_pilot(const std::function<bool(Pilot&)>& fn) const;
  // `text` in the display font, centred `below` px under it, when the game has that face.
  void _draw_label(Canvas& canvas, std::string_view text, float below, Color color) const;
};

}  // namespace zorvat
