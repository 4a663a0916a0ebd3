#pragma once
#include "tools/assetgen/Canvas.hpp"

namespace zorvat::assetgen {

// Effect strips (horizontal rows of equal frames) and the soft glow.
class FxArt {
 public:
  static Canvas explosion();  // 5 frames of 96 px
  static Canvas spark();      // 3 frames of 32 px
  static Canvas muzzle();     // 3 frames of 32 px, pointing along +x, light so a tint shows
  static Canvas glow();       // 32 px, white fading out
};

}  // namespace zorvat::assetgen
