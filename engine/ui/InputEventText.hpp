#pragma once
#include <string>

#include "engine/core/InputEvent.hpp"

namespace zorvat {

// Text typed through the platform's text entry (SDL_TEXTINPUT), UTF-8. It goes to the control
// that has the focus.
class InputEventText : public InputEvent {
 public:
  std::string text;
};

}  // namespace zorvat
