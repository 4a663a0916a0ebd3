#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicClip.hpp"

namespace zorvat {

// A track decoded whole to interleaved 16-bit frames in the device's format. For files no
// streaming decoder reads (WAV, or MP3 in the browser build) and for tests.
class PcmClip : public MusicClip {
 public:
  PcmClip(std::vector<std::int16_t> samples, int channels);
  static std::shared_ptr<const PcmClip> make(std::vector<std::int16_t> samples, int channels) {
    return std::make_shared<const PcmClip>(std::move(samples), channels);
  }

  std::unique_ptr<MusicSource> open() const override;
  std::size_t bytes() const override { return _samples->size() * sizeof(std::int16_t); }
  int channels() const { return _channels; }
  long frames() const { return static_cast<long>(_samples->size() / static_cast<std::size_t>(_channels)); }

 private:
  std::shared_ptr<const std::vector<std::int16_t>> _samples;  // plays hold it too
  int _channels;
};

}  // namespace zorvat
