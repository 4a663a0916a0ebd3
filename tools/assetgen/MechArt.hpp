#pragma once
#include <string>

#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Scene.hpp"

namespace zorvat::assetgen {

// The mech's pictures: layer sheets with their masks, the 4 x 4 turntable sheets, the victory
// pose and the hero portrait.
class MechArt {
 public:
  // Rows first_row .. first_row + rows - 1 of a part ("legs", "torso" or a layer name);
  // overall rows from 22 on belong to the second sheet.
  static Canvas sheet(const std::string& part, int first_row, int rows, Scene::Mode mode);
  // Turntable: "body" or a layer name, 16 facings row by row in a 4 x 4 grid.
  static Canvas show(const std::string& part, Scene::Mode mode);
  static Canvas victory(Scene::Mode mode);
  static Canvas hero();
};

}  // namespace zorvat::assetgen
