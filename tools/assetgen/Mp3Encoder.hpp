#pragma once
#include <string>

namespace zorvat::assetgen {

// Encodes a WAV file to MP3 with the `lame` command. The command line is fixed: only the two
// paths vary, and they are passed as separate arguments, never through a shell.
class Mp3Encoder {
 public:
  static constexpr const char* PROGRAM = "lame";
  static constexpr const char* BITRATE_KBPS = "128";
  // True when lame exited with status 0 and the MP3 exists.
  static bool encode(const std::string& wav_path, const std::string& mp3_path);
};

}  // namespace zorvat::assetgen
