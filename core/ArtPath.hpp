#pragma once
#include <string_view>

namespace zorvat {

// An art name and its image file under the art folder.
struct ArtPath {
  std::string_view name;
  std::string_view file;
};

}  // namespace zorvat
