#pragma once
#include "engine/ui/Container.hpp"

namespace zorvat {

// Children in rows of `columns` cells, filled left to right. A column is as wide as its widest
// minimum and a row as tall as its tallest; columns (rows) with a child that expands share the
// spare width (height) equally.
class Grid : public Container {
 public:
  explicit Grid(int columns = 1);

  void set_columns(int n);
  int get_columns() const { return _columns; }
  void set_h_separation(float s);
  void set_v_separation(float s);

  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  struct Tracks {
    std::vector<float> widths, heights;
    std::vector<bool> col_expand, row_expand;
  };
  Tracks _tracks(const std::vector<Control*>& kids) const;

  int _columns;
  float _h_separation = 4.0f;
  float _v_separation = 4.0f;
};

}  // namespace zorvat
