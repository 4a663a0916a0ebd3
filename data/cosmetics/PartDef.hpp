#pragma once
#include <string_view>

namespace zorvat {

// One cosmetic part. `color` is set on visors only; `unlock` only on the earned part.
struct PartDef {
  std::string_view id;
  std::string_view name;
  std::string_view slot;  // "shoulders", "antenna" or "visor"
  std::string_view color;
  std::string_view blurb;
  std::string_view unlock;
};

}  // namespace zorvat
