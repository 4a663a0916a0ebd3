#pragma once
#include <string_view>

namespace zorvat {

// One line of the pause panel's controls help: the key (or touch control) and what it does.
struct ControlsHelpRow {
  std::string_view key;
  std::string_view meaning;
};

}  // namespace zorvat
