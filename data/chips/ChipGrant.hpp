#pragma once
#include <string>

namespace zorvat {

// What winning a chip did: its mark before and after, and the spare credits paid when it was
// already at its top mark.
struct ChipGrant {
  std::string id;
  int was = 0;
  int mark = 0;
  int credits = 0;

  bool operator==(const ChipGrant&) const = default;
};

}  // namespace zorvat
