#include "tools/assetgen/Mp3Encoder.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

extern char** environ;

namespace zorvat::assetgen {

bool Mp3Encoder::encode(const std::string& wav_path, const std::string& mp3_path) {
  // lame knows no "--": a path that starts with a dash would be read as an option.
  auto as_operand = [](const std::string& p) { return !p.empty() && p[0] == '-' ? "./" + p : p; };
  std::string in = as_operand(wav_path);
  std::string part = as_operand(mp3_path + ".part");
  // Constant bit rate keeps the frame layout simple; the game sets its own music levels, so
  // lame's ReplayGain analysis is skipped.
  const char* argv[] = {PROGRAM, "--quiet", "--noreplaygain", "-b", BITRATE_KBPS, "-q", "5",
                        in.c_str(), part.c_str(), nullptr};
  // posix_spawn rather than fork: the music tracks are encoded from several threads at once.
  pid_t pid = 0;
  if (posix_spawnp(&pid, PROGRAM, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    std::fprintf(stderr, "assetgen: cannot start %s\n", PROGRAM);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "assetgen: lost %s\n", PROGRAM);
      return false;
    }
  }
  std::error_code ec;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "assetgen: %s failed (status %d) on %s\n", PROGRAM,
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, wav_path.c_str());
    std::filesystem::remove(part, ec);
    return false;
  }
  std::filesystem::rename(part, mp3_path, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", mp3_path.c_str());
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace zorvat::assetgen
