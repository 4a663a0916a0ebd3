#pragma once
#include <optional>

#include "engine/io/Image.hpp"
#include "engine/math/Color.hpp"

namespace zorvat {

// Repaints a sprite sheet on the CPU through a mask laid out like the sheet. The mask's red
// channel weighs the armour, green the visor, blue the glow (scaled by the mask's alpha).
//
// Armour and visor areas move toward their colour by weight x the colour's alpha (alpha 0 keeps
// the sheet's own paint) with the sheet's shading kept: the pixel's lightness runs from black
// through the colour itself at mid-grey up to white. Glow adds its colour, scaled by weight and
// by its alpha, over the result. The sheet's alpha is kept.
class MaskRecolor {
 public:
  struct Paint {
    Color armour{0, 0, 0, 0};
    Color visor{0, 0, 0, 0};
    Color glow{0, 0, 0, 0};
    bool whole_armour = false;  // the whole picture is armour, and no mask is read
  };

  // Nullopt when the sheet is empty, or the mask is needed and differs in size.
  static std::optional<Image> apply(const Image& sheet, const Image* mask, const Paint& paint);

  // The shade-keeping tint of one colour channel: black stays black, mid-grey becomes the
  // tint, white stays white.
  static float tint_channel(float lightness, float tint);
};

}  // namespace zorvat
