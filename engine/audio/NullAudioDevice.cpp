/*
 * Does the bookkeeping of a device without output: a load needs only a regular file at the path,
 * whose contents are not read, and music ids and holding are left to MusicTracks.
 */
#include "engine/audio/NullAudioDevice.hpp"

#include <filesystem>

#include "engine/audio/PcmClip.hpp"

namespace zorvat {

namespace {
// engine_audio stands apart from engine_io, so it checks files itself.
bool is_file(const std::string& path) {
  // With an error code a failed check gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

NullAudioDevice::NullAudioDevice(int sound_channels)
    : _channels(sound_channels < 0 ? 0 : sound_channels), _music([](const std::string& path) -> MusicClipPtr {
        if (!is_file(path)) return nullptr;
        // Empty but not null, since a null clip would count as a failed load.
        return PcmClip::make({}, 2);
      }) {}

int NullAudioDevice::load_sound(const std::string& path) {
  if (!is_file(path)) return -1;
  _sounds.push_back(path);
  return static_cast<int>(_sounds.size()) - 1;
}

int NullAudioDevice::load_music(const std::string& path) { return _music.load(path); }

void NullAudioDevice::play_music(int stream, int music, bool) { _music.play(stream, music); }

void NullAudioDevice::stop_music(int stream) { _music.stop(stream); }

}  // namespace zorvat
