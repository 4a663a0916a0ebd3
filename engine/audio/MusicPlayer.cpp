/*
 * Keeps one stream's track, loop, volume and pitch, and passes them on to the device, which does
 * the playing.
 */
#include "engine/audio/MusicPlayer.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Decibels.hpp"

namespace zorvat {

void MusicPlayer::set_volume_db(float db) {
  _volume_db = db;
  _device->set_music_gain(_stream, Decibels::to_linear(db));
}

void MusicPlayer::set_pitch_scale(float pitch) {
  _pitch = pitch;
  _device->set_music_pitch(_stream, pitch);
}

void MusicPlayer::play() {
  if (_track < 0) return;
  // Sent before the start, so the first frames already have them, even if neither setter was ever
  // called.
  _device->set_music_gain(_stream, Decibels::to_linear(_volume_db));
  _device->set_music_pitch(_stream, _pitch);
  _device->play_music(_stream, _track, _loop);
}

void MusicPlayer::stop() { _device->stop_music(_stream); }

bool MusicPlayer::is_playing() const { return _device->is_music_playing(_stream); }

}  // namespace zorvat
