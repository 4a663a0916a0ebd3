#pragma once
#include <string>

#include "engine/core/InputEvent.hpp"

namespace zorvat {

// Text typed while a text field listens: what the layout and input method made of the keys,
// as UTF-8. Keys still arrive as InputEventKey beside it.
class InputEventText : public InputEvent {
 public:
  std::string text;
};

}  // namespace zorvat
