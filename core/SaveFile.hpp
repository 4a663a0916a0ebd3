#pragma once
#include <string>
#include <string_view>

#include "data/SaveData.hpp"

namespace zorvat {

class WebBridge;

// Reading and writing the profile: from the host page or the local file, laid over the
// defaults, then repaired and migrated; written whole with a rename so a crash loses nothing.
class SaveFile {
 public:
  static constexpr std::string_view FILE_NAME = "zorvat_vantle.json";

  // The profile file in the per-user data folder; empty when there is no such folder.
  static std::string default_path();

  // Fills `data` at start-up. Saves nothing. A file that cannot be read as a record is moved
  // aside (to FILE_NAME.bad, numbered when taken) so the next save never destroys it.
  static void load(SaveData& data, WebBridge* page, const std::string& path);
  // Lays a parsed record over the defaults and runs the repairs and migrations in order.
  static void apply(SaveData& data, const Json& parsed);
  // Writes the whole profile, then hands it to the page. False when the file was not written.
  static bool save(const SaveData& data, WebBridge* page, const std::string& path);
};

}  // namespace zorvat
