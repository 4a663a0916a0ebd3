#pragma once
#include <memory>

#include "engine/math/Rect2.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Texture;

// A picture that covers its whole rectangle keeping its proportions. The horizontal overflow is
// cut equally from both sides; of the vertical overflow the share focus_y goes at the top, so
// the default keeps the top of the picture. It lets the pointer through. After changing a
// field, queue_redraw().
class CoverArt : public Control {
 public:
  CoverArt();

  std::shared_ptr<Texture> texture;
  bool flip_h = false;
  float focus_y = 0.05f;

  // Where the whole picture lands in the control's space; empty without a picture.
  Rect2 art_rect() const;

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace zorvat
