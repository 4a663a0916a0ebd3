/*
 * Renders the mech's solids into finished canvases. A method poses the model through
 * MechModel::build, which files solids into a Scene under group numbers, then renders that Scene
 * at one or more facings. The group list picks which solids are painted, while the others can
 * still hide them. Colour and mask pictures use the same poses and geometry, so they line up.
 */
#include "tools/assetgen/MechArt.hpp"

#include <cmath>

#include "tools/assetgen/MechModel.hpp"
#include "tools/assetgen/Palette.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;

// A name other than the three body parts counts as a layer, so an unknown name gives LAYER too.
std::vector<int> shown(const std::string& part) {
  if (part == "legs") return {MechModel::LEGS};
  if (part == "torso") return {MechModel::TORSO};
  if (part == "body") return {MechModel::LEGS, MechModel::TORSO};
  return {MechModel::LAYER};
}

// The rim is drawn in colour mode only; a mask picture passes through unchanged.
void finish(Canvas& cv, Scene::Mode mode) {
  if (mode == Scene::COLOUR) cv.outline_under(pal::RIM.with_alpha(0.85f), 1);
}
}  // namespace

Canvas MechArt::sheet(const std::string& part, int first_row, int rows, Scene::Mode mode) {
  const int F = MechModel::FRAME;
  Canvas cv(F * 16, F * rows);
  std::vector<int> show = shown(part);
  for (int r = 0; r < rows; ++r) {
    int overall = first_row + r;
    // Legs rows from 22 on take the torso pose, so crouch and kneel lower both halves alike:
    // overall row 32 has kneel 1 in both.
    MechModel::Pose pose =
        (part == "legs" && overall < 22) ? MechModel::legs_pose(overall) : MechModel::torso_pose(overall);
    Scene s;
    MechModel::build(s, part, pose);
    for (int c = 0; c < 16; ++c) {
      // Keeps a long weapon or antenna from spilling into the neighbouring frame.
      cv.set_clip(c * F, r * F, F, F);
      Vec2 origin{static_cast<float>(c * F) + F * 0.5f, static_cast<float>(r * F) + F * 0.5f + MechModel::GROUND_DROP};
      // Sixteen facings make a full turn, 22.5 degrees apart; column 4 is a quarter turn.
      s.render(cv, origin, 1.0f, static_cast<float>(c) * 2.0f * PI / 16.0f, mode, &show);
    }
  }
  cv.reset_clip();
  finish(cv, mode);
  return cv;
}

Canvas MechArt::show(const std::string& part, Scene::Mode mode) {
  const int F = 256;
  const float k = 1.9f;
  Canvas cv(F * 4, F * 4);
  std::vector<int> vis = shown(part);
  Scene s;
  if (part == "body") {
    MechModel::build(s, "legs", MechModel::Pose{});
    MechModel::build(s, "torso", MechModel::Pose{});
  } else {
    // For a layer the legs join the scene as occluders; build() adds the torso itself.
    MechModel::build(s, "legs", MechModel::Pose{});
    MechModel::build(s, part, MechModel::Pose{});
  }
  for (int f = 0; f < 16; ++f) {
    int c = f % 4, r = f / 4;
    cv.set_clip(c * F, r * F, F, F);
    Vec2 origin{static_cast<float>(c * F) + F * 0.5f, static_cast<float>(r * F) + F * 0.5f + 45.0f * k};
    s.render(cv, origin, k, static_cast<float>(f) * 2.0f * PI / 16.0f, mode, &vis);
  }
  cv.reset_clip();
  finish(cv, mode);
  return cv;
}

Canvas MechArt::victory(Scene::Mode mode) {
  Canvas cv(640, 760);
  Scene s;
  MechModel::Pose p;
  p.arm_pitch = -2.2f;  // fist raised
  p.arm_yaw = 0.1f;
  p.gun_pitch = 0.35f;
  p.lean = -0.08f;
  MechModel::build(s, "legs", p);
  MechModel::build(s, "torso", p);
  std::vector<int> vis = {MechModel::LEGS, MechModel::TORSO};
  s.render(cv, {330, 640}, 6.2f, 2.2f, mode, &vis);
  finish(cv, mode);
  return cv;
}

Canvas MechArt::hero() {
  Canvas cv(600, 760);
  // A soft cyan halo and a floor glow behind the standing mech.
  // The mech, its floor and its ring all keep inside the picture: a poster shows it whole, antenna
  // tip to front foot.
  cv.circle({300, 380}, 290, Paint::radial({300, 380}, 290, {{0, pal::CYAN.with_alpha(0.28f)}, {1, pal::CYAN.with_alpha(0)}}));
  cv.ellipse({300, 652}, 216, 49, pal::RIM.with_alpha(0.55f));
  cv.stroke(Canvas::circle_contour({300, 652}, 250, 70), 4, pal::CYAN.with_alpha(0.5f), true);
  Scene s;
  MechModel::Pose p;
  p.twist = -0.2f;
  MechModel::build(s, "legs", p);
  MechModel::build(s, "torso", p);
  MechModel::build(s, "p_an_whip", p);
  // LAYER is listed so that the antenna shows with the body.
  std::vector<int> vis = {MechModel::LEGS, MechModel::TORSO, MechModel::LAYER};
  s.render(cv, {300, 644}, 6.0f, 1.1f, Scene::COLOUR, &vis);
  return cv;
}

}  // namespace zorvat::assetgen
