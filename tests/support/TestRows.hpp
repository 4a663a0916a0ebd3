#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "world/Director.hpp"
#include "world/World.hpp"

namespace zorvat::test {

// Lays a test's own rows under a mission in place of its map's grid. The mission keeps views
// into `text`, so the caller keeps it alive as long as the mission.
inline void lay_rows(World& w, const std::vector<std::string>& text) {
  w.rows.assign(text.begin(), text.end());
  w.cols = static_cast<int>(text.front().size());
  w.lines = static_cast<int>(text.size());
  w.grid.build(w.rows);
}

// Adds the mission to the tree with its alarm held still, so no wave comes unasked.
inline World* add_held(SceneTree& tree, std::unique_ptr<World> w) {
  World* world = tree.root()->add_child(std::move(w));
  if (Director* d = world->get_director()) d->set_physics_process(false);
  return world;
}

}  // namespace zorvat::test
