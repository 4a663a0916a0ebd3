#pragma once
#include "tools/assetgen/Canvas.hpp"

namespace zorvat::assetgen {

// Backdrops, the title word, the city map and the dropship.
class ScreenArt {
 public:
  static Canvas title_bg();                      // 1920 x 1080
  static Canvas blurred(const Canvas& full);     // half size, softened
  static Canvas title_word();                    // 1240 x 196
  static Canvas city_map();                      // 1536 x 864, districts under the mission spots
  static Canvas bay();                           // 1920 x 1080 hangar bay
  // 560 x 440, seen from above flying down and to the right; the engines and navigation
  // lights sit on the points the flight code uses (picture pixels from the centre).
  static Canvas dropship();
};

}  // namespace zorvat::assetgen
