#pragma once
#include <memory>

#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Texture;

// A picture cut from a sheet of equal cells: `frame` counts along the rows, left to right.
class Sprite : public CanvasItem {
 public:
  explicit Sprite(std::shared_ptr<Texture> texture, int hframes = 1, int vframes = 1);

  const std::shared_ptr<Texture>& texture() const { return _texture; }
  int hframes() const { return _hframes; }
  int vframes() const { return _vframes; }
  int frame_count() const { return _hframes * _vframes; }
  // Wraps into the sheet.
  void set_frame(int frame);
  int frame() const { return _frame; }
  // One cell in texture pixels.
  Vec2 frame_size() const;
  // The cell's rectangle in the texture.
  Rect2 frame_region() const;

  bool centered = true;
  Vec2 offset;

 protected:
  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _texture;
  int _hframes;
  int _vframes;
  int _frame = 0;
};

}  // namespace zorvat
