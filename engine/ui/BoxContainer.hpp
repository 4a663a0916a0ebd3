#pragma once
#include "engine/ui/Container.hpp"

namespace zorvat {

// Children in a row or a column, `separation` pixels apart (negative overlaps them). Each gets its
// minimum along the axis; the space left goes to the children that expand, by stretch ratio.
// Across the axis a child fills, or sits at its minimum at the start, centre or end.
class BoxContainer : public Container {
 public:
  enum class Alignment { BEGIN, CENTER, END };  // where the children sit when none expands

  explicit BoxContainer(bool vertical);

  void set_separation(float s);
  float get_separation() const { return _separation; }
  void set_alignment(Alignment a);
  bool is_vertical() const { return _vertical; }

  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  bool _vertical;
  float _separation = 4.0f;
  Alignment _alignment = Alignment::BEGIN;
};

}  // namespace zorvat
