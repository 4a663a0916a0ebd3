#pragma once
#include <cstdint>

namespace zorvat {

// One play of a track: its frames in the device's format (interleaved 16-bit, the device's
// rate and channel count), pulled a block at a time. The mixer owns it and reads it on the
// device's thread only.
class MusicSource {
 public:
  virtual ~MusicSource() = default;

  // Writes up to `frames` frames to `out`; fewer only at the end of the track, then 0.
  virtual int read(std::int16_t* out, int frames) = 0;
  // Back to the first frame, as the track sounds from its start; false when it cannot be read
  // again.
  virtual bool rewind() = 0;
};

}  // namespace zorvat
