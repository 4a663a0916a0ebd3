#pragma once
#include <string>
#include <vector>

namespace zorvat::assetgen {

// Copies the game's font faces from the installed font packages into assets/fonts/.
class FontCopy {
 public:
  struct Source {
    std::string from;  // full path of the packaged file
    std::string to;    // file name under assets/fonts/
  };
  static std::vector<Source> sources(const std::string& node_modules_dir);
  // Copies every source; a missing or unreadable one is reported and makes the result false,
  // the others are still copied.
  static bool copy_all(const std::vector<Source>& list, const std::string& fonts_dir);
};

}  // namespace zorvat::assetgen
