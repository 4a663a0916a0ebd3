#pragma once
#include <string>

namespace zorvat {

// One line of the pause panel's star list: whether this run already meets it, and its text.
struct StarProgressRow {
  bool met = false;
  std::string text;
};

}  // namespace zorvat
