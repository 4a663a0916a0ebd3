/*
 * Ages an effect, then either queues its removal or runs step, which so never sees an age of life
 * or more.
 */
#include "world/fx/FxNode.hpp"

namespace zorvat {

bool FxNode::advance(double dt) {
  if (is_queued_for_deletion()) return false;
  _age += dt;
  if (_age >= life) {
    queue_free();
    return false;
  }
  step(dt);
  queue_redraw();
  return true;
}

}  // namespace zorvat
