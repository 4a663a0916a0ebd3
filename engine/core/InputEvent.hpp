#pragma once

namespace zorvat {

// The base of every raw input event the tree dispatches; engine/input defines the kinds.
class InputEvent {
 public:
  virtual ~InputEvent() = default;
  bool handled = false;
};

}  // namespace zorvat
