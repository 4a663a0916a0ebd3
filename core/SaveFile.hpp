#pragma once
#include <string>
#include <string_view>

#include "data/profile/SaveData.hpp"

namespace zorvat {

class WebBridge;

// Reading and writing the profile: from the host page or the local file, laid over the
// defaults, then repaired and migrated; written whole with a rename so a crash loses nothing.
class SaveFile {
 public:
  static constexpr std::string_view FILE_NAME = "zorvat_vantle.json";

  // The profile file in the per-user data folder; empty when there is no such folder.
  static std::string default_path();

  enum class Loaded {
    DEFAULTS,         // nothing to read, or the page asked for a fresh profile
    PROFILE,          // read, repaired and migrated
    BAD_FILE,         // the file was unreadable and is kept aside
    BAD_PAGE,         // the page's profile was unreadable: its copy must not be saved over
  };

  // Fills `data` at start-up. Saves nothing. A file that cannot be read as a record (unparsable,
  // not a record, nested past ProfileRepair::MAX_DEPTH) is moved aside (to FILE_NAME.bad,
  // numbered when taken) so the next save never destroys it.
  static Loaded load(SaveData& data, WebBridge* page, const std::string& path);
  // Lays a parsed record over the defaults and runs the repairs and migrations in order.
  static void apply(SaveData& data, const Json& parsed);
  // Writes the whole profile, then hands it to the page (none: no page call). False when the
  // file was not written.
  static bool save(const SaveData& data, WebBridge* page, const std::string& path);
};

}  // namespace zorvat
