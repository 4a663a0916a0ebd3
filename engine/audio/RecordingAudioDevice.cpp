/*
 * Logs each play, stop, volume, gain and pitch call before checking its arguments, so calls with
 * bad ids are logged too. Flags kept apart from the log answer whether something plays, and
 * clearing the log leaves them alone. Music calls also run the base class, so clips are held and
 * let go as there.
 */
#include "engine/audio/RecordingAudioDevice.hpp"

namespace zorvat {

// Sized by the base's channel count, which is already raised to 0 when the argument is negative.
RecordingAudioDevice::RecordingAudioDevice(int sound_channels)
    : NullAudioDevice(sound_channels), _sound_playing(static_cast<std::size_t>(channel_count()), false) {}

void RecordingAudioDevice::play_sound(int channel, int sound, int volume, float pitch) {
  _calls.push_back({"play_sound", channel, sound, static_cast<float>(volume), pitch, false});
  if (valid_channel(channel) && sound >= 0 && sound < sound_count())
    _sound_playing[static_cast<std::size_t>(channel)] = true;
}

void RecordingAudioDevice::stop_sound(int channel) {
  _calls.push_back({"stop_sound", channel});
  if (valid_channel(channel)) _sound_playing[static_cast<std::size_t>(channel)] = false;
}

void RecordingAudioDevice::set_sound_volume(int channel, int volume) {
  _calls.push_back({"sound_volume", channel, -1, static_cast<float>(volume)});
}

bool RecordingAudioDevice::is_sound_playing(int channel) const {
  return valid_channel(channel) && _sound_playing[static_cast<std::size_t>(channel)];
}

void RecordingAudioDevice::play_music(int stream, int music, bool loop) {
  // The 0 and 1 only fill the places before loop.
  _calls.push_back({"play_music", stream, music, 0.0f, 1.0f, loop});
  NullAudioDevice::play_music(stream, music, loop);
  // Asked after the base call, which has by then read the clip or failed to, so an unknown id or
  // unreadable file leaves the stream not playing.
  if (valid_stream(stream)) _music_playing[stream] = is_music_held(music);
}

void RecordingAudioDevice::stop_music(int stream) {
  _calls.push_back({"stop_music", stream});
  NullAudioDevice::stop_music(stream);
  if (valid_stream(stream)) _music_playing[stream] = false;
}

void RecordingAudioDevice::set_music_gain(int stream, float gain) {
  _calls.push_back({"music_gain", stream, -1, gain});
}

void RecordingAudioDevice::set_music_pitch(int stream, float pitch) {
  _calls.push_back({"music_pitch", stream, -1, pitch});
}

bool RecordingAudioDevice::is_music_playing(int stream) const {
  return valid_stream(stream) && _music_playing[stream];
}

// Returns copies, so later calls or a cleared log don't change the result.
std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::calls_of(std::string_view op) const {
  std::vector<Call> out;
  for (const auto& c : _calls)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace zorvat
