/*
 * Finds the user's folders from the XDG settings, reads whole files and replaces files by
 * renaming. Failures come back as false, nullopt or an empty string. A write goes to a temporary
 * file beside the target and is flushed before the rename, so the target name never points at
 * half-written contents. pictures_dir falls back on user_data_dir when it has no usable folder.
 */
#include "engine/io/FileSystem.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace zorvat {

namespace fs = std::filesystem;

namespace {
bool (*g_before_rename)(const std::string&) = nullptr;

// An unset variable and an empty one read the same.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The XDG pictures folder from ~/.config/user-dirs.dirs, with $HOME expanded.
std::string xdg_pictures_from_config(const std::string& home) {
  std::string cfg = env("XDG_CONFIG_HOME");
  if (cfg.empty()) cfg = home + "/.config";
  std::ifstream in(cfg + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    // Searching from position 0 only makes this a test for the start of the line, so commented-out
    // entries do not match.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    // The size check stops a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // With a home of /home/me, $HOME/Images becomes /home/me/Images.
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    return v;
  }
  return {};
}
}  // namespace

std::string FileSystem::join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

std::string FileSystem::user_data_dir(std::string_view app) {
  std::string base = env("XDG_DATA_HOME");
  // The XDG rules call for absolute paths, so a relative value is treated as unset.
  if (base.empty() || base.front() != '/') {
    std::string home = env("HOME");
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  std::string dir = join(base, app);
  make_dirs(dir);
  return dir;
}

std::string FileSystem::pictures_dir(std::string_view app) {
  std::string home = env("HOME");
  if (!home.empty()) {
    std::string p = env("XDG_PICTURES_DIR");
    if (p.empty()) p = xdg_pictures_from_config(home);
    // A relative setting means nothing on its own: fall back to the usual place.
    if (p.empty() || p.front() != '/') p = home + "/Pictures";
    if (make_dirs(p)) return p;
  }
  return user_data_dir(app);
}

bool FileSystem::exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool FileSystem::is_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileSystem::make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result. A plain file at the path gives false.
  return fs::is_directory(path, ec);
}

std::optional<std::string> FileSystem::read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, not nullopt: copying no characters marks ss as failed,
  // not in.
  return ss.str();
}

std::optional<std::vector<std::uint8_t>> FileSystem::read_bytes(const std::string& path) {
  auto text = read_text(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool FileSystem::write_atomic(const std::string& path, std::string_view bytes) {
  std::string tmp = path + ".tmp";
  // The temporary file sits in the target's own folder because a rename cannot cross filesystems.
  // O_TRUNC clears out one left from an earlier write.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may accept only part of the data: if it takes 4096 of 10000 bytes, the next call sends
  // the remaining 5904.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, or a power cut could leave the new name on a file whose data never
  // reached the disk.
  bool synced = ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is closed even when the flush
  // failed.
  if (::close(fd) != 0 || !synced) {
    ::unlink(tmp.c_str());
    return false;
  }
  // A hook that returns false stops short of the rename: the finished temporary file stays and the
  // target is untouched.
  if (g_before_rename && !g_before_rename(tmp)) return false;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> FileSystem::move_aside(const std::string& path, std::string_view suffix) {
  std::string target = path + std::string(suffix);
  for (int n = 1; exists(target) && n < 1000; ++n) target = path + std::string(suffix) + "." + std::to_string(n);
  // rename would silently replace an existing file, so once the plain suffix and .1 to .999 are
  // all taken, nothing is moved.
  if (exists(target)) return std::nullopt;
  if (std::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
  return target;
}

void FileSystem::set_before_rename_hook(bool (*hook)(const std::string&)) { g_before_rename = hook; }

}  // namespace zorvat
