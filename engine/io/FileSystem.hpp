#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvat {

// The few file operations the game needs. Writes are whole-file: the bytes go to a temporary
// name beside the target, are flushed, then renamed over it, so a crash never leaves half a file.
class FileSystem {
 public:
  // $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/, created on demand; empty when no home.
  static std::string user_data_dir(std::string_view app = "zorvat");
  // The desktop's pictures folder ($XDG_PICTURES_DIR, user-dirs.dirs, else ~/Pictures), created
  // when missing; the user data folder when there is no home or it cannot be made.
  static std::string pictures_dir(std::string_view app = "zorvat");

  static bool exists(const std::string& path);
  static bool is_file(const std::string& path);
  static bool make_dirs(const std::string& path);
  static std::optional<std::string> read_text(const std::string& path);
  static std::optional<std::vector<std::uint8_t>> read_bytes(const std::string& path);
  static bool write_atomic(const std::string& path, std::string_view bytes);
  // Renames `path` to `path + suffix`, or `path + suffix + ".N"` for the first free N.
  static std::optional<std::string> move_aside(const std::string& path, std::string_view suffix);
  static std::string join(std::string_view a, std::string_view b);

  // Test seam: called between writing the temporary file and renaming it; returning false
  // stops the write there, as a crash would.
  static void set_before_rename_hook(bool (*hook)(const std::string& tmp_path));
};

}  // namespace zorvat
