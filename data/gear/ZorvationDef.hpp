#pragma once
#include <string_view>

namespace zorvat {

// One special ability ("OVERDRIVE" on screen).
struct ZorvationDef {
  std::string_view id;
  std::string_view name;
  double time = 0;  // seconds the effect lasts
  std::string_view color;
  std::string_view button;
  std::string_view blurb;
  std::string_view how;
};

}  // namespace zorvat
