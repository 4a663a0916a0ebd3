/*
 * Draws enemies offscreen and judges the picture by counting pixels. For each map, shoot poses a
 * set of enemies, renders them, hides them and renders again, so the difference between the two
 * pictures is what the enemies add. A second test checks what an enemy's look holds when its art
 * folder does not exist. Without an offscreen renderer the shot comes back empty, and the picture
 * test stops there.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyLook.hpp"
#include "core/Art.hpp"
#include "core/Sprite.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/Renderer.hpp"
#include "world/World.hpp"

using namespace zorvat;

namespace {

struct Shot {
  std::vector<std::uint8_t> pixels;
  // Pixels in the colour of the missing-art checker, counted in the picture with enemies.
  int magenta = 0;
  int changed = 0;  // pixels the enemies changed
};

// A mission with enemies of many kinds posed around the drop point: an alerted armoured brute,
// a hurt sentry, a drone part-way to spotting, a tower whose light is on the pilot. Drawn with
// the enemies and without, the picture saved beside the test output.
Shot shoot(const std::string& map_id) {
  const int W = 1200, H = 760;
  auto renderer = Renderer::create_offscreen(W, H);
  if (!renderer) return {};
  SceneTree tree;
  auto owned = std::make_unique<World>();
  owned->setup(map_id, 8, Json::object());
  World* w = tree.root()->add_child(std::move(owned));
  for (Enemy* e : w->living_enemies()) e->visible = false;
  Pilot* p = w->local_pilot();
  const Vec2 at = p ? p->position : w->world_size() * 0.5f;
  // The spot is moved to open ground if it falls in a wall, so an enemy may stand a little off its
  // offset. The result can be null, so callers check it before posing further.
  auto put = [&](const char* kind, Vec2 off, Vec2 face) {
    Enemy* e = w->spawn_enemy(kind, w->_open_spot(at + off), false);
    if (e) e->face = face.normalized();
    return e;
  };
  const char* kinds[] = {"skitter", "spitter", "leaper", "sniper", "mortar", "jugg"};
  for (int i = 0; i < 6; ++i)
    put(kinds[i], Vec2{-420.0f + 170.0f * static_cast<float>(i), 230.0f}, Vec2{0.3f, -1.0f});
  if (Enemy* b = put("brute", {260, -120}, {-1, 0.2f})) {
    b->armored = true;
    b->armor = 1;
    b->alerted = true;
  }
  if (Enemy* s = put("sentry", {-300, -140}, {1, 0})) s->hp *= 0.6f;
  if (Enemy* d = put("drone", {-140, -230}, {0.6f, 1})) d->spotting = 0.45f;
  if (Enemy* t = put("beacon", {430, 60}, {-1, 0.3f})) {
    t->alerted = true;
    t->spotting = 0.6f;
  }
  w->threat = 8;
  for (Enemy* e : w->living_enemies()) e->net_visual();
  auto* cam = tree.root()->make_child<Camera2D>();
  cam->smoothing_enabled = false;
  cam->zoom = 0.8f;
  cam->position = at + Vec2{0, 0};
  // A single frame, so the enemies are drawn almost exactly as posed. Camera smoothing is off so
  // that the view is already in place.
  tree.step_frame(1.0 / 60);
  renderer->render(tree);
  Shot shot{renderer->read_pixels()};
  const std::string out = ::testing::TempDir() + "enemies_" + map_id + ".png";
  if (renderer->capture_png(out)) std::printf("enemy shot: %s\n", out.c_str());
  for (Enemy* e : w->living_enemies()) e->visible = false;
  // No step runs between the two renders, so ground and pilot are the same in both and cancel out.
  renderer->render(tree);
  const std::vector<std::uint8_t> bare = renderer->read_pixels();
  // Four bytes a pixel, of which the fourth is not compared.
  for (std::size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
    const std::uint8_t* px = &shot.pixels[i];
    shot.magenta += px[0] > 200 && px[1] < 40 && px[2] > 200;
    // The three channel differences are added: 10 in each makes 30 and does not count, 11 in each
    // does. This leaves out faint noise.
    shot.changed += std::abs(px[0] - bare[i]) + std::abs(px[1] - bare[i + 1]) + std::abs(px[2] - bare[i + 2]) > 30;
  }
  return shot;
}

}  // namespace

TEST(EnemyShot, EnemiesDrawFromTheirSheetsWithRingsConesAndBars) {
  if (!FileSystem::is_file(Art::root() + "/bots/crawler_sheet.png")) GTEST_SKIP() << "assets not generated";
  for (const char* id : {"earth_01", "earth_06"}) {
    SCOPED_TRACE(id);
    const Shot s = shoot(id);
    ASSERT_FALSE(s.pixels.empty());
    EXPECT_LT(s.magenta, 50) << "no sheet shows as the missing-art checker";
    EXPECT_GT(s.changed, 20000) << "the enemies, their rings and cones are drawn";
  }
}

TEST(EnemyShot, MissingSheetIsLeftOutNotChecked) {
  const std::string root = Art::root();
  // The art root is shared by the whole process, so the old one is kept and put back below.
  Art::set_root("no-such-art-folder");
  SceneTree tree;
  auto owned = std::make_unique<World>();
  owned->setup("earth_01", 1, Json::object());
  World* w = tree.root()->add_child(std::move(owned));
  Enemy* e = w->spawn_enemy("skitter", w->_find_char('P') + Vec2{200, 0});
  ASSERT_NE(e, nullptr);
  // The look itself must still exist; only its sprites are absent.
  ASSERT_NE(e->look(), nullptr);
  EXPECT_EQ(e->look()->head(), nullptr);
  EXPECT_EQ(e->look()->head_flash(), nullptr);
  Art::set_root(root);
  // Spawned after the root is restored, this one must find its sheet, so the earlier miss may not
  // be remembered.
  Enemy* f = w->spawn_enemy("skitter", w->_find_char('P') + Vec2{260, 0});
  if (FileSystem::is_file(Art::root() + "/bots/crawler_sheet.png")) {
    ASSERT_NE(f->look()->head(), nullptr);
    EXPECT_EQ(f->look()->head()->hframes(), Art::FACINGS);
  }
}
