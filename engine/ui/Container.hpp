#pragma once
#include <vector>

#include "engine/ui/Control.hpp"

namespace zorvat {

// A control that places its children itself. By default it lets the pointer through to what is
// under it: only its children catch clicks.
class Container : public Control {
 public:
  Container();
  explicit Container(std::string name);

 protected:
  // The children that take part in layout: shown Controls, in tree order.
  std::vector<Control*> layout_children() const;
};

}  // namespace zorvat
