#pragma once
#include <vector>

#include "engine/math/Rect2.hpp"

namespace zorvat {

class Canvas;

// Where a large recording's commands lie, so the renderer can send only what is in view and
// in as few runs of one texture as the overlaps allow. Built once per recording.
//
// Order: a command may move earlier to join a run of its own texture as long as it still
// comes after every earlier command it overlaps, so the picture is exactly the same.
// Place: the commands are listed per square chunk of the item's space.
class CanvasIndex {
 public:
  // Recordings with fewer commands are drawn whole and in order.
  static constexpr int MIN_COMMANDS = 64;
  static constexpr float CHUNK = 256.0f;

  void build(const Canvas& canvas);
  // Whether build() found the recording large enough to index.
  bool indexed() const { return _indexed; }

  // The commands whose bounds meet `area` (item space), in drawing order, into `out`.
  void query(const Rect2& area, std::vector<int>& out) const;
  // Every command in drawing order.
  const std::vector<int>& order() const { return _order; }

 private:
  void _batch(const Canvas& canvas);
  void _place();

  bool _indexed = false;
  std::vector<Rect2> _bounds;       // per command
  std::vector<int> _order;          // command indices in drawing order
  Rect2 _area;                      // bounds of the whole recording
  int _chunk_cols = 0;
  int _chunk_rows = 0;
  std::vector<std::vector<int>> _chunks;  // positions in _order, ascending
  mutable std::vector<int> _scratch;
};

}  // namespace zorvat
