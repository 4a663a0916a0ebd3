/*
 * Draws sprite sheets of walking, rolling and flying machines by posing simple solids in a 3D
 * scene and rendering that scene into canvas cells. A table ties each sheet name to a builder
 * function, a scale and a ground offset. For each row the sheet function builds one scene at that
 * row's walk phase, then renders it once per column at a new facing, clipped to its cell. Builders
 * hold no state: a pose depends on the phase passed in alone. The rim is added last, once all the
 * cells are drawn. The hive sheet skips the table and scatters its pods with a seeded generator.
 */
#include "tools/assetgen/BotArt.hpp"

#include <cmath>
#include <functional>

#include "engine/math/Rng.hpp"
#include "tools/assetgen/ArtCatalog.hpp"
#include "tools/assetgen/Palette.hpp"
#include "tools/assetgen/Scene.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;
const Color HULL = Color::rgba8(0x3C, 0x44, 0x4C);
const Color HULL_DARK = Color::rgba8(0x22, 0x28, 0x2E);
const Color HULL_LIGHT = Color::rgba8(0x5E, 0x68, 0x72);
const Color PLATE = Color::rgba8(0x7A, 0x84, 0x8E);
const Color HAZARD = pal::AMBER.darkened(0.1f);

Scene::Look plain(Color c) { return {c, Scene::PLAIN, false}; }
Scene::Look lit(Color c) { return {c, Scene::PLAIN, true}; }
const Scene::Look EYE = lit(pal::RED.lightened(0.15f));

// The cylinder call takes a centre and a half-length axis, so the two end points are converted
// here. Ends at heights 0 and 10 give centre 5 and half axis 5. The second radius is 0.8 of the
// first, which tapers the limb.
void limb(Scene& s, V3 a, V3 b, float r, Scene::Look look, int sides = 6) {
  s.cyl((a + b) * 0.5f, (b - a) * 0.5f, r, r * 0.8f, sides, look);
}

// A spider leg from the hip out to a foot, lifted by `lift`.
void spider_leg(Scene& s, V3 hip, float ang, float reach, float knee_h, float lift, float r, Color col) {
  V3 d{std::cos(ang), std::sin(ang), 0};
  // The knee rises by the full lift and the foot by half of it, so a raised leg folds more instead
  // of moving as one stiff piece.
  V3 knee = hip + d * (reach * 0.5f) + V3{0, 0, knee_h + lift};
  // Subtracting hip.z cancels the hip's own height, so a foot at rest lands at height 1 whatever
  // hip the caller passes. With hip.z 7 and lift 0 that is 7 - 7 + 1.
  V3 foot = hip + d * reach + V3{0, 0, -hip.z + 1.0f + lift * 0.5f};
  limb(s, hip, knee, r, plain(col));
  limb(s, knee, foot, r * 0.8f, plain(HULL_DARK));
}

// Two-legged walker legs, phase w.
void biped(Scene& s, float hip_z, float width, float stride, float w, float r, Color col) {
  for (float side : {-1.0f, 1.0f}) {
    // The two legs run half a cycle apart, so one swings while the other stands.
    float ph = side < 0 ? w : w + PI;
    // The lift is above zero just while the cosine is positive, which is when the sine is growing
    // and the foot travels forward. In the other half the foot slides back at ground height. With
    // stride 6, phase 0 gives fwd 0 and lift 2.4, and phase PI/2 gives fwd 6 and lift 0.
    float fwd = std::sin(ph) * stride, lift = std::max(0.0f, std::cos(ph)) * stride * 0.4f;
    V3 hip{0, side * width, hip_z};
    // The extra r * 1.2 keeps the knee ahead of the line from hip to foot, so the leg bends
    // forward even when fwd is 0.
    V3 knee{fwd * 0.5f + r * 1.2f, side * width * 1.1f, hip_z * 0.5f + lift};
    V3 foot{fwd, side * width * 1.15f, 2.0f + lift};
    limb(s, hip, knee, r, plain(col));
    limb(s, knee, foot, r * 0.85f, plain(HULL_DARK));
    s.wedge(foot + V3{r * 0.8f, 0, 0}, {r * 2.0f, r * 1.2f, 2.0f}, 0.4f, plain(HULL));
  }
}

using Builder = std::function<void(Scene&, float)>;  // walk phase in radians

void crawler(Scene& s, float w) {
  for (int i = 0; i < 6; ++i) {
    float side = i < 3 ? -1.0f : 1.0f;
    int k = i % 3;
    float ang = side * (0.75f + 0.8f * static_cast<float>(k));
    // Legs 0, 2 and 4 share one phase and 1, 3 and 5 the other. As legs 0 to 2 are on one side and
    // 3 to 5 on the other, each group has two legs on one side and the middle leg of the other, a
    // tripod gait.
    float ph = w + static_cast<float>(i % 2) * PI;
    spider_leg(s, {0, side * 3.0f, 7}, ang + 0.25f * std::sin(ph), 17.0f, 6.0f, std::max(0.0f, std::cos(ph)) * 3.0f,
               1.6f, HULL_LIGHT);
  }
  s.blob({0, 0, 8}, {10, 9, 5}, plain(HULL));
  s.blob({-2, 0, 11}, {6, 6, 3}, plain(HULL_DARK));
  s.blob({8, 0, 8}, {3, 3, 2.5f}, EYE);
  s.box({-8, 0, 10}, {1.5f, 5, 0.5f}, lit(pal::RED.with_alpha(0.8f)));
}

void gunner(Scene& s, float w) {
  biped(s, 14, 5.5f, 6.0f, w, 2.4f, HULL_LIGHT);
  s.box({0, 0, 18}, {8, 9, 6}, plain(HULL));
  s.wedge({3, 0, 25}, {6, 7, 3}, 0.5f, plain(HULL_LIGHT));
  for (float y : {-3.5f, 3.5f}) {
    s.cyl({12, y, 20}, {7, 0, 0}, 2.0f, 1.8f, 6, plain(HULL_DARK));
    s.box({19.5f, y, 20}, {0.6f, 1.6f, 1.6f}, lit(pal::ACID.lerp(pal::RED, 0.6f)));
  }
  s.box({8.8f, 0, 25}, {0.5f, 4, 1}, EYE);
  s.box({-8, 0, 19}, {1, 6, 3}, plain(HAZARD));
}

void pouncer(Scene& s, float w) {
  // Big folded hind legs, thin forelegs, a wedge head.
  for (float side : {-1.0f, 1.0f}) {
    // The hind legs are half a cycle apart, and the foreleg below adds another PI. Each foreleg
    // therefore moves with the hind leg on the opposite side, as in a trot.
    float ph = w + (side < 0 ? 0 : PI);
    float lift = std::max(0.0f, std::cos(ph)) * 3.0f;
    V3 hip{-7, side * 6, 13};
    V3 knee{-1 + std::sin(ph) * 3, side * 10, 15 + lift};
    V3 foot{-12 + std::sin(ph) * 4, side * 10, 1 + lift * 0.5f};
    limb(s, hip, knee, 3.2f, plain(HULL_LIGHT));
    limb(s, knee, foot, 2.2f, plain(HULL_DARK));
    V3 sh{8, side * 5, 12};
    // The lift uses -cos(ph), which equals cos(ph + PI), so it stays in step with the foreleg's
    // own swing. Change one and the other must follow.
    V3 ff{14 + std::sin(ph + PI) * 4, side * 7, 1 + std::max(0.0f, -std::cos(ph)) * 3};
    limb(s, sh, ff, 1.8f, plain(HULL_DARK));
  }
  s.blob({-1, 0, 13}, {11, 7, 6}, plain(HULL));
  s.wedge({11, 0, 15}, {6, 5, 3.5f}, 0.6f, plain(HULL_LIGHT));
  s.box({14.5f, 0, 16}, {1.5f, 3.5f, 0.8f}, EYE);
  s.box({-6, 0, 19}, {4, 1.5f, 0.8f}, lit(pal::RED.with_alpha(0.7f)));
}

void wrecker(Scene& s, float w, bool armoured) {
  biped(s, 20, 9, 8.0f, w, 4.0f, HULL_LIGHT);
  // The torso is tilted as a group inside this push and pop. The legs before it and the fists
  // after it stay in the untilted frame, so feet and fists keep the heights written for them.
  s.push();
  s.move({2, 0, 0});
  s.turn_y(0.25f);
  s.box({-2, 0, 30}, {11, 15, 10}, plain(HULL));
  s.box({-8, 0, 38}, {7, 11, 6}, plain(HULL_DARK));
  s.box({8, 0, 36}, {4, 6, 4}, plain(HULL_LIGHT));
  s.box({12.2f, 0, 37}, {0.6f, 4, 1.2f}, EYE);
  if (armoured) {
    s.wedge({6, 0, 31}, {6, 16, 11}, 0.4f, plain(PLATE));
    s.box({12.3f, 0, 26}, {0.5f, 12, 1.5f}, plain(HAZARD));
    for (float side : {-1.0f, 1.0f}) s.box({-1, side * 17, 38}, {9, 4, 5}, plain(PLATE));
  }
  s.pop();
  // Huge fists swinging with the walk.
  for (float side : {-1.0f, 1.0f}) {
    // The PI goes to the negative side here but to the positive side in biped, so each fist swings
    // against the leg on its own side.
    float sw = std::sin(w + (side < 0 ? PI : 0)) * 6.0f;
    V3 sh{2, side * 17, 36}, fist{10 + sw, side * 21, 10};
    // The arm stops 6 above the fist's centre, so its end is buried in the fist box and no gap
    // shows.
    limb(s, sh, fist + V3{0, 0, 6}, 4.2f, plain(HULL_LIGHT));
    s.box(fist, {7, 6, 7}, plain(armoured ? PLATE : HULL));
    s.box(fist + V3{7.2f, 0, 2}, {0.6f, 4, 1}, lit(pal::RED.with_alpha(0.8f)));
  }
}

void sniper(Scene& s, float w) {
  // A tall thin tripod with a long rail.
  for (int i = 0; i < 3; ++i) {
    // Gives angles of PI - 1.9, PI and PI + 1.9: one leg straight back and two spread towards the
    // front.
    float ang = PI + (static_cast<float>(i) - 1.0f) * 1.9f;
    // A step of 2.1 radians is close to a third of a cycle, so the three legs lift one after
    // another.
    float ph = w + static_cast<float>(i) * 2.1f;
    spider_leg(s, {0, 0, 22}, ang + 0.15f * std::sin(ph), 15.0f, 4.0f, std::max(0.0f, std::cos(ph)) * 3.0f, 1.5f,
               HULL_LIGHT);
  }
  s.cyl({0, 0, 24}, {0, 0, 4}, 6, 5, 8, plain(HULL));
  s.box({1, 0, 30}, {5, 4, 3}, plain(HULL_LIGHT));
  s.cyl({14, 0, 31}, {13, 0, 0}, 1.6f, 1.3f, 6, plain(HULL_DARK));
  s.box({14, 0, 33.2f}, {10, 0.5f, 0.5f}, lit(pal::RED.with_alpha(0.9f)));
  s.blob({27.5f, 0, 31}, {1.6f, 1.6f, 1.6f}, EYE);
  s.blob({4.5f, 0, 30}, {2, 2, 2}, EYE);
}

void mortar(Scene& s, float w) {
  // Four stubby legs, a squat hull and a tube leaning back.
  for (int i = 0; i < 4; ++i) {
    // The legs sit at 45, 135, 225 and 315 degrees. The phase alternates with i, so diagonal pairs
    // lift together. The angle has no sway term, so these legs step up and down in place.
    float ang = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
    float ph = w + static_cast<float>(i % 2) * PI;
    spider_leg(s, {0, 0, 10}, ang, 20.0f, 4.0f, std::max(0.0f, std::cos(ph)) * 3.5f, 2.6f, HULL_LIGHT);
  }
  s.cyl({0, 0, 12}, {0, 0, 5}, 14, 12, 8, plain(HULL));
  s.cyl({0, 0, 18}, {0, 0, 1.5f}, 11, 10, 8, plain(HULL_DARK));
  // The tube and its glowing mouth are modelled upright and tilted together, which keeps them on
  // one axis. The pop must come before the eye and the hazard plate, which belong to the level
  // hull.
  s.push();
  s.move({-2, 0, 20});
  s.turn_y(-0.5f);
  s.cyl({0, 0, 9}, {0, 0, 9}, 5.5f, 5, 10, plain(HULL_LIGHT));
  s.cyl({0, 0, 18.5f}, {0, 0, 0.6f}, 5, 5, 10, lit(pal::RED.darkened(0.3f)));
  s.pop();
  s.box({12, 0, 14}, {1, 5, 1.5f}, EYE);
  s.box({-12, 0, 14}, {0.8f, 6, 2}, plain(HAZARD));
}

void titan(Scene& s, float w) {
  biped(s, 46, 20, 14.0f, w, 8.0f, HULL_LIGHT);
  s.box({-1, 0, 48}, {10, 17, 6}, plain(HULL_DARK));
  s.box({0, 0, 70}, {18, 30, 18}, plain(HULL));
  s.wedge({10, 0, 72}, {10, 30, 16}, 0.45f, plain(PLATE));
  s.box({20.5f, 0, 66}, {0.6f, 24, 2}, plain(HAZARD));
  // The reactor on its back: the weak spot glows.
  s.box({-22, 0, 74}, {6, 16, 13}, plain(HULL_DARK));
  s.cyl({-28.5f, 0, 74}, {1.2f, 0, 0}, 10, 9, 10, lit(pal::RED.lerp(pal::AMBER, 0.35f)));
  s.box({12, 0, 94}, {9, 10, 6}, plain(HULL_LIGHT));
  s.box({21.2f, 0, 95}, {0.6f, 8, 2}, EYE);
  for (float side : {-1.0f, 1.0f}) {
    // As with the wrecker's fists, each arm swings against the leg on its own side. The cannon and
    // its glowing tip are placed relative to `hand`, so they follow the swing.
    float sw = std::sin(w + (side < 0 ? PI : 0)) * 5.0f;
    s.box({0, side * 36, 86}, {14, 9, 9}, plain(PLATE));
    V3 sh{2, side * 38, 80}, hand{16 + sw, side * 40, 46};
    limb(s, sh, hand, 7.0f, plain(HULL_LIGHT));
    if (side > 0) {  // beam cannon
      s.cyl(hand + V3{10, 0, 2}, {14, 0, 0}, 6, 5, 8, plain(HULL_DARK));
      s.blob(hand + V3{24.5f, 0, 2}, {3.5f, 3.5f, 3.5f}, EYE);
    } else {
      s.box(hand, {9, 8, 9}, plain(HULL));
    }
  }
}

void jugg(Scene& s, float w) {
  // Low and wide on four piston legs, a thick front shield.
  for (int i = 0; i < 4; ++i) {
    float ang = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
    // The term evaluates to 0, 1, 1, 0 for i = 0 to 3. Legs 0 and 3 point forward at 45 and 315
    // degrees and lift together, then the rear pair 1 and 2, unlike the mortar's diagonal pairs.
    float ph = w + static_cast<float>((i + i / 2) % 2) * PI;
    spider_leg(s, {0, 0, 14}, ang, 34.0f, 6.0f, std::max(0.0f, std::cos(ph)) * 4.0f, 4.5f, HULL_LIGHT);
  }
  s.box({-2, 0, 22}, {22, 22, 10}, plain(HULL));
  s.box({-6, 0, 33}, {14, 16, 4}, plain(HULL_DARK));
  s.wedge({22, 0, 22}, {6, 28, 16}, 0.5f, plain(PLATE));
  s.box({28.2f, 0, 16}, {0.6f, 22, 2}, plain(HAZARD));
  s.box({24, 0, 31}, {1, 8, 1.5f}, EYE);
  s.cyl({-4, 0, 40}, {0, 0, 3}, 6, 5, 8, plain(HULL_LIGHT));
  s.box({-24.5f, 0, 24}, {0.8f, 10, 3}, lit(pal::RED.with_alpha(0.7f)));
}

void roller(Scene& s, float w) {
  // A heavy armoured wheel on a short axle; the bands turn with the roll.
  float r = 40.0f;
  // The centre is at height r, so the rim just touches the ground at height 0.
  s.cyl({0, 0, r}, {0, 24, 0}, r, r, 18, plain(HULL));
  for (int k = 0; k < 6; ++k) {
    // Six bands sit 60 degrees apart. One full cycle of w turns the wheel by PI, which is exactly
    // three band spacings, so the last row runs into the first without a jump. A new band count or
    // factor must keep that a whole number.
    float a = w * 0.5f + PI * static_cast<float>(k) / 3.0f;
    V3 p{std::cos(a) * r, 0, r + std::sin(a) * r};
    s.push();
    s.move(p);
    // Turning by -a points the plate's thin x side along the spoke, so its broad face lies on the
    // rim.
    s.turn_y(-a);
    s.box({0, 0, 0}, {2.5f, 25.5f, 9}, plain(PLATE));
    s.pop();
  }
  for (float side : {-1.0f, 1.0f}) {
    s.cyl({0, side * 25, r}, {0, side * 2, 0}, 22, 18, 12, plain(HULL_DARK));
    s.cyl({0, side * 28, r}, {0, side * 1, 0}, 8, 8, 10, lit(pal::RED.darkened(0.25f)));
  }
  s.box({24, 0, 74}, {8, 10, 4}, plain(HULL_LIGHT));
  s.box({32.2f, 0, 74}, {0.6f, 7, 1.5f}, EYE);
}

void drone(Scene& s, float w) {
  s.blob({0, 0, 0}, {11, 10, 5}, plain(HULL));
  s.blob({0, 0, 3}, {6, 6, 3}, plain(HULL_LIGHT));
  s.blob({10, 0, -1}, {3.5f, 3.5f, 3.5f}, EYE);
  for (int i = 0; i < 4; ++i) {
    float a = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
    V3 hub{std::cos(a) * 18, std::sin(a) * 18, 2};
    limb(s, {std::cos(a) * 6, std::sin(a) * 6, 1}, hub, 1.5f, plain(HULL_DARK));
    s.cyl(hub, {0, 0, 1.2f}, 3, 3, 8, plain(HULL_DARK));
    // Rotor: two blades at this frame's angle, and a faint disc of blur.
    s.cyl(hub + V3{0, 0, 1.8f}, {0, 0, 0.2f}, 11, 11, 16, lit(Color{0.8f, 0.85f, 0.9f, 0.16f}));
    float b = w + static_cast<float>(i) * 0.7f;
    // The box stays aligned to the axes, and its x and y sizes follow the blade angle instead of a
    // rotation. At b = 0 it is 11 by 1, and at b = PI/4 about 8.1 by 8.1.
    s.box(hub + V3{0, 0, 2.2f}, {10 * std::fabs(std::cos(b)) + 1, 10 * std::fabs(std::sin(b)) + 1, 0.3f},
          plain(HULL_LIGHT));
    s.blob(hub + V3{0, 0, -1.5f}, {1, 1, 1}, lit(pal::RED.with_alpha(0.9f)));
  }
}

// The phase is ignored, so every row of this sheet holds the same pose. The same goes for the gun
// and both tower parts.
void sentry_base(Scene& s, float) {
  s.cyl({0, 0, 4}, {0, 0, 4}, 26, 24, 6, plain(HULL_DARK));
  s.cyl({0, 0, 10}, {0, 0, 2}, 20, 18, 6, plain(HULL));
  for (int i = 0; i < 6; ++i) {
    float a = PI / 6 + PI / 3 * static_cast<float>(i);
    s.box({std::cos(a) * 23, std::sin(a) * 23, 8.5f}, {2, 2, 0.6f}, i % 2 ? plain(HAZARD) : lit(pal::RED.with_alpha(0.8f)));
  }
  s.cyl({0, 0, 16}, {0, 0, 4}, 7, 6, 8, plain(HULL_LIGHT));
}

// Modelled at the height where it meets the base's column, from the same origin. Its table entry
// has the same scale and drop as the base, so the two sheets line up when laid over each other.
// Keep those values equal.
void sentry_gun(Scene& s, float) {
  s.box({0, 0, 24}, {12, 11, 6}, plain(HULL));
  s.wedge({5, 0, 29}, {8, 10, 2.5f}, 0.5f, plain(HULL_LIGHT));
  for (float y : {-5.0f, 5.0f}) s.cyl({20, y, 24}, {10, 0, 0}, 2.4f, 2.0f, 8, plain(HULL_DARK));
  s.blob({12.5f, 0, 25}, {2.6f, 2.6f, 2.6f}, lit(pal::PINK));
  s.box({-12.5f, 0, 25}, {0.6f, 7, 2}, lit(pal::RED.with_alpha(0.8f)));
}

void tower_base(Scene& s, float) {
  for (int i = 0; i < 4; ++i) {
    float a = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
    limb(s, {std::cos(a) * 22, std::sin(a) * 22, 0}, {std::cos(a) * 6, std::sin(a) * 6, 40}, 2.2f, plain(HULL_LIGHT));
  }
  s.cyl({0, 0, 4}, {0, 0, 4}, 14, 12, 8, plain(HULL_DARK));
  s.cyl({0, 0, 40}, {0, 0, 22}, 5, 4, 8, plain(HULL));
  for (int k = 0; k < 3; ++k) s.box({0, 0, 14.0f + 14.0f * k}, {7, 7, 0.8f}, plain(HAZARD));
  s.cyl({0, 0, 62}, {0, 0, 1.5f}, 9, 9, 8, plain(HULL_DARK));
}

// Sits above the cap that ends the tower base, and shares the base's scale and drop for the same
// reason as the sentry pair.
void tower_head(Scene& s, float) {
  s.box({0, 0, 68}, {9, 9, 6}, plain(HULL));
  s.cyl({11, 0, 68}, {4, 0, 0}, 6, 8, 10, plain(HULL_LIGHT));
  s.cyl({15.4f, 0, 68}, {0.4f, 0, 0}, 7, 7, 12, lit(pal::AMBER.lightened(0.4f)));
  s.cyl({-4, 0, 78}, {0, 0, 4}, 0.8f, 0.8f, 5, plain(HULL_LIGHT));
  s.blob({-4, 0, 83}, {1.6f, 1.6f, 1.6f}, lit(pal::RED));
}

void queen(Scene& s, float w) {
  Color shell = pal::ACID.darkened(0.55f), skin = pal::ACID.darkened(0.25f);
  for (int i = 0; i < 8; ++i) {  // eight legs, alternating
    float side = i < 4 ? -1.0f : 1.0f;
    int k = i % 4;
    float ang = side * (0.7f + 0.6f * static_cast<float>(k));
    // With four legs a side, i % 2 is the same for both legs of a left and right pair. Each pair
    // lifts together, and neighbouring pairs along the body alternate.
    float ph = w + static_cast<float>(i % 2) * PI;
    spider_leg(s, {2 - 6.0f * k, side * 14, 24}, ang + 0.2f * std::sin(ph), 46.0f, 16.0f,
               std::max(0.0f, std::cos(ph)) * 6.0f, 3.4f, shell);
  }
  // Abdomen, thorax, head with mandibles; glowing sacs along the back.
  s.blob({-34, 0, 26}, {28, 22, 17}, plain(skin));
  for (int k = 0; k < 3; ++k) s.blob({-44.0f + 11.0f * k, 0, 41}, {5, 9, 3}, lit(pal::ACID.lightened(0.2f).with_alpha(0.85f)));
  s.blob({-2, 0, 28}, {18, 18, 13}, plain(shell));
  s.blob({-4, 0, 38}, {12, 14, 5}, plain(skin.lightened(0.1f)));
  s.blob({20, 0, 26}, {11, 12, 9}, plain(shell.lightened(0.1f)));
  for (float side : {-1.0f, 1.0f}) {
    // The doubled phase gives two bites per walk cycle. The jaw angle runs between 0.20 and 0.50
    // radians, and `side` mirrors it.
    float bite = 0.15f * std::sin(w * 2.0f);
    s.push();
    s.move({28, side * 6, 22});
    s.turn_z(side * (0.35f + bite));
    s.wedge({7, 0, 0}, {8, 2, 2}, 0.8f, plain(pal::ACID.darkened(0.35f)));
    s.pop();
    s.blob({28, side * 5, 30}, {2.2f, 2.2f, 2.2f}, lit(pal::ACID.lightened(0.5f)));
  }
}

// One row of the sheet table. `scale` is divided out when drawing, while `size` multiplies the
// model, so the two work against each other.
struct Kind {
  const char* stem;
  float scale;  // the game's sprite scale
  float drop;   // ground point below the sprite centre, world px
  Builder build;
  float size = 1.0f;  // model scale, for kinds modelled smaller than their radius
};

// The stem must match both the name asked for and the file name in the catalogue. The two wrecker
// entries share one builder and differ in the armour flag their lambdas pass. Stems should stay
// unique, since the search takes the last match.
const Kind KINDS[] = {
    {"crawler", 1.12f, 0.35f * 15, crawler},
    {"gunner", 1.2f, 0.35f * 17, gunner},
    {"pouncer", 1.25f, 0.35f * 18, pouncer},
    {"wrecker", 1.3f, 0.35f * 30, [](Scene& s, float w) { wrecker(s, w, false); }},
    {"wreckera", 1.3f, 0.35f * 30, [](Scene& s, float w) { wrecker(s, w, true); }},
    {"queen", 1.4f, 42, queen},
    {"sniper", 1.25f, 0.35f * 18, sniper},
    {"mortar", 1.15f, 0.35f * 24, mortar},
    {"titan", 1.0f, 0.35f * 70, titan, 1.3f},
    {"jugg", 1.5f, 24, jugg},
    {"roller", 1.3f, 30, roller},
    {"drone", 0.75f, 0, drone},
    {"sentry", 1.0f, 22, sentry_base},
    {"sentryg", 1.0f, 22, sentry_gun},
    {"tower", 1.0f, 37, tower_base},
    {"towerh", 1.0f, 37, tower_head},
};
}  // namespace

Canvas BotArt::sheet(const std::string& stem) {
  const ArtEntry* e = ArtCatalog::find("bots/" + stem + "_sheet.png");
  const Kind* kind = nullptr;
  for (const Kind& k : KINDS)
    if (stem == k.stem) kind = &k;
  // A stem that is absent from the catalogue or the table yields a 1 by 1 canvas instead of an
  // error, so callers must check the size if they need to notice it.
  if (!e || !kind) return Canvas(1, 1);
  // The frame width also serves as the frame height below, so cells are square.
  const int F = e->frame_w;
  Canvas cv(e->width(), e->height());
  for (int r = 0; r < e->rows; ++r) {
    Scene s;
    // The phase stops one step short of a full turn, so the rows loop. With 8 rows the step is
    // PI/4 and the last row is at 7 * PI/4.
    kind->build(s, 2.0f * PI * static_cast<float>(r) / static_cast<float>(e->rows));
    for (int c = 0; c < e->columns; ++c) {
      // Keeps a long limb or barrel from being drawn into the neighbouring cell.
      cv.set_clip(c * F, r * F, F, F);
      float k = kind->size / kind->scale;
      // The ground point sits below the cell's centre by the drop, converted to sheet pixels. For
      // the queen that is 42 / 1.4 = 30 px.
      Vec2 origin{c * F + F * 0.5f, r * F + F * 0.5f + kind->drop / kind->scale};
      // The facing step is fixed at a sixteenth of a turn, whatever the column count: column 4 is
      // a quarter turn.
      s.render(cv, origin, k, static_cast<float>(c) * 2.0f * PI / 16.0f, Scene::COLOUR, nullptr, F >= 64);
    }
  }
  cv.reset_clip();
  // The rim is derived from the finished alpha, so it has to follow every render.
  cv.outline_under(pal::RIM.with_alpha(0.8f), 1);
  return cv;
}

Canvas BotArt::hive() {
  const int F = 128;
  Canvas cv(F * 4, F);
  // One generator with a fixed seed serves all four mounds. Each pod takes four draws in order:
  // angle, distance and two heights. Adding, removing or reordering a draw changes every pod after
  // it, later frames included.
  Rng rng(0x41FE);
  Color shell = pal::ACID.darkened(0.5f);
  for (int i = 0; i < 4; ++i) {
    cv.set_clip(i * F, 0, F, F);
    Scene s;
    // A lumpy mound of resin with glowing egg pods; each frame is a different mound.
    s.blob({0, 0, 8}, {36, 32, 22}, plain(shell));
    // The frames carry 5, 6, 7 and 8 pods.
    int pods = 5 + i;
    for (int k = 0; k < pods; ++k) {
      float a = rng.randf_range(0, 2 * PI), d = rng.randf_range(14, 30);
      s.blob({std::cos(a) * d, std::sin(a) * d, rng.randf_range(8, 20)}, {7, 7, 6}, plain(shell.lightened(0.12f)));
      s.blob({std::cos(a) * (d + 3), std::sin(a) * (d + 3), rng.randf_range(12, 22)}, {3, 3, 3},
             lit(pal::ACID.lightened(0.25f).with_alpha(0.9f)));
    }
    s.blob({0, 0, 28}, {10, 10, 6}, lit(pal::ACID.with_alpha(0.85f)));
    s.blob({0, 0, 31}, {5, 5, 3}, lit(pal::ACID.lightened(0.6f)));
    s.render(cv, {i * F + F * 0.5f, F * 0.5f + 24}, 1.0f, static_cast<float>(i) * 1.3f, Scene::COLOUR, nullptr, false);
  }
  cv.reset_clip();
  cv.outline_under(pal::RIM.with_alpha(0.8f), 1);
  return cv;
}

}  // namespace zorvat::assetgen
