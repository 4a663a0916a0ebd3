#pragma once
#include <string>
#include <vector>

namespace zorvat {

// Where the generated art, sounds, music and fonts live, found from the program's own location
// so the game looks the same whatever folder it was started from.
class AssetRoot {
 public:
  // A folder counts when it holds all four parts.
  static bool complete(const std::string& folder);
  // The folders asked, in order: assets/ beside the program, beside its parent folder (the
  // build tree keeps the program in build/), the installed data folder, and the working
  // folder last (the browser build's preloaded files sit there).
  static std::vector<std::string> candidates(const std::string& program_dir);
  // The first complete candidate; "assets" when none is, so the missing files get reported.
  static std::string find(const std::string& program_dir);
  // The same from where this program actually lies.
  static std::string find();
};

}  // namespace zorvat
