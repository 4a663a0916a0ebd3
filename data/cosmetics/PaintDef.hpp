#pragma once
#include <string_view>

namespace zorvat {

// One paint. `armour` is empty for a paint that leaves the plates bare; `unlock` is set only on
// paints that are earned, never sold.
struct PaintDef {
  std::string_view id;
  std::string_view name;
  std::string_view tint;
  std::string_view armour;
  std::string_view blurb;
  std::string_view unlock;
};

}  // namespace zorvat
