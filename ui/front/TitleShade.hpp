#pragma once
#include "core/Palette.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

// A dark shade laid over the title art from the left edge, fading out at `reach` of the width,
// so the text column on the left reads against the picture. It lets the pointer through.
class TitleShade : public Control {
 public:
  TitleShade();

  Color color = Palette::BG;
  float strength = 0.92f;  // opacity at the left edge
  float reach = 0.62f;     // share of the width where it has faded out

 protected:
  void draw(Canvas& canvas) override;
  void on_resized() override { queue_redraw(); }
};

}  // namespace zorvat
