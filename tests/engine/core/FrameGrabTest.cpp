#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameGrab.hpp"

using namespace zorvat;

// Every waiting request gets the frame, in the order asked; one made while delivering waits for
// the next frame; pixels that do not match the size reach nobody as a picture.
TEST(FrameGrab, DeliversOnceInOrderAndRefusesABadFrame) {
  FrameGrab grab;
  std::vector<std::string> got;
  grab.request([&](int w, int h, const std::vector<std::uint8_t>& px) {
    got.push_back("a" + std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(px.size()));
    grab.request([&](int w2, int, const std::vector<std::uint8_t>&) { got.push_back("c" + std::to_string(w2)); });
  });
  grab.request([&](int w, int, const std::vector<std::uint8_t>&) { got.push_back("b" + std::to_string(w)); });
  ASSERT_TRUE(grab.pending());
  grab.deliver(2, 1, std::vector<std::uint8_t>(8, 1));
  EXPECT_EQ(got, (std::vector<std::string>{"a2x1:8", "b2"}));
  ASSERT_TRUE(grab.pending());  // the one asked during delivery
  grab.deliver(3, 3, std::vector<std::uint8_t>(5, 0));
  EXPECT_EQ(got.back(), "c0");
  EXPECT_FALSE(grab.pending());
}
