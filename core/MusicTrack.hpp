#pragma once
#include <string_view>

namespace zorvat {

// A looping music track by name, its file under the music folder.
struct MusicTrack {
  std::string_view name;
  std::string_view file;
};

}  // namespace zorvat
