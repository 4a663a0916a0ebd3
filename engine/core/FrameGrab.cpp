/*
 * Collects callbacks and answers them together from one frame's pixels, or with an empty picture
 * when size and byte count disagree.
 */
#include "engine/core/FrameGrab.hpp"

#include <utility>

namespace zorvat {

void FrameGrab::request(Done done) {
  if (done) _waiting.push_back(std::move(done));
}

void FrameGrab::deliver(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Swapped out first, so a callback may call request() without growing the vector being looped
  // over.
  std::vector<Done> now;
  now.swap(_waiting);
  const bool whole = width > 0 && height > 0 &&
                     rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  static const std::vector<std::uint8_t> none;
  for (Done& d : now) {
    if (whole)
      d(width, height, rgba);
    else
      d(0, 0, none);
  }
}

}  // namespace zorvat
