#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace zorvat {

// Requests for the picture of the next frame the window draws. A node asks during a frame; the
// main loop draws that frame (even headless), hands its pixels to every waiting request in the
// order they came and forgets them. A failed read-back hands over empty pixels.
class FrameGrab {
 public:
  // Packed RGBA rows, top to bottom; empty with a zero size when the frame could not be read.
  using Done = std::function<void(int width, int height, const std::vector<std::uint8_t>& rgba)>;

  void request(Done done);
  bool pending() const { return !_waiting.empty(); }
  // Requests made while delivering wait for the frame after.
  void deliver(int width, int height, const std::vector<std::uint8_t>& rgba);

 private:
  std::vector<Done> _waiting;
};

}  // namespace zorvat
