#pragma once
#include "engine/ui/Container.hpp"

namespace zorvat {

// Holds its children at their minimum size in its middle.
class Center : public Container {
 public:
  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;
};

}  // namespace zorvat
