/*
 * Passes one voice's sound, pitch and decibel volume to its device channel, and asks the device
 * itself whether the channel is playing instead of keeping a flag.
 */
#include "engine/audio/SoundPlayer.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Decibels.hpp"

namespace zorvat {

void SoundPlayer::set_volume_db(float db) {
  _volume_db = db;
  if (is_playing()) _device->set_sound_volume(_channel, Decibels::to_mixer_volume(db));
}

void SoundPlayer::play() {
  // Nothing to start until a sound index has been set.
  if (_sound < 0) return;
  if (_device->is_sound_playing(_channel)) _device->stop_sound(_channel);
  _device->play_sound(_channel, _sound, Decibels::to_mixer_volume(_volume_db), _pitch);
}

void SoundPlayer::stop() { _device->stop_sound(_channel); }

bool SoundPlayer::is_playing() const { return _device->is_sound_playing(_channel); }

}  // namespace zorvat
