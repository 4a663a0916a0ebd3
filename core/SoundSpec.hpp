#pragma once
#include <string_view>

namespace zorvat {

// One named sound effect: its level, the shortest time between two plays of it, and how far
// each play's pitch may wander from 1.
struct SoundSpec {
  std::string_view name;
  float db;
  double gap_s;
  float jitter;
};

}  // namespace zorvat
