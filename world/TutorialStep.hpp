#pragma once
#include <string_view>

namespace zorvat {

// One lesson of the training: its words for touch and for keys, a second phase's words where
// the step has one, and the control to light up.
struct TutorialStep {
  std::string_view id;
  std::string_view title;
  std::string_view touch;
  std::string_view pc;
  std::string_view touch2;
  std::string_view pc2;
  std::string_view button;
};

}  // namespace zorvat
