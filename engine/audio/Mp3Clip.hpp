#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicClip.hpp"

namespace zorvat {

// An MP3 track kept as the file's bytes and decoded while it plays: some 1.5 MB for a
// two-minute loop where its samples would take 20 MB. Each play runs its own decoder over the
// shared bytes and hands out frames at the device's rate and channel count, the encoder's delay
// and padding trimmed, so a loop joins as it did when the track was decoded whole.
class Mp3Clip : public MusicClip {
 public:
  // Null when the bytes hold no MP3 stream that decodes.
  static std::shared_ptr<const Mp3Clip> make(std::vector<std::uint8_t> bytes, int rate, int channels);
  // Whether the bytes start as an MP3 file does (a tag or a frame header), so a WAV is never
  // taken for one.
  static bool looks_like_mp3(const std::vector<std::uint8_t>& bytes);

  Mp3Clip(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int rate, int channels);

  std::unique_ptr<MusicSource> open() const override;
  std::size_t bytes() const override { return _bytes->size(); }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
  int _rate;
  int _channels;
};

}  // namespace zorvat
