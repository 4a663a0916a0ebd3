#pragma once
#include <string>

#include "tools/assetgen/Canvas.hpp"

namespace zorvat::assetgen {

// Ground tiles (16 x 4 tiles of 96 px; the plain ones are in the renderer's calm lists, the
// 2 x 2 blocks at columns 8 and 10 of row 2 are floor features) and the 4-frame decals.
// The art is dark on purpose: the map multiplies it by up to 3.6 for daylight.
class TerrainArt {
 public:
  static constexpr int TILE = 96;
  static Canvas tiles(bool metal);
  static Canvas decal(const std::string& kind);  // "rubble", "scorch" or "growth"
};

}  // namespace zorvat::assetgen
