/*
 * Plays a track from samples in memory. A clip and the sources it opens share one constant vector,
 * so a source can outlive its clip and has only its own position to keep.
 */
#include "engine/audio/PcmClip.hpp"

#include <algorithm>
#include <cstring>

namespace zorvat {

namespace {
class PcmSource : public MusicSource {
 public:
  PcmSource(std::shared_ptr<const std::vector<std::int16_t>> samples, int channels)
      : _samples(std::move(samples)), _channels(static_cast<std::size_t>(channels)) {}

  int read(std::int16_t* out, int frames) override {
    const std::size_t total = _samples->size() / _channels;
    // The inner min keeps the unsigned subtraction from wrapping. With 1000 frames and _next at
    // 900, asking for 256 gives 100, then 0.
    const std::size_t n = std::min(total - std::min(_next, total), static_cast<std::size_t>(std::max(frames, 0)));
    std::memcpy(out, _samples->data() + _next * _channels, n * _channels * sizeof(std::int16_t));
    _next += n;
    return static_cast<int>(n);
  }
  bool rewind() override {
    _next = 0;
    return true;
  }

 private:
  std::shared_ptr<const std::vector<std::int16_t>> _samples;
  std::size_t _channels;
  std::size_t _next = 0;  // in frames
};
}  // namespace

// At least one channel, because read() and frames() divide by it.
PcmClip::PcmClip(std::vector<std::int16_t> samples, int channels)
    : _samples(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))),
      _channels(std::max(channels, 1)) {}

std::unique_ptr<MusicSource> PcmClip::open() const { return std::make_unique<PcmSource>(_samples, _channels); }

}  // namespace zorvat
