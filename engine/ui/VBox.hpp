#pragma once
#include "engine/ui/BoxContainer.hpp"

namespace zorvat {

// A column of children.
class VBox : public BoxContainer {
 public:
  VBox() : BoxContainer(true) {}
};

}  // namespace zorvat
