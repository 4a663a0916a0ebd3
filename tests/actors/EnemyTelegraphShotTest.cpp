// A picture of every attack telegraph, posed mid wind-up in the fixture room, saved beside the
// test output so a reader can look at it; the checks compare it with the same pose at rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EnemyFixture.hpp"
#include "actors/enemies/EnemyLook.hpp"
#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Renderer.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

constexpr int W = 1600, H = 960;

// The room's walls as flat grey cells, under the enemies.
class WallPaint : public CanvasItem {
 public:
  explicit WallPaint(const ActorWorld& w) : CanvasItem("Walls"), _world(w) { z_index = -10; }
  void draw(Canvas& canvas) override {
    canvas.draw_rect({{0, 0}, {float(W), float(H)}}, Color{0.07f, 0.08f, 0.1f});
    for (int y = 0; y < H / 80; ++y)
      for (int x = 0; x < W / 80; ++x)
        if (_world.is_wall({x, y})) canvas.draw_rect({{x * 80.0f, y * 80.0f}, {80.0f, 80.0f}}, Color{0.25f, 0.27f, 0.3f});
  }

 private:
  const ActorWorld& _world;
};

struct Pose {
  Enemy* e;
  Vec2 probe;  // a point on its telegraph
  float windup, charge, leap;
};

class EnemyTelegraphShot : public EnemyFixture {
 protected:
  Enemy* posed(const char* kind, Vec2 at, Vec2 face) {
    Enemy* e = enemy(kind, at, face.normalized());
    e->alerted = true;
    e->_lock_dir = e->face;
    return e;
  }
  std::vector<std::uint8_t> render(Renderer& r, const std::vector<Pose>& poses, bool telegraphs) {
    for (const Pose& p : poses) {
      p.e->_windup = telegraphs ? p.windup : 0.0f;
      p.e->_charge_t = telegraphs ? p.charge : 0.0f;
      p.e->_leap_t = telegraphs ? p.leap : 0.0f;
      p.e->net_visual();
    }
    tree.step_frame(1.0 / 60);
    r.render(tree);
    return r.read_pixels();
  }
};

}  // namespace

TEST_F(EnemyTelegraphShot, EveryWindUpIsDrawnWhereItWillStrike) {
  if (!FileSystem::is_file(Art::root() + "/bots/crawler_sheet.png")) GTEST_SKIP() << "assets not generated";
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_NE(renderer, nullptr);
  world->threat = 8;
  world->make_child<WallPaint>(*world);
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  cam->position = {W * 0.5f, H * 0.5f};

  std::vector<Pose> poses;
  // The queen's charge lane, 540 px along her aim.
  Enemy* queen = posed("boss", {150, 170}, {1, 0});
  poses.push_back({queen, {520, 170}, 0.4f, 0, 0});
  // The brute's shorter lane.
  Enemy* brute = posed("brute", {150, 840}, {1, 0});
  poses.push_back({brute, {420, 840}, 0.3f, 0, 0});
  // The titan winding up its sweep, and a second one mid-sweep.
  Enemy* aim = posed("titan", {230, 470}, {1, -0.35f});
  aim->_laser_end = world->ray_end(aim->position, aim->position + aim->face * Enemy::TITAN_BEAM);
  poses.push_back({aim, aim->position.lerp(aim->_laser_end, 0.7f), 0.5f, 0, 0});
  Enemy* sweep = posed("titan", {1200, 470}, {-1, 0.45f});
  sweep->_laser_end = world->ray_end(sweep->position, sweep->position + sweep->face * Enemy::TITAN_BEAM);
  poses.push_back({sweep, sweep->position.lerp(sweep->_laser_end, 0.7f), 0, 1.0f, 0});
  // The juggernaut's slam circle and the roller's lane.
  Enemy* jugg = posed("jugg", {470, 640}, {1, 0});
  poses.push_back({jugg, {470 + 120, 640}, 0.36f, 0, 0});
  Enemy* roller = posed("roller", {1000, 840}, {1, 0});
  roller->_laser_end = world->ray_end(roller->position, roller->position + Vec2{1, 0} * 1140.0f);
  poses.push_back({roller, {1300, 840}, 0.5f, 0, 0});
  // The sniper's locked line, the sentry's beam and the leaper's landing circle.
  Enemy* sniper = posed("sniper", {1000, 150}, {1, 0.15f});
  sniper->_laser_end = world->ray_end(sniper->position, sniper->position + sniper->face * Enemy::SNIPE_RANGE);
  poses.push_back({sniper, sniper->position.lerp(sniper->_laser_end, 0.5f), 0.3f, 0, 0});
  Enemy* sentry = posed("sentry", {1450, 680}, {-1, -0.4f});
  sentry->_laser_end = world->ray_end(sentry->position, sentry->position + sentry->face * 900.0f);
  poses.push_back({sentry, sentry->position.lerp(sentry->_laser_end, 0.5f), 0.5f, 0, 0});
  Enemy* leaper = posed("leaper", {560, 330}, {-1, 0});
  leaper->_leap_to = {420, 330};
  poses.push_back({leaper, {420, 330}, 0.3f, 0, 0});
  // Aftermaths: a brute stunned by a wall and a dazed roller with its core open.
  Enemy* stunned = posed("brute", {1450, 300}, {-1, 0});
  stunned->_stun = 1.0f;
  Enemy* dazed = posed("roller", {1150, 720}, {1, 0});
  dazed->_stun = 2.0f;

  const std::vector<std::uint8_t> quiet = render(*renderer, poses, false);
  const std::vector<std::uint8_t> shown = render(*renderer, poses, true);
  const std::string out = ::testing::TempDir() + "enemy_telegraphs.png";
  if (renderer->capture_png(out)) std::printf("telegraph shot: %s\n", out.c_str());
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(W * H * 4));
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.e->kind + " at " + std::to_string(p.e->position.x) + ", " + std::to_string(p.e->position.y));
    const std::size_t i = (static_cast<std::size_t>(p.probe.y) * W + static_cast<std::size_t>(p.probe.x)) * 4;
    const int before = quiet[i], after = shown[i];
    EXPECT_GT(after - before, 20) << "the telegraph reddens its lane";
    EXPECT_GE(shown[i], shown[i + 2]) << "in the warning colours, not blue";
  }
}
