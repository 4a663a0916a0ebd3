/*
 * Poses moments of a mission on real maps, draws each offscreen and counts pixels close to the
 * colour of what should be on screen. shoot builds the world, calls the pose function, which may
 * let mission time run, and centres the camera on the point it returns. The pixels come back to
 * the test, and the picture is also saved in the test's temporary folder. The expected counts are
 * lower bounds, so a partly hidden ring or label still passes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Survivor.hpp"
#include "core/Art.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/Renderer.hpp"
#include "ui/KitFixture.hpp"
#include "world/MissionFlowFixture.hpp"

using namespace zorvat;
using zorvat::test::MissionFlow;

namespace {

// Pixels close to a colour.
int near_color(const std::vector<std::uint8_t>& px, Color c) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    n += std::abs(px[i] - c.r * 255) + std::abs(px[i + 1] - c.g * 255) + std::abs(px[i + 2] - c.b * 255) < 60;
  return n;
}

class FlowShot : public MissionFlow {
 protected:
  // Builds a real map's mission, poses it, and draws it around a point.
  std::vector<std::uint8_t> shoot(const std::string& map_id, const std::string& name,
                                  const std::function<Vec2()>& pose) {
    auto renderer = Renderer::create_offscreen(1200, 760);
    if (!renderer) return {};
    auto w = std::make_unique<World>();
    w->game = game;
    w->setup(map_id, 3, Json::object());
    // The world must be set before pose runs, since the pose functions reach it and its pilot
    // through the fixture.
    world = tree.root()->add_child(std::move(w));
    // Keeps waves and alarms from disturbing the scene while a pose runs for several seconds.
    if (Director* d = world->get_director()) d->set_physics_process(false);
    for (Enemy* e : world->living_enemies()) e->visible = false;
    const Vec2 at = pose();
    auto* cam = tree.root()->make_child<Camera2D>();
    cam->smoothing_enabled = false;
    cam->zoom = 0.85f;
    cam->position = at;
    cam->make_current();
    tree.step_frame(1.0 / 60);
    renderer->render(tree);
    const std::string out = ::testing::TempDir() + "flow_" + name + ".png";
    if (renderer->capture_png(out)) std::printf("flow shot: %s\n", out.c_str());
    std::vector<std::uint8_t> px = renderer->read_pixels();
    // Queued nodes are freed by the zero-length step below, so the next call in the same test
    // starts without this world or its camera.
    world->queue_free();
    cam->queue_free();
    tree.step_frame(0.0);
    return px;
  }
};

}  // namespace

TEST_F(FlowShot, ARelayWorkedASurvivorLedTheHoldAndTheShipLeaving) {
  if (!FileSystem::is_file(Art::root() + "/hero/dropship.png")) GTEST_SKIP() << "assets not generated";
  ASSERT_TRUE(zorvat::test::load_package_fonts(*game));
  const auto relay = shoot("earth_01", "relay", [&] {
    Relay* r = world->relays.at(0).get();
    // Both mechs stand within 64 px of the relay and stay there for 12 s, so the picture shows the
    // work under way.
    pilot()->position = r->position + Vec2{-40.0f, 30.0f};
    add_pilot(r->position + Vec2{60.0f, -20.0f});
    seconds(12.0);
    return r->position;
  });
  ASSERT_FALSE(relay.empty());
  // The two mechs stand on part of the ring.
  EXPECT_GT(near_color(relay, Palette::AMBER), 1200) << "the work ring and label";
  EXPECT_GT(near_color(relay, Palette::GREEN), 300) << "the team line";

  const auto led = shoot("earth_04", "survivor", [&] {
    auto* s = dynamic_cast<Survivor*>(world->tasks.at(0).get());
    // Set by hand, which skips the pick-up and goes straight to the survivor being led.
    s->state = MissionTask::CARRIED;
    s->hp = s->max_hp * 0.6f;
    pilot()->position = s->position + Vec2{160.0f, 0.0f};
    seconds(0.6);
    // Read after the run, so the camera centres on where the survivor has got to.
    return s->position;
  });
  EXPECT_GT(near_color(led, Color::hex("#FF9A3D")), 150) << "the orange suit";

  const auto hold = shoot("earth_01", "hold", [&] {
    world->_start_extract();
    pilot()->position = world->evac->position + Vec2{30.0f, 40.0f};
    seconds(1.2);
    return world->evac->position;
  });
  EXPECT_GT(near_color(hold, Palette::GREEN), 3000) << "the zone, the arrow and the hold arc";

  const auto leaving = shoot("earth_01", "dropship", [&] {
    world->_start_extract();
    pilot()->position = world->evac->position;
    // Waits up to 3 s for the ship to exist. The 4.9 s after that reach its departure, and the
    // camera looks right of and above the zone to catch it.
    until([&] { return world->ship; }, 3.0);
    seconds(4.9);
    return world->evac->position + Vec2{250.0f, -100.0f};
  });
  EXPECT_GT(near_color(leaving, Color::hex("#F4704F")), 200) << "the engine flames";

  const auto hive = shoot("earth_02", "hive", [&] {
    MissionTask* t = world->tasks.at(0).get();
    pilot()->position = t->position + Vec2{70.0f, 20.0f};
    // Long enough for the planting to show its arc, with the pilot about 73 px from the hive.
    seconds(6.0);
    return t->position;
  });
  EXPECT_GT(near_color(hive, Palette::AMBER), 250) << "the ring, the planting arc and the label";
}
