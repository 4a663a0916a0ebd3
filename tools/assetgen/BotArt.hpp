#pragma once
#include <string>

#include "tools/assetgen/Canvas.hpp"

namespace zorvat::assetgen {

// Enemy sheets: 16 facings across, walk (or rotor, or roll) frames down, each kind built from
// solids in world pixels and drawn at the inverse of the scale the game shows it at, so the
// body fills the kind's collision radius. Hacked machines are gunmetal with red lights; the
// queen is an acid-green creature.
class BotArt {
 public:
  static Canvas sheet(const std::string& stem);
  static Canvas hive();  // 4 frames of 128 px
};

}  // namespace zorvat::assetgen
