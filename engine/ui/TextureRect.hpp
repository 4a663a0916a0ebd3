#pragma once
#include <memory>

#include "engine/render/Texture.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

// A picture in a rectangle. SCALE stretches it over the rectangle; KEEP draws it at its size at
// the top-left, KEEP_CENTERED in the middle; KEEP_ASPECT fits it whole (KEEP_ASPECT_CENTERED in
// the middle); KEEP_ASPECT_COVERED fills the rectangle keeping proportions and cuts the overflow
// equally from both sides. Its minimum is the picture's size unless `expand` is on. It lets the
// pointer through.
class TextureRect : public Control {
 public:
  enum class Stretch { SCALE, KEEP, KEEP_CENTERED, KEEP_ASPECT, KEEP_ASPECT_CENTERED, KEEP_ASPECT_COVERED };

  TextureRect();

  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return _texture; }
  void set_stretch(Stretch s);
  void set_expand(bool on);
  void set_flip(bool h, bool v);
  Color tint;

  // Where the picture lands and which part of it, in the control's space and texture pixels.
  struct Placement {
    Rect2 rect;
    Rect2 source;
  };
  Placement placement() const;

  Vec2 get_minimum_size() const override;

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }

 private:
  std::shared_ptr<Texture> _texture;
  Stretch _stretch = Stretch::SCALE;
  bool _expand = false;
  bool _flip_h = false;
  bool _flip_v = false;
};

}  // namespace zorvat
