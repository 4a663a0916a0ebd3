#pragma once
#include "engine/ui/BoxContainer.hpp"

namespace zorvat {

// A row of children.
class HBox : public BoxContainer {
 public:
  HBox() : BoxContainer(false) {}
};

}  // namespace zorvat
