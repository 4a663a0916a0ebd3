#pragma once
#include <string>

#include "tools/assetgen/Scene.hpp"

namespace zorvat::assetgen {

// The player's mech as solids, in frame pixels of its sheets (the game draws them at 0.95).
// The ground point sits GROUND_DROP below the frame centre; the gun barrel ends 41 px ahead,
// 26 px to the right and 72 px up, where the shots leave the picture.
//
// Mask pictures: red marks armour plates, green the visor, blue the overclock glow vents; alpha
// is the coverage of the sheet.
class MechModel {
 public:
  static constexpr int FRAME = 192;
  static constexpr float GROUND_DROP = 12.6f;
  enum Group { TORSO = 0, LEGS = 1, LAYER = 2 };

  struct Pose {
    float stride = 0;     // walk phase, radians
    float step = 0;       // stride length factor (0 standing)
    float crouch = 0;     // 0..1 knees bent, hips lowered
    float kneel = 0;      // 0..1 going down to the knees (down rows)
    float lean = 0;       // torso pitch forward, rad
    float roll = 0;       // torso roll, rad
    float twist = 0;      // torso yaw, rad
    float gun_back = 0;   // recoil, px
    float gun_pitch = 0;  // gun arm raised (negative) or lowered
    float arm_yaw = 0;    // left arm swing about the shoulder, rad
    float arm_pitch = 0;  // left arm raised (negative) or lowered
    float glow = 0;       // overclock vents
    float dash = 0;       // legs swept back
    bool beacon = false;  // call-in light in the left hand
    bool nade = false;    // grenade in the left hand
    bool shield = false;  // shield break flare
  };

  static Pose torso_pose(int row);  // overall rows 0-34
  static Pose legs_pose(int row);   // first legs sheet rows 0-10

  // Adds the part ("legs", "torso" or a layer name) and, for layers, the torso as an occluder.
  static void build(Scene& s, const std::string& part, const Pose& pose);
};

}  // namespace zorvat::assetgen
