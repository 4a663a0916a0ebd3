#pragma once
#include <string>

namespace zorvat {

// The title and detail of the last objective announcement, exactly as given.
struct HudObjective {
  std::string title;
  std::string detail;
};

}  // namespace zorvat
