/*
 * Passes the tree's physics tick to the Input as a new fixed step and its process tick as a new
 * frame.
 */
#include "engine/input/InputStepper.hpp"

#include <climits>

#include "engine/input/Input.hpp"

namespace zorvat {

InputStepper::InputStepper(Input& input) : Node("InputStepper"), _input(input) {
  set_process_priority(INT_MIN);
  set_process_mode(ProcessMode::ALWAYS);
}

void InputStepper::physics_process(double) { _input.begin_fixed_step(); }

void InputStepper::process(double) { _input.begin_frame(); }

}  // namespace zorvat
