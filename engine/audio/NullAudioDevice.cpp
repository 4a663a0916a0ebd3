#include "engine/audio/NullAudioDevice.hpp"

#include <filesystem>

namespace zorvat {

namespace {
// engine_audio stands apart from engine_io, so it checks files itself.
bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

int NullAudioDevice::load_sound(const std::string& path) {
  if (!is_file(path)) return -1;
  _sounds.push_back(path);
  return static_cast<int>(_sounds.size()) - 1;
}

int NullAudioDevice::load_music(const std::string& path) {
  if (!is_file(path)) return -1;
  _music.push_back(path);
  return static_cast<int>(_music.size()) - 1;
}

}  // namespace zorvat
