/*
 * Tries SDL_mixer first and falls back to the silent device, so callers get a device either way.
 */
#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SdlMixerAudioDevice.hpp"

namespace zorvat {

std::unique_ptr<AudioDevice> AudioDevice::open(int sound_channels, const char* driver) {
  if (auto d = SdlMixerAudioDevice::open(sound_channels, driver)) return d;
  return std::make_unique<NullAudioDevice>(sound_channels);
}

}  // namespace zorvat
