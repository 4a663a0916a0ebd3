#pragma once
#include "engine/core/Node.hpp"

namespace zorvat {

class Input;

// Tells an Input when a fixed step or a frame begins. It runs first in both (lowest priority,
// always, paused or not), so every node of the step reads the same latched presses.
class InputStepper : public Node {
 public:
  explicit InputStepper(Input& input);

 protected:
  void physics_process(double dt) override;
  void process(double dt) override;

 private:
  Input& _input;
};

}  // namespace zorvat
