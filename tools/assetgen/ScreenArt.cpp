/*
 * Paints 2D pictures in code and returns each as a Canvas by value. A picture is built back to
 * front, so the order of the draw calls is the depth order and a haze or vignette covers just what
 * came before it. Scattered detail comes from an Rng that the function itself makes from a fixed
 * seed, so pictures repeat from run to run, and adding or dropping one draw changes the random
 * detail after it. The helpers in the unnamed namespace paint into the caller's canvas.
 */
#include "tools/assetgen/ScreenArt.hpp"

#include <cmath>

#include "engine/math/Rng.hpp"
#include "tools/assetgen/MechModel.hpp"
#include "tools/assetgen/Palette.hpp"
#include "tools/assetgen/Scene.hpp"

namespace zorvat::assetgen {

namespace {
constexpr float PI = 3.14159265358979f;

// A row of towers against the sky, lit windows and the odd neon sign.
void skyline(Canvas& cv, Rng& rng, float base_y, float min_h, float max_h, Color body, float window_p, float depth) {
  float x = -20;
  const Color NEON[] = {pal::PINK, pal::CYAN, pal::AMBER, pal::VIOLET};
  while (x < cv.width() + 20) {
    // depth scales widths, windows and gaps but not heights, so a distant row also needs smaller
    // min_h and max_h from the caller.
    float w = rng.randf_range(50, 150) * depth, h = rng.randf_range(min_h, max_h);
    float top = base_y - h;
    // The extra 400 carries the tower below base_y, so later layers can cover its foot without a
    // gap: with base_y 760 it ends at 1160, past a 1080 canvas.
    cv.rect(x, top, w, h + 400, body);
    if (rng.chance(0.35f)) cv.rect(x + w * 0.3f, top - h * 0.12f, w * 0.4f, h * 0.12f + 2, body);
    if (rng.chance(0.25f)) {
      cv.line({x + w * 0.5f, top - h * 0.12f}, {x + w * 0.5f, top - h * 0.3f}, 2, body);
      cv.circle({x + w * 0.5f, top - h * 0.3f}, 2.5f * depth, pal::RED);
    }
    float cell = 9.0f * depth;
    // At depth 1 a cell is 9, so windows measure 5.4 by 6.3 on steps of 11.7 by 14.4. One that
    // fails the window_p roll stays bare wall.
    for (float wy = top + cell; wy < base_y - cell; wy += cell * 1.6f)
      for (float wx = x + cell * 0.6f; wx < x + w - cell; wx += cell * 1.3f)
        if (rng.chance(window_p))
          cv.rect(wx, wy, cell * 0.6f, cell * 0.7f,
                  (rng.chance(0.7f) ? pal::AMBER : Color::hex("#9FE8FF")).with_alpha(rng.randf_range(0.25f, 0.8f)));
    if (rng.chance(0.3f)) {
      Color n = NEON[rng.index(4)];
      float ny = top + rng.randf_range(0.1f, 0.5f) * h;
      cv.rect(x + 4, ny, 5 * depth, h * 0.25f, n);
      cv.rect(x - 6, ny - 10, 26 * depth, h * 0.25f + 20, n.with_alpha(0.12f));
    }
    x += w + rng.randf_range(2, 18) * depth;
  }
}

// Each streak leans left by 0.18 of its drop, so one 20 pixels tall ends 3.6 to the left. alpha is
// the ceiling: with 0.18 the streaks range from 0.054 to 0.18.
void rain(Canvas& cv, Rng& rng, int n, float alpha) {
  for (int i = 0; i < n; ++i) {
    Vec2 p{rng.randf_range(0, static_cast<float>(cv.width())), rng.randf_range(0, static_cast<float>(cv.height()))};
    float l = rng.randf_range(14, 34);
    cv.line(p, p + Vec2{-l * 0.18f, l}, 1.2f, Color{0.7f, 0.85f, 1.0f, alpha * rng.randf_range(0.3f, 1)});
  }
}

// The parts go into one Scene with the same pose and are rendered in a single pass, so they share
// one view. Only twist is set; the rest of the pose keeps its defaults.
void mech_figure(Canvas& cv, Vec2 at, float scale, float yaw, float twist) {
  Scene s;
  MechModel::Pose p;
  p.twist = twist;
  MechModel::build(s, "legs", p);
  MechModel::build(s, "torso", p);
  MechModel::build(s, "p_an_whip", p);
  s.render(cv, at, scale, yaw, Scene::COLOUR);
}
}  // namespace

Canvas ScreenArt::title_bg() {
  Canvas cv(1920, 1080);
  Rng rng(0x7171E);
  cv.rect(0, 0, 1920, 1080, Paint::linear({0, 0}, {0, 1080}, {{0, Color::hex("#05080D")}, {0.55f, Color::hex("#101A2A")}, {1, Color::hex("#1B1426")}}));
  // A hacked-red glow on the horizon and a pale moon behind the haze.
  cv.circle({1400, 720}, 700, Paint::radial({1400, 720}, 700, {{0, pal::RED.with_alpha(0.22f)}, {1, pal::RED.with_alpha(0)}}));
  cv.circle({560, 230}, 70, Color::hex("#C8D6E0").with_alpha(0.25f));
  cv.circle({560, 230}, 240, Paint::radial({560, 230}, 240, {{0, Color{0.8f, 0.9f, 1, 0.12f}}, {1, Color{0.8f, 0.9f, 1, 0}}}));
  skyline(cv, rng, 760, 140, 420, Color::hex("#0E1622"), 0.08f, 0.6f);
  // The haze has to come between the two rows: it veils the sky and the far towers, while the near
  // row drawn next stays crisp.
  cv.rect(0, 520, 1920, 300, Paint::linear({0, 520}, {0, 820}, {{0, Color{0.1f, 0.15f, 0.22f, 0}}, {1, Color{0.1f, 0.15f, 0.22f, 0.6f}}}));
  skyline(cv, rng, 900, 200, 560, Color::hex("#0A1019"), 0.14f, 1.0f);
  // The rooftop the mech stands on, lit from below by the street.
  cv.fill(Contour{{980, 880}, {1920, 840}, {1920, 1080}, {900, 1080}}, Color::hex("#070B10"));
  cv.line({980, 880}, {1920, 840}, 3, pal::CYAN.with_alpha(0.5f));
  cv.circle({1460, 900}, 380, Paint::radial({1460, 900}, 380, {{0, pal::CYAN.with_alpha(0.16f)}, {1, pal::CYAN.with_alpha(0)}}));
  mech_figure(cv, {1460, 905}, 6.0f, 2.0f, -0.25f);
  // Red machine eyes in the dark streets.
  for (int i = 0; i < 14; ++i) {
    Vec2 p{rng.randf_range(60, 1800), rng.randf_range(930, 1060)};
    // Positions right of 880 and higher than 1000 are skipped to keep eyes off the roof around the
    // mech, so 14 is an upper limit.
    if (p.x > 880 && p.y < 1000) continue;
    cv.circle(p, 10, Paint::radial(p, 10, {{0, pal::RED.with_alpha(0.7f)}, {1, pal::RED.with_alpha(0)}}));
    cv.circle(p, 2.2f, pal::RED.lightened(0.4f));
  }
  // Rain comes after the scene to fall in front of it, and before the vignette so that the corners
  // darken it as well.
  rain(cv, rng, 900, 0.18f);
  cv.rect(0, 0, 1920, 1080, Paint::radial({1100, 540}, 1300, {{0.5f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.6f}}}));
  return cv;
}

// Shrinks first and blurs second, so the blur works on a quarter of the pixels and spreads twice
// as far relative to the picture. Sizes are integer halves, so an odd side rounds down.
Canvas ScreenArt::blurred(const Canvas& full) {
  Canvas half(full.width() / 2, full.height() / 2);
  half.draw_image_scaled(full, 0, 0, static_cast<float>(half.width()), static_cast<float>(half.height()));
  half.blur(6, 3);
  return half;
}

Canvas ScreenArt::title_word() {
  Canvas cv(1240, 196);
  // Stroke thickness and the letter box. Some letters also use fixed numbers worked out for a 160
  // box, so changing W or H alone bends them out of shape.
  const float t = 34, H = 160, W = 160;
  using C = Contour;
  // Turns the point order round, so an inner contour winds against its outline and is cut out as a
  // hole when they are filled together.
  auto rev = [](C c) { return C(c.rbegin(), c.rend()); };
  // One entry per letter, a set of contours filled in one go. Pieces that meet overlap by a pixel,
  // as in t - 1, to hide the seam.
  std::vector<std::vector<C>> letters;
  // Z
  letters.push_back({C{{0, 0}, {W, 0}, {W, t}, {0, t}}, C{{0, H - t}, {W, H - t}, {W, H}, {0, H}},
                     C{{W - t * 1.5f, t - 1}, {W, t - 1}, {t * 1.5f, H - t + 1}, {0, H - t + 1}}});
  // O
  float c = 34, ci = 16;
  letters.push_back({C{{c, 0}, {W - c, 0}, {W, c}, {W, H - c}, {W - c, H}, {c, H}, {0, H - c}, {0, c}},
                     rev(C{{t + ci, t}, {W - t - ci, t}, {W - t, t + ci}, {W - t, H - t - ci}, {W - t - ci, H - t},
                           {t + ci, H - t}, {t, H - t - ci}, {t, t + ci}})});
  // R
  letters.push_back({C{{0, 0}, {W - 30, 0}, {W, 30}, {W, 70}, {W - 30, 100}, {0, 100}},
                     rev(C{{t, t}, {W - t - 10, t}, {W - t, t + 10}, {W - t, 60}, {W - t - 10, 100 - t + 4}, {t, 100 - t + 4}}),
                     C{{0, 90}, {t, 90}, {t, H}, {0, H}}, C{{62, 96}, {104, 96}, {W, H}, {W - 44, H}}});
  // V
  letters.push_back({C{{0, 0}, {40, 0}, {80, 108}, {120, 0}, {W, 0}, {100, H}, {60, H}}});
  // A
  letters.push_back({C{{58, 0}, {102, 0}, {W, H}, {118, H}, {104, 120}, {56, 120}, {42, H}, {0, H}},
                     rev(C{{80, 40}, {94, 88}, {66, 88}})});
  // T
  letters.push_back({C{{0, 0}, {W, 0}, {W, t}, {0, t}}, C{{W / 2 - t / 2, t - 1}, {W / 2 + t / 2, t - 1}, {W / 2 + t / 2, H}, {W / 2 - t / 2, H}}});
  auto draw_word = [&](Vec2 off, const Paint& paint) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // The shear puts a letter's foot 22.4 pixels to the left of its top, and the extra 24 makes
      // room for that. Letters start 186 apart, leaving 26 between boxes; the last begins at 1024
      // and its box ends at 1184 of 1240.
      cv.xf = Transform2D({1, 0}, {-0.14f, 1}, {off.x + 70 + static_cast<float>(i) * 186.0f + 24, off.y + 18});
      cv.fill(letters[i], paint);
    }
    cv.xf = Transform2D{};
  };
  // The red and cyan copies go first with opposite offsets, so the pale word on top leaves just
  // their edges showing as a colour fringe.
  draw_word({-7, 3}, Paint::solid(pal::RED.with_alpha(0.75f)));
  draw_word({6, -2}, Paint::solid(pal::CYAN.with_alpha(0.8f)));
  draw_word({0, 0}, Paint::linear({0, 18}, {0, 178}, {{0, Color::hex("#FFFFFF")}, {0.55f, pal::INK}, {1, Color::hex("#9FC3D8")}}));
  // A cut line across the word, a scan of the hack.
  cv.blend = Canvas::ERASE;
  cv.rect(0, 104, 1240, 5, Color{0, 0, 0, 1});
  // Must be restored before the cyan bar, which would otherwise erase instead of paint.
  cv.blend = Canvas::OVER;
  cv.rect(40, 104, 260, 5, pal::CYAN.with_alpha(0.7f));
  return cv;
}

Canvas ScreenArt::city_map() {
  const float W = 1536, H = 864;
  Canvas cv(1536, 864);
  Rng rng(0xC17A);
  cv.rect(0, 0, W, H, Color::hex("#0B1218"));
  // City blocks in a loose grid, a river running through, districts around the missions.
  for (float y = 6; y < H; y += 36)
    for (float x = 6; x < W; x += 36) {
      if (rng.chance(0.08f)) continue;
      float v = rng.randf_range(0.09f, 0.16f);
      cv.rect(x, y, 30, 30, Color{v, v + 0.02f, v + 0.04f, 1});
      if (rng.chance(0.3f)) cv.rect(x + 6, y + 6, 18, 18, Color{v + 0.04f, v + 0.06f, v + 0.08f, 1});
    }
  // Main roads come every 216 and 180 pixels, 6 and 5 block steps of 36, so each falls on a 6
  // pixel street and covers 2 pixels of the next blocks.
  for (float x = 0; x < W; x += 216) cv.rect(x, 0, 8, H, Color::hex("#1F2C36"));
  for (float y = 0; y < H; y += 180) cv.rect(0, y, W, 8, Color::hex("#1F2C36"));
  Contour river;
  // Runs to 40 inclusive, so the last point lies on x = 1536 and the river reaches both edges. The
  // sines together swing the midline by at most 115 pixels.
  for (int i = 0; i <= 40; ++i) {
    float x = W * static_cast<float>(i) / 40.0f;
    river.push_back({x, H * 0.58f + std::sin(x * 0.006f) * 90 + std::sin(x * 0.017f) * 25});
  }
  cv.stroke(river, 46, Color::hex("#081E2C"));
  cv.stroke(river, 3, pal::CYAN.with_alpha(0.25f));
  struct Spot {
    // Position as a fraction of the map: the first spot, 0.1328 by 0.7037, lands on pixel 204,
    // 608.
    float x, y;
    Color c;
  };
  const Spot SPOTS[] = {{0.1328f, 0.7037f, pal::GREEN}, {0.2656f, 0.4228f, pal::CYAN},  {0.4141f, 0.6896f, pal::CYAN},
                        {0.5312f, 0.2823f, pal::AMBER}, {0.6406f, 0.5632f, pal::AMBER}, {0.7812f, 0.7037f, pal::RED},
                        {0.8672f, 0.2963f, pal::RED}};
  for (const Spot& s : SPOTS) {
    Vec2 p{s.x * W, s.y * H};
    cv.circle(p, 130, Paint::radial(p, 130, {{0, s.c.with_alpha(0.22f)}, {1, s.c.with_alpha(0)}}));
    for (int k = 0; k < 18; ++k) {  // lit blocks of the district
      Vec2 q = p + Vec2{rng.randf_range(-90, 90), rng.randf_range(-70, 70)};
      cv.rect(q.x, q.y, rng.randf_range(8, 22), rng.randf_range(8, 22), s.c.with_alpha(rng.randf_range(0.12f, 0.35f)));
    }
    cv.ring(p, 46, 2, s.c.with_alpha(0.35f));
  }
  // Hive growth creeping in from the far east.
  for (int k = 0; k < 40; ++k) {
    Vec2 q{rng.randf_range(W * 0.8f, W), rng.randf_range(0, H * 0.45f)};
    float r = rng.randf_range(6, 26);
    cv.circle(q, r, Paint::radial(q, r, {{0, pal::ACID.with_alpha(0.25f)}, {1, pal::ACID.with_alpha(0)}}));
  }
  // A faint survey grid over everything.
  for (float x = 0; x < W; x += 64) cv.rect(x, 0, 1, H, pal::CYAN.with_alpha(0.05f));
  for (float y = 0; y < H; y += 64) cv.rect(0, y, W, 1, pal::CYAN.with_alpha(0.05f));
  cv.rect(0, 0, W, H, Paint::radial({W / 2, H / 2}, W * 0.62f, {{0.6f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.55f}}}));
  return cv;
}

Canvas ScreenArt::bay() {
  Canvas cv(1920, 1080);
  Rng rng(0xBA7);
  cv.rect(0, 0, 1920, 1080, Paint::linear({0, 0}, {0, 1080}, {{0, Color::hex("#0B121A")}, {0.6f, Color::hex("#16212C")}, {1, Color::hex("#0A0F14")}}));
  // The open bay door with the city at dusk behind it.
  cv.rect(560, 140, 800, 520, Paint::linear({0, 140}, {0, 660}, {{0, Color::hex("#2A1C34")}, {1, Color::hex("#5A2E2E")}}));
  // The city gets a canvas the size of the door because skyline overruns its target on the left,
  // on the right and below; the small canvas clips that before the copy.
  Canvas city(800, 520);
  Rng crng(0x5C);
  skyline(city, crng, 520, 80, 300, Color::hex("#140F1C"), 0.12f, 0.7f);
  cv.draw_image(city, 560, 140);
  // Frame, ribs and gantries of the hangar.
  for (float x : {520.0f, 1360.0f}) cv.rect(x, 100, 40, 620, Color::hex("#1C2731"));
  cv.rect(520, 100, 880, 40, Color::hex("#1C2731"));
  for (int i = 0; i < 12; ++i) {
    float x = static_cast<float>(i) * 180 - 80;
    // The foot moves away from the centre by 0.15 of the distance: the rib at x = 100 has its foot
    // 129 pixels further left.
    cv.fill(Contour{{x, 0}, {x + 50, 0}, {x + 40 + (x - 960) * 0.15f, 720}, {x + (x - 960) * 0.15f, 720}}, Color::hex("#131C25"));
  }
  // Floor with perspective lines and hazard markings.
  cv.fill(Contour{{0, 720}, {1920, 720}, {1920, 1080}, {0, 1080}}, Paint::linear({0, 720}, {0, 1080}, {{0, Color::hex("#1A242E")}, {1, Color::hex("#0C1218")}}));
  // Steps of 60 at the far edge widen to 260 at the near one, so the lines point back to a common
  // spot at 960, 612.
  for (int i = -10; i <= 10; ++i) cv.line({960.0f + i * 60.0f, 720}, {960.0f + i * 260.0f, 1080}, 2, Color::hex("#25323D"));
  for (float y : {760.0f, 830.0f, 930.0f}) cv.rect(0, y, 1920, 2, Color::hex("#25323D"));
  for (int i = 0; i < 14; ++i) {
    float x = 300.0f + i * 100.0f;
    cv.fill(Contour{{x, 1000}, {x + 50, 1000}, {x + 30, 1040}, {x - 20, 1040}}, pal::AMBER.with_alpha(0.45f));
  }
  // Ceiling lamps with their pools of light.
  for (int i = 0; i < 6; ++i) {
    float x = 200.0f + i * 304.0f;
    cv.rect(x - 50, 40, 100, 10, pal::INK.with_alpha(0.8f));
    cv.fill(Contour{{x - 50, 50}, {x + 50, 50}, {x + 220, 900}, {x - 220, 900}},
            Paint::linear({x, 50}, {x, 900}, {{0, Color{0.8f, 0.95f, 1, 0.1f}}, {1, Color{0.8f, 0.95f, 1, 0}}}));
  }
  cv.ellipse({1500, 880}, 300, 60, pal::CYAN.with_alpha(0.08f));
  cv.rect(0, 0, 1920, 1080, Paint::radial({960, 540}, 1200, {{0.55f, Color{0, 0, 0, 0}}, {1, Color{0, 0, 0, 0.6f}}}));
  (void)rng;
  return cv;
}

Canvas ScreenArt::dropship() {
  Canvas cv(560, 440);
  const Vec2 C{280, 220};
  // Ship axes in picture space, where y grows downwards. They are at right angles and close to
  // unit length, so distances along them are nearly pixels.
  const Vec2 FWD{0.82f, 0.57f}, PORT{0.57f, -0.82f};
  // Turns ship coordinates, f towards the nose and q towards port, into pixels: P(200, 0), the
  // nose tip, gives 444, 334.
  auto P = [&](float f, float q) { return C + FWD * f + PORT * q; };
  auto at = [&](Vec2 off) { return C + off; };
  Color hull = Color::hex("#6E8594"), hull_dark = Color::hex("#3A4A56"), hull_light = Color::hex("#9DB4C2");
  // Shadowed underside first, then wings, body, cockpit.
  Contour port_wing{P(40, 36), P(12, 160), P(-20, 168), at({-11.1f, -171.4f}) + PORT * 12.0f - FWD * 10.0f, P(-105, 38)};
  // Outer corners are tied to engine and light offsets repeated further down, such as -234.3,
  // -5.0, so moving one of those means moving the wing as well.
  Contour star_wing{P(40, -36), P(-96, -160), at({-172.5f, 72.2f}) - FWD * 12.0f, at({-234.3f, -5.0f}) - PORT * 10.0f - FWD * 12.0f, P(-150, -38)};
  for (const Contour* w : {&port_wing, &star_wing}) {
    Contour sh;
    for (Vec2 p : *w) sh.push_back(p + Vec2{6, 8});
    cv.fill(sh, Color{0, 0, 0, 0.35f});
    cv.fill(*w, Paint::linear(P(0, 160), P(0, -160), {{0, hull}, {1, hull_dark}}));
    cv.stroke(*w, 2, hull_light.with_alpha(0.6f), true);
  }
  Contour body{P(200, 0), P(150, 30), P(40, 52), P(-120, 46), P(-190, 26), P(-200, -26), P(-120, -46), P(40, -52), P(150, -30)};
  cv.fill(body, Paint::linear(P(0, 52), P(0, -52), {{0, hull_light}, {0.5f, hull}, {1, hull_dark}}));
  cv.stroke(body, 2.5f, Color::hex("#1A242C"), true);
  // Panel lines and the cyan stripes of our side.
  cv.line(P(120, -30), P(-170, -30), 1.5f, hull_dark);
  cv.line(P(120, 30), P(-170, 30), 1.5f, hull_dark);
  cv.line(P(90, 40), P(-150, 36), 5, pal::CYAN.with_alpha(0.85f));
  cv.line(P(60, 46), P(-20, 100), 4, pal::CYAN.with_alpha(0.6f));
  cv.line(P(60, -46), P(-60, -110), 4, pal::CYAN.with_alpha(0.6f));
  // Cockpit glass.
  Contour glass{P(185, 0), P(150, 20), P(110, 18), P(110, -18), P(150, -20)};
  cv.fill(glass, Paint::linear(P(110, 0), P(185, 0), {{0, Color::hex("#0E3C48")}, {1, pal::CYAN.lightened(0.3f)}}));
  cv.line(P(170, 6), P(130, 12), 2, Color{1, 1, 1, 0.5f});
  // Cargo hatch on the spine.
  cv.fill(Contour{P(20, 22), P(-80, 22), P(-80, -22), P(20, -22)}, hull_dark);
  cv.fill(Contour{P(14, 16), P(-74, 16), P(-74, -16), P(14, -16)}, Paint::solid(hull.darkened(0.15f)));
  for (int i = 0; i < 5; ++i) cv.line(P(10.0f - i * 18.0f, 16), P(10.0f - i * 18.0f, -16), 1.2f, hull_dark);
  // Engines on the points the flight draws its flames from: the two big ones on the wings.
  const Vec2 ENGINES[] = {{-11.1f, -171.4f}, {-234.3f, -5.0f}, {-120.3f, -109.2f}, {-156.0f, -82.6f}};
  for (int i = 0; i < 4; ++i) {
    // The first two entries are the big wing engines, so the order of ENGINES matters.
    float r = i < 2 ? 26.0f : 15.0f;
    Vec2 e = at(ENGINES[i]);
    cv.circle(e + Vec2{5, 7}, r, Color{0, 0, 0, 0.35f});
    cv.circle(e, r, Paint::radial(e - Vec2{r * 0.3f, r * 0.3f}, r * 1.5f, {{0, hull_light}, {1, hull_dark}}));
    cv.ring(e, r * 0.95f, 2.5f, Color::hex("#1A242C"));
    cv.circle(e - FWD * (r * 0.25f), r * 0.62f, Color::hex("#141C22"));
    cv.circle(e - FWD * (r * 0.25f), r * 0.45f, Paint::radial(e - FWD * (r * 0.25f), r * 0.45f, {{0, Color::hex("#FFF1C8")}, {1, pal::AMBER.with_alpha(0.6f)}}));
  }
  // Navigation lights: red, green and the white tail light.
  const struct {
    // Picture pixels from the centre. Along the ship axes red lies about 162 to port, green about
    // 158 to starboard and white about 174 behind.
    Vec2 p;
    Color c;
  } NAV[] = {{{98.5f, -129.6f}, pal::RED}, {{-172.5f, 72.2f}, pal::GREEN}, {{-123.3f, -127.3f}, Color{1, 1, 1, 1}}};
  for (const auto& n : NAV) {
    Vec2 p = at(n.p);
    cv.circle(p, 12, Paint::radial(p, 12, {{0, n.c.with_alpha(0.6f)}, {1, n.c.with_alpha(0)}}));
    cv.circle(p, 4, n.c.lightened(0.3f));
  }
  return cv;
}

}  // namespace zorvat::assetgen
