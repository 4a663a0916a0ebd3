#pragma once
#include <cstddef>
#include <memory>

#include "engine/audio/MusicSource.hpp"

namespace zorvat {

// What a device keeps of a loaded track between plays: enough to start any number of plays,
// each reading the one shared copy.
class MusicClip {
 public:
  virtual ~MusicClip() = default;

  // A new play from the first frame; null when the track cannot be read.
  virtual std::unique_ptr<MusicSource> open() const = 0;
  // What the clip holds, in bytes.
  virtual std::size_t bytes() const = 0;
};

using MusicClipPtr = std::shared_ptr<const MusicClip>;

}  // namespace zorvat
