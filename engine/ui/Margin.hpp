#pragma once
#include <array>

#include "engine/ui/Container.hpp"

namespace zorvat {

// Keeps its children the given number of pixels in from each side.
class Margin : public Container {
 public:
  Margin() = default;
  Margin(float left, float top, float right, float bottom) : _margin{left, top, right, bottom} {}

  void set_margins(float left, float top, float right, float bottom);
  void set_margin_all(float m) { set_margins(m, m, m, m); }
  float get_margin(Side side) const { return _margin[side]; }

  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  std::array<float, 4> _margin{};
};

}  // namespace zorvat
