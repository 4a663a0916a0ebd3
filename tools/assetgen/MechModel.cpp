/*
 * Builds the mech from simple solids, with x ahead, y to the right and z up from the ground.
 * legs_pose() and torso_pose() turn a sheet row into a Pose, and build() turns a Pose into solids
 * in a Scene. torso() is the hub: its transform carries both arms, and it hands out the hand, head
 * and back frames on which weapons, pods, shoulder plates and antennas are placed. Layers
 * therefore follow the body, but need torso() to run first with the same pose.
 */
#include "tools/assetgen/MechModel.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Palette.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
const Color PLATE = Color::rgba8(0xB4, 0xCB, 0xD6);
const Color PLATE_DARK = Color::rgba8(0x7E, 0x96, 0xA3);
const Color FRAME_C = Color::rgba8(0x2A, 0x36, 0x40);
const Color JOINT = Color::rgba8(0x46, 0x55, 0x60);
const Color GUN = Color::rgba8(0x33, 0x3F, 0x48);
const Color VENT_COLD = Color::rgba8(0x5C, 0x2E, 0x26);

Scene::Look plain(Color c) { return {c, Scene::PLAIN, false}; }
Scene::Look armour(Color c) { return {c, Scene::ARMOUR, false}; }
Scene::Look light(Color c) { return {c, Scene::PLAIN, true}; }

// Standing is 40 and a full kneel 18; crouch 0.3 gives 37. leg(), legs() and torso() share it, so
// the two halves stay joined when the hips drop.
float hip_height(const MechModel::Pose& p) { return 40.0f - 10.0f * p.crouch - 22.0f * p.kneel; }

void leg(Scene& s, float side, float fwd, float lift, const MechModel::Pose& p) {
  float hip = hip_height(p);
  float y = side * 15.0f;
  // Knee bends forward more when crouched or kneeling.
  float knee_fwd = fwd * 0.5f + 7.0f + 6.0f * p.crouch + 10.0f * p.kneel;
  // The floor of 6 acts when crouch and kneel stack up: both at 1 give a hip height of 8, and half
  // of that would put the knee at 4.
  float knee_z = std::max(6.0f, hip * 0.5f + lift * 0.6f);
  float foot_x = fwd - 2.0f * p.kneel;
  float foot_z = 4.0f + lift;
  // The switch is sudden, not blended: in the down rows kneel is 3/7 at row 28 and 4/7 at row 29,
  // so the right leg drops in row 29, its foot about 9 behind the hip.
  if (p.kneel > 0.5f && side > 0) {  // the right knee goes to the ground
    knee_z = 5.0f;
    foot_x = -16.0f * p.kneel;
    foot_z = 4.0f;
  }
  V3 hipp{0, y, hip}, knee{knee_fwd, y * 1.08f, knee_z}, ankle{foot_x, y * 1.12f, foot_z + 3.0f};
  // cyl() takes a centre and half the axis, so a limb from a to b passes the midpoint and half the
  // difference.
  auto limb = [&](V3 a, V3 b, float r, Scene::Look look) {
    V3 c = (a + b) * 0.5f, ax = (b - a) * 0.5f;
    s.cyl(c, ax, r, r * 0.85f, 6, look);
  };
  limb(hipp, knee, 6.0f, plain(JOINT));
  // Thigh plate on the outside of the upper leg.
  V3 tc = (hipp + knee) * 0.5f + V3{1.5f, side * 5.0f, 0};
  s.push();
  s.move(tc);
  V3 d = knee - hipp;
  s.turn_y(std::atan2(d.x, -d.z));
  s.box({0, 0, 0}, {5.5f, 2.0f, 9.0f}, armour(PLATE_DARK));
  s.pop();
  limb(knee, ankle, 5.0f, plain(FRAME_C));
  s.cyl(knee, {0, 5.0f, 0}, 5.5f, 5.5f, 8, plain(JOINT));
  // Shin guard and foot.
  V3 sc = (knee + ankle) * 0.5f + V3{3.0f, 0, 0};
  s.push();
  s.move(sc);
  V3 sd = ankle - knee;
  s.turn_y(std::atan2(sd.x, -sd.z));
  s.box({0, 0, 0}, {2.5f, 5.0f, 10.0f}, armour(PLATE));
  s.pop();
  s.wedge({foot_x + 3.0f, y * 1.12f, foot_z}, {13.0f, 7.0f, 4.0f}, 0.45f, armour(PLATE_DARK));
  s.box({foot_x + 15.5f, y * 1.12f, foot_z - 1.5f}, {1.0f, 5.0f, 1.2f}, light(pal::CYAN));
}

void legs(Scene& s, const MechModel::Pose& p) {
  float hip = hip_height(p);
  float sw = std::sin(p.stride), cw = std::cos(p.stride);
  float f_left = 13.0f * p.step * sw - 14.0f * p.dash, f_right = -13.0f * p.step * sw - 10.0f * p.dash;
  // A foot lifts only while it swings forward, when the cosine, the slope of its sine, is
  // positive. At stride 0 the left foot is in mid-swing and 7 up; a quarter cycle later it is 13
  // ahead and back on the ground.
  float l_left = p.step * std::max(0.0f, cw) * 7.0f, l_right = p.step * std::max(0.0f, -cw) * 7.0f;
  leg(s, -1.0f, f_left, l_left, p);
  leg(s, 1.0f, f_right, l_right, p);
  s.box({-1, 0, hip + 1}, {10, 12, 6}, plain(FRAME_C));
  s.box({4, 0, hip + 2}, {5, 8, 5}, armour(PLATE_DARK));
}

void gun_arm(Scene& s, const MechModel::Pose& p) {
  s.push();
  s.move({0, 27, 70});
  // Turning comes before the recoil shift, so the gun slides back along its own barrel even when
  // pitched.
  s.turn_y(p.gun_pitch);
  s.move({-p.gun_back, 0, 0});
  s.cyl({0, 0, 0}, {0, 4, 0}, 7, 7, 8, plain(JOINT));
  s.box({12, -1, 0}, {17, 6, 6}, plain(GUN));
  s.box({8, -1, 6.5f}, {13, 6.5f, 1.8f}, armour(PLATE));
  s.box({-8, -1, 0}, {6, 7, 7}, armour(PLATE_DARK));
  // The muzzle ends at x 35 + 6.5 = 41.5, y 27 - 1 = 26 and z 70 + 1.6 = 71.6, the spot where
  // shots start; changes here must keep to it.
  s.cyl({35, -1, 1.6f}, {6.5f, 0, 0}, 3.2f, 2.8f, 8, plain(pal::STEEL_LIGHT));
  s.box({20, -1, -6.5f}, {5, 3, 2}, plain(FRAME_C));
  s.box({41.5f, -1, 1.8f}, {0.8f, 2.6f, 2.6f}, light(pal::CYAN));
  s.box({14, 5.2f, 0}, {9, 0.6f, 1.0f}, light(pal::CYAN));
  s.pop();
}

// The left arm; `hand` gets the frame of the hand for weapons.
M34 left_arm(Scene& s, const MechModel::Pose& p) {
  s.push();
  s.move({0, -27, 68});
  s.turn_z(p.arm_yaw);
  s.turn_y(p.arm_pitch);
  s.cyl({0, 0, 0}, {0, 4, 0}, 7, 7, 8, plain(JOINT));
  s.cyl({3, -2, -8}, {3, 0, -7}, 5, 4.5f, 6, plain(FRAME_C));
  s.cyl({12, -3, -18}, {7, 0, -3}, 4.5f, 5.5f, 6, plain(FRAME_C));
  s.box({12, -3, -16}, {7, 4.8f, 2}, armour(PLATE));
  s.move({21, -3, -21});
  // Taken before pop() restores the caller's transform, so the frame still holds the arm's yaw and
  // pitch, and a weapon's origin is the centre of the hand.
  M34 hand = s.m;
  s.box({0, 0, 0}, {4.5f, 4.5f, 4.5f}, plain(JOINT));
  if (p.nade) s.blob({3, 0, 5}, {4.5f, 4.5f, 4.5f}, light(pal::AMBER));
  if (p.beacon) {
    s.cyl({1, 0, 9}, {0, 0, 5}, 1.5f, 1.5f, 6, plain(pal::STEEL_LIGHT));
    s.blob({1, 0, 16}, {3.5f, 3.5f, 3.5f}, light(pal::AMBER.lightened(0.3f)));
  }
  s.pop();
  return hand;
}

void torso(Scene& s, const MechModel::Pose& p, M34* hand, M34* head, M34* back) {
  float hip = hip_height(p);
  s.push();
  s.move({0, 0, hip});
  s.turn_z(p.twist);
  s.turn_y(p.lean);
  s.turn_x(p.roll);
  // The shift comes after the turns, so twist, lean and roll pivot at the hip. With crouch 0.3 the
  // hip is at 37, and without any turn a box at z 65 ends up at 62.
  s.move({0, 0, -40});  // model the upper body at its standing height
  s.box({-2, 0, 57}, {14, 18, 11}, plain(FRAME_C));
  s.wedge({5, 0, 60}, {9, 19, 12}, 0.35f, armour(PLATE));
  s.box({14.2f, 0, 55}, {0.6f, 12, 1.0f}, light(pal::CYAN));
  s.box({-14, 0, 64}, {6, 14, 10}, plain(pal::STEEL_DARK));
  Color vent = VENT_COLD.lerp(pal::PINK.lightened(0.3f), p.glow);
  Scene::Look vl{vent, Scene::GLOW, p.glow > 0.0f};
  s.box({-20.5f, -6.5f, 65}, {0.8f, 3.5f, 7}, vl);
  s.box({-20.5f, 6.5f, 65}, {0.8f, 3.5f, 7}, vl);
  s.box({-10, 0, 74.8f}, {4, 10, 0.8f}, vl);
  // Head with the visor slit.
  s.box({6, 0, 75}, {8, 10, 6}, armour(PLATE));
  s.box({-1, 0, 79.5f}, {6, 8, 2}, armour(PLATE_DARK));
  s.box({14.3f, 0, 76}, {0.9f, 7.5f, 2.0f}, {pal::CYAN.lightened(0.35f), Scene::VISOR, true});
  if (head) {
    // The head frame sits on top of the head. The move is undone at once, because the arms and the
    // back frame need the torso frame unshifted.
    s.move({2, 0, 81});
    *head = s.m;
    s.move({-2, 0, -81});
  }
  if (back) {
    *back = s.m;
  }
  gun_arm(s, p);
  s.wedge({-1, -26, 75}, {10, 8, 5}, 0.3f, armour(PLATE));
  M34 h = left_arm(s, p);
  if (hand) *hand = h;
  if (p.shield) {
    s.blob({8, 0, 62}, {3, 22, 20}, {pal::CYAN.lightened(0.4f).with_alpha(0.55f), Scene::PLAIN, true});
  }
  s.pop();
}

void weapon(Scene& s, const std::string& id, const M34& hand) {
  // The transform is replaced, not pushed, as hand is already a complete frame; it must be put
  // back before returning. An unknown id adds nothing.
  M34 saved = s.m;
  s.m = hand;
  if (id == "fist") {
    s.box({4, 0, 0}, {8, 7.5f, 7.5f}, plain(pal::STEEL));
    s.box({4, 0, 7.6f}, {7, 6.5f, 0.8f}, plain(pal::STEEL_LIGHT));
    for (int k = 0; k < 4; ++k) s.box({12.5f, -5.0f + 3.4f * k, 1}, {1.2f, 1.3f, 4.5f}, light(pal::CYAN));
  } else if (id == "saber") {
    s.cyl({0, 0, 3}, {0, 0, 5}, 2.2f, 2.2f, 6, plain(Color::hex("#5A6670")));
    s.box({0, 0, 8}, {3.5f, 5.5f, 1}, plain(pal::CYAN.darkened(0.2f)));
    s.push();
    s.move({0, 0, 9});
    s.turn_y(0.9f);
    s.box({0, 0, 24}, {1.8f, 2.4f, 24}, light(pal::CYAN.lightened(0.2f).with_alpha(0.45f)));
    s.box({0, 0, 24}, {0.8f, 1.0f, 23}, light(Color{0.9f, 1.0f, 1.0f, 1}));
    s.pop();
  } else if (id == "baton") {
    s.push();
    s.turn_y(0.7f);
    s.cyl({0, 0, 14}, {0, 0, 17}, 1.8f, 1.8f, 6, plain(pal::STEEL_DARK));
    s.box({0, 2.0f, 14}, {0.4f, 0.4f, 14}, light(pal::AMBER.with_alpha(0.6f)));
    s.blob({0, 0, 32}, {3.6f, 3.6f, 3.6f}, light(pal::AMBER.lightened(0.4f)));
    s.pop();
  } else if (id == "hammer") {
    s.push();
    s.turn_y(0.6f);
    s.cyl({0, 0, 12}, {0, 0, 18}, 1.8f, 1.8f, 6, plain(Color::hex("#7A5E40")));
    s.box({0, 0, 31}, {7, 11, 6}, plain(pal::STEEL));
    s.box({0, 0, 37.2f}, {6, 9, 0.6f}, light(pal::AMBER));
    s.pop();
  }
  s.m = saved;
}

void missile_pod(Scene& s, const std::string& id, const M34& back) {
  M34 saved = s.m;
  s.m = back;
  Color mouth = Color::hex("#FF6A3D");
  if (id == "swarm") {
    s.box({-8, -20, 86}, {9, 9, 7}, plain(pal::STEEL_DARK));
    // Nine mouths centred on the pod: y runs -25.5, -20, -14.5 and z 81.5, 86, 90.5. At x 1.2 they
    // stand just proud of its front at 1.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s.box({1.2f, -25.5f + 5.5f * i, 81.5f + 4.5f * j}, {0.6f, 1.5f, 1.3f}, light(mouth));
  } else if (id == "buster") {
    s.cyl({-4, -21, 87}, {13, 0, 1}, 5.5f, 5.5f, 8, plain(pal::STEEL_DARK));
    s.cyl({11, -21, 88}, {3, 0, 0.2f}, 5.5f, 1.0f, 8, plain(Color::hex("#FF6A3D")));
    s.box({-14, -21, 93}, {3, 1, 3}, plain(FRAME_C));
  } else {
    // Any other id lands here, so an unknown pod name still gets a box with four mouths.
    s.box({-8, -20, 86}, {9, 8.5f, 7.5f}, plain(pal::STEEL_DARK));
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) s.box({1.2f, -24.0f + 8.0f * static_cast<float>(i), 82.5f + 7.0f * static_cast<float>(j)}, {0.6f, 2.5f, 2.4f}, light(mouth));
  }
  s.m = saved;
}

void shoulders(Scene& s, const std::string& id, const M34& back) {
  M34 saved = s.m;
  s.m = back;
  // One pass per shoulder; the terms with side mirror offsets and tilt.
  for (float side : {-1.0f, 1.0f}) {
    float y = side * 29.0f;
    if (id == "sh_heavy") {
      s.box({0, y, 78}, {13, 9, 6}, armour(pal::AMBER));
      s.box({0, y + side * 8, 70}, {12, 2, 8}, armour(pal::AMBER.darkened(0.15f)));
    } else if (id == "sh_blade") {
      s.push();
      s.move({-2, y, 80});
      s.turn_x(side * -0.6f);
      s.wedge({0, 0, 8}, {10, 1.5f, 9}, 0.7f, armour(pal::AMBER));
      s.pop();
      s.box({0, y, 76}, {9, 7, 3}, armour(pal::AMBER.darkened(0.2f)));
    } else if (id == "sh_titan") {
      s.box({0, y, 79}, {12, 10, 5}, armour(Color::hex("#525A66")));
      s.box({0, y + side * 9, 70}, {11, 2, 9}, armour(Color::hex("#525A66")));
      s.blob({9, y, 84}, {2, 2, 2}, light(Color::hex("#FF3344")));
    }
  }
  s.m = saved;
}

void antenna(Scene& s, const std::string& id, const M34& head) {
  M34 saved = s.m;
  s.m = head;
  Color mast = pal::AMBER;
  if (id == "an_whip") {
    // The mast starts 1 below the head frame so that no gap shows, and ends at 21, inside the tip
    // light around 22.
    s.cyl({-6, 6, 10}, {0, 0, 11}, 1.2f, 0.6f, 5, plain(mast));
    s.blob({-6, 6, 22}, {1.8f, 1.8f, 1.8f}, light(pal::CYAN.lightened(0.3f)));
  } else if (id == "an_dish") {
    s.cyl({-6, 5, 4}, {0, 0, 4}, 1.4f, 1.4f, 5, plain(mast));
    s.push();
    s.move({-6, 5, 10});
    s.turn_y(-0.6f);
    s.cyl({0, 0, 0}, {0, 0, 1.2f}, 3, 7.5f, 10, plain(pal::STEEL_LIGHT));
    s.pop();
  } else if (id == "an_twin") {
    for (float y : {-6.0f, 6.0f}) {
      s.cyl({-6, y, 7}, {0, 0, 8}, 1.0f, 0.6f, 5, plain(mast));
      s.blob({-6, y, 15.5f}, {1.6f, 1.6f, 1.6f}, light(pal::CYAN.lightened(0.3f)));
    }
  }
  s.m = saved;
}
}  // namespace

MechModel::Pose MechModel::legs_pose(int row) {
  Pose p;
  if (row <= 7) {
    // Divides by 8, not 7: row 8 would equal row 0, so the eight frames loop without a repeated
    // pose.
    p.stride = 2.0f * PI * static_cast<float>(row) / 8.0f;
    p.step = 1.0f;
  } else {
    p.dash = 0.6f + 0.2f * static_cast<float>(row - 8);
    p.crouch = 0.3f;
  }
  return p;
}

MechModel::Pose MechModel::torso_pose(int row) {
  Pose p;
  // Runs from 0 at the first row of a range to 1 at the last; a range of one row counts as
  // finished instead of dividing by zero.
  auto t = [](int r, int first, int last) {
    return last == first ? 1.0f : static_cast<float>(r - first) / static_cast<float>(last - first);
  };
  if (row == 1 || row == 2) {
    p.gun_back = row == 1 ? 7.0f : 3.0f;
    p.lean = row == 1 ? -0.08f : -0.04f;
    p.gun_pitch = row == 1 ? -0.12f : -0.05f;
  } else if (row >= 3 && row <= 7) {
    float k = t(row, 3, 7);  // wind back, then throw forward
    p.arm_yaw = 0.6f - 1.2f * k;
    p.arm_pitch = -1.6f + 1.9f * k;
    p.twist = 0.35f - 0.6f * k;
    // The grenade is last seen at k 0.5; rows 6 and 7 show the empty follow-through.
    p.nade = row <= 5;
  } else if (row >= 8 && row <= 12) {
    float k = t(row, 8, 12);  // a sweep from the right across to the left
    p.arm_yaw = 1.3f - 2.4f * k;
    p.arm_pitch = -0.9f + 0.4f * k;
    p.twist = 0.5f - 1.0f * k;
    p.lean = 0.1f;
  } else if (row == 13 || row == 14) {
    p.lean = row == 13 ? -0.28f : -0.15f;
    p.roll = row == 13 ? 0.12f : 0.06f;
    p.gun_pitch = -0.25f;
  } else if (row >= 15 && row <= 18) {
    float k = t(row, 15, 18);
    p.shield = row <= 16;
    p.lean = 0.18f * (1.0f - k) + 0.05f;
    p.crouch = 0.4f * (1.0f - k);
    p.arm_yaw = -0.3f;
    p.arm_pitch = -0.6f;
  } else if (row >= 19 && row <= 21) {
    p.lean = 0.3f;
    p.crouch = 0.3f;
    p.arm_pitch = 0.6f;
    p.gun_pitch = 0.2f;
  } else if (row >= 22 && row <= 24) {
    p.glow = 0.6f + 0.2f * static_cast<float>(row - 22);
    p.lean = -0.12f;
    p.arm_yaw = -0.6f;
    p.arm_pitch = -0.3f;
    p.gun_pitch = -0.2f;
    p.crouch = 0.15f;
  } else if (row >= 25 && row <= 32) {
    float k = t(row, 25, 32);
    p.kneel = k;
    p.lean = 0.75f * k;
    p.roll = 0.2f * k;
    p.arm_pitch = 1.1f * k;
    p.gun_pitch = 0.8f * k;
  } else if (row == 33 || row == 34) {
    p.beacon = true;
    p.arm_pitch = row == 33 ? -1.9f : -2.3f;
    p.arm_yaw = 0.2f;
    p.lean = -0.08f;
  }
  return p;
}

void MechModel::build(Scene& s, const std::string& part, const Pose& pose) {
  if (part == "legs") {
    s.group = LEGS;
    legs(s, pose);
    return;
  }
  // The group must be set before solids are added. The torso is built for a layer as well, since
  // it supplies the frames and hides what lies behind it.
  s.group = TORSO;
  M34 hand, head, back;
  torso(s, pose, &hand, &head, &back);
  if (part == "torso") return;
  s.group = LAYER;
  // Only the first two characters are cut: w_saber becomes saber, but p_sh_heavy becomes sh_heavy,
  // the id shoulders() compares with. A name with no known prefix leaves the torso alone.
  if (part.rfind("w_", 0) == 0) weapon(s, part.substr(2), hand);
  else if (part.rfind("m_", 0) == 0) missile_pod(s, part.substr(2), back);
  else if (part.rfind("p_sh", 0) == 0) shoulders(s, part.substr(2), back);
  else if (part.rfind("p_an", 0) == 0) antenna(s, part.substr(2), head);
  s.group = TORSO;
}

}  // namespace zorvat::assetgen
