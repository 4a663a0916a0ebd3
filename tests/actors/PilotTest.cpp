/*
 * Runs real Pilot objects in a small walled room and checks walking, dashing, damage, recovery,
 * loadouts, upgrades and how a remote copy follows its reports. The fixture joins one Input, one
 * SceneTree and one room. A test adds a pilot, presses actions or sets fields directly, advances
 * whole physics steps, then reads the pilot's fields and the names and texts the room recorded.
 * Pilots stay in the tree until the test ends or removes them, and they all share the same Input
 * and the same room, so a key press or a room setting reaches every one of them.
 */
#include <gtest/gtest.h>

#include "data/gear/Kit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/GameInput.hpp"
#include "data/Threat.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/nav/AStarGrid.hpp"

using namespace zorvat;

namespace {

// A walled room 10 x 6 cells of 80 px with one pillar column at x = 6, rows 1 to 4. Opening one
// of its cells gives the room a way round the pillar and a path grid.
class RoomWorld : public ActorWorld {
 public:
  static constexpr int W = 10, H = 6;
  RoomWorld() : ActorWorld("Room") {
    _space.reset(W, H, 80.0f);
    _solid.assign(static_cast<std::size_t>(W * H), 0);
    // Column 6 joins the top and bottom walls, so the floor is split into x 80-480 and x 560-720
    // until a cell is opened.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        _solid[static_cast<std::size_t>(y * W + x)] = (x == 0 || y == 0 || x == W - 1 || y == H - 1 || x == 6);
    _space.set_cells(_solid);
  }
  // The cell must lie inside the grid, as the index is not checked: (6, 4) becomes 4 * 10 + 6 =
  // 46. Physics cells and path grid are both refilled from _solid, so that walls and routes agree.
  void open(GridCell c) {
    _solid[static_cast<std::size_t>(c.y * W + c.x)] = 0;
    _space.set_cells(_solid);
    _paths.resize(W, H);
    _paths.set_cell_size({80.0f, 80.0f});
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) _paths.set_solid({x, y}, _solid[static_cast<std::size_t>(y * W + x)] != 0);
    _has_paths = true;
  }
  std::vector<Vec2> find_path(Vec2 from, Vec2 to) override {
    // A room that was never opened offers no path at all, which is what the sliding tests rely on.
    if (!_has_paths) return {};
    std::vector<Vec2> points = _paths.find_point_path(cell_of(from), cell_of(to));
    // The grid's points belong to cells, so the last one is replaced by the exact target.
    // Otherwise a follower would stop at a grid point instead of at the position asked for.
    if (!points.empty()) points.back() = to;
    return points;
  }
  const PhysicsSpace& space() const override { return _space; }
  // The answer ignores the position and radius, so a test switches it for the whole room with one
  // flag.
  bool alert_enemy_near(Vec2, float) const override { return enemy_near; }
  void on_pilot_down(Pilot& p) override { downs.push_back(p.get_name()); }
  void float_text(Vec2, const std::string& text, Color) override { texts.push_back(text); }

  bool enemy_near = false;
  std::vector<std::string> downs;
  std::vector<std::string> texts;

 private:
  PhysicsSpace _space;
  // Row by row, indexed y * W + x, with nonzero meaning solid. It is kept after construction
  // because open() changes one cell and passes the whole table on again.
  std::vector<std::uint8_t> _solid;
  AStarGrid _paths;
  bool _has_paths = false;
};

class PilotFixture : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    world = tree.root()->make_child<RoomWorld>();
  }
  // Input's current pointer refers to a member of this fixture, so it has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { Input::reset_current(); }

  // Position, world, threat and loadout are all set before add_child, because tests read the
  // resulting gear straight afterwards with no step in between. The threat is written to the
  // shared room, so each call also changes it for pilots added earlier.
  Pilot* add_pilot(Vec2 at, Json loadout = Json::object(), int threat = 1) {
    world->threat = threat;
    auto p = std::make_unique<Pilot>();
    p->position = at;
    p->world = world;
    p->loadout = std::move(loadout);
    return world->add_child(std::move(p));
  }
  // Rounds to the nearest whole step: at 60 steps a second, 0.16 s is 9.6 and runs 10 steps. A
  // time shorter than half a step runs none.
  void seconds(double s) { tree.step_fixed(static_cast<int>(s * SceneTree::PHYSICS_FPS + 0.5)); }

  // Declared before the tree and therefore destroyed after it, so the input outlives the nodes.
  Input input;
  SceneTree tree;
  RoomWorld* world = nullptr;
};

}  // namespace

TEST_F(PilotFixture, WalksAtItsSpeedAndStopsAtAWall) {
  Pilot* p = add_pilot({100, 240});
  input.action_press("move_right");
  seconds(1.0);
  EXPECT_NEAR(p->position.x, 100 + Pilot::SPEED, 1.0f);
  EXPECT_NEAR(p->position.y, 240, 0.01f);
  // Three seconds at 270 px/s would be 810 px, far beyond the pillar, so only the wall can decide
  // where the body ends up.
  seconds(2.0);
  // The pillar's left face is at x = 480: the body rests against it, never inside.
  EXPECT_NEAR(p->position.x, 480 - Pilot::RADIUS, 0.5f);
  // Down-right along the pillar slides down, no sticking.
  input.action_press("move_down");
  const float y0 = p->position.y;
  // Both keys are held, so the downward share is 270 / sqrt(2), about 191 px/s, or some 48 px in
  // 0.25 s. Asking for 30 leaves room for the contact with the wall.
  seconds(0.25);
  EXPECT_GT(p->position.y, y0 + 30.0f);
  EXPECT_LE(p->position.x, 480 - Pilot::RADIUS + 0.5f);
}

TEST_F(PilotFixture, TouchStickWinsOverKeysAndDiagonalsAreNotFaster) {
  Pilot* p = add_pilot({200, 240});
  input.action_press("move_right");
  input.action_press("move_down");
  seconds(0.5);
  // Half a second covers 135 px in a straight line. Without normalising the two keys it would be
  // about 191.
  EXPECT_NEAR(p->position.distance_to({200, 240}), Pilot::SPEED * 0.5f, 1.0f);
  // Both keys stay pressed, so going straight left with no change in y shows that the stick
  // replaces them and is not added to them.
  p->touch_move = {-1, 0};
  const Vec2 at = p->position;
  seconds(0.5);
  EXPECT_NEAR(p->position.x, at.x - Pilot::SPEED * 0.5f, 1.0f);
  EXPECT_NEAR(p->position.y, at.y, 0.01f);
}

TEST_F(PilotFixture, DashRushesForItsTimeThenWaitsForItsCooldown) {
  Pilot* p = add_pilot({100, 320});
  input.action_press("move_right");
  tree.step_fixed(1);
  const float x0 = p->position.x;
  input.action_press("dash");
  tree.step_fixed(1);
  // The full time is still there after the step that starts the dash: that step does not count it
  // down.
  EXPECT_FLOAT_EQ(p->_dash_t, Pilot::DASH_TIME);
  EXPECT_FLOAT_EQ(p->_dash_cd, Pilot::DASH_COOLDOWN);
  seconds(Pilot::DASH_TIME);
  // One walking step plus a dash of 1100 px/s for 0.16 s.
  const float dashed = p->position.x - x0;
  // The dash time is 9.6 steps, so the rush ends between two steps. The tolerance of 20 px covers
  // one dash step of 1100 / 60, about 18.3 px.
  EXPECT_NEAR(dashed, Pilot::SPEED / 60.0f + Pilot::DASH_SPEED * Pilot::DASH_TIME, 20.0f);
  // Holding the button does not repeat; a new press inside the cooldown does nothing.
  input.action_release("dash");
  tree.step_fixed(1);
  input.action_press("dash");
  tree.step_fixed(1);
  EXPECT_FLOAT_EQ(p->_dash_t, 0.0f);
  input.action_release("dash");
  // Waits a whole cooldown from here, so the result does not depend on how much of it had already
  // run.
  seconds(Pilot::DASH_COOLDOWN);
  input.action_press("dash");
  tree.step_fixed(1);
  EXPECT_GT(p->_dash_t, 0.0f);
}

TEST_F(PilotFixture, DashWithoutMoveInputGoesTheAimWayAndRootedDoesNotDash) {
  Pilot* p = add_pilot({200, 240});
  p->aim_dir = {0, 1};
  input.action_press("dash");
  tree.step_fixed(1);
  EXPECT_EQ(p->_dash_dir, (Vec2{0, 1}));
  Pilot* q = add_pilot({200, 320});
  q->rooted = true;
  // Both pilots read the same Input. The release and the step after it make the next press a new
  // one, so q stays put because it is rooted and not for lack of a press.
  input.action_release("dash");
  p->_dash_cd = 0;
  tree.step_fixed(1);
  input.action_press("dash");
  tree.step_fixed(1);
  EXPECT_FLOAT_EQ(q->_dash_t, 0.0f);
  EXPECT_EQ(q->position, (Vec2{200, 320}));
}

// The hits follow each other with no physics step between, so each one has to count in full and no
// refill can blur the numbers.
TEST_F(PilotFixture, HitsEmptyTheShieldFirstThenHealth) {
  Pilot* p = add_pilot({200, 240});
  p->hurt(30, {100, 240}, "skitter");
  EXPECT_FLOAT_EQ(p->shield, 20);
  EXPECT_FLOAT_EQ(p->hp, 100);
  EXPECT_TRUE(world->texts.empty());
  EXPECT_GT(p->_knock.x, 0.0f);  // pushed away from where the hit came from
  // Exactly emptying the shield breaks it and costs no health.
  p->hurt(20, {100, 240}, "skitter");
  EXPECT_FLOAT_EQ(p->shield, 0);
  EXPECT_FLOAT_EQ(p->hp, 100);
  EXPECT_EQ(world->texts, (std::vector<std::string>{"SHIELD DOWN"}));
  p->hurt(25, {100, 240}, "skitter");
  EXPECT_FLOAT_EQ(p->hp, 75);
  // The text marks the moment the shield breaks. A hit on a shield that is already empty adds no
  // second one.
  EXPECT_EQ(world->texts.size(), 1u);
  // A hit bigger than the shield spills into health.
  p->shield = 10;
  // The shield takes 10 of the 30 and health the other 20: 75 - 20 = 55.
  p->hurt(30, {100, 240}, "spitter");
  EXPECT_FLOAT_EQ(p->hp, 55);
}

TEST_F(PilotFixture, IgnoredHitsChangeNothing) {
  struct Case {
    const char* name;
    void (*set)(Pilot&, RoomWorld&);
  };
  const Case cases[] = {
      {"dashing", [](Pilot& p, RoomWorld&) { p._dash_t = 0.1f; }},
      {"immune", [](Pilot& p, RoomWorld&) { p.immune = true; }},
      {"down", [](Pilot& p, RoomWorld&) { p.dead = true; }},
      {"mission over", [](Pilot&, RoomWorld& w) { w.finished = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The room is shared by all cases, so the flag set by the last one is cleared. The other cases
    // change only their own new pilot.
    world->finished = false;
    Pilot* p = add_pilot({200, 240});
    c.set(*p, *world);
    // 500 is more than shield and health together, so a hit that got through even in part would
    // show.
    p->hurt(500, {100, 240}, "brute charge");
    p->friendly_hit(500, {100, 240}, "your own rocket");
    EXPECT_FLOAT_EQ(p->hp, 100);
    EXPECT_FLOAT_EQ(p->shield, 50);
    EXPECT_EQ(p->_knock, Vec2{});
    EXPECT_FLOAT_EQ(p->_flash, 0.0f);
    // An ignored hit must not restart the refill delay either.
    EXPECT_FLOAT_EQ(p->_shield_wait, 0.0f);
  }
  // The "down" case sets dead by hand, so a name in this list could only come from a hit that was
  // wrongly counted.
  EXPECT_TRUE(world->downs.empty());
}

TEST_F(PilotFixture, GlassDoublesAndPlatesSoftenWhenStandingStill) {
  world->mods = {"glass"};
  Pilot* p = add_pilot({200, 240});
  p->shield = 0;
  // Doubled to 20, with no shield to take a share: 100 - 20 = 80.
  p->hurt(10, {100, 240}, "?");
  EXPECT_FLOAT_EQ(p->hp, 80);
  world->mods.clear();
  p->add_chip("plates");
  p->add_chip("plates");  // level 2: 0.3 + 0.1
  p->velocity = {};
  // Level 2 takes off 0.4, so 10 becomes 6 and health goes from 80 to 74. The same hit on a moving
  // pilot costs the full 10.
  p->hurt(10, {100, 240}, "?");
  EXPECT_FLOAT_EQ(p->hp, 74);
  p->velocity = {100, 0};
  p->hurt(10, {100, 240}, "?");
  EXPECT_FLOAT_EQ(p->hp, 64);
}

TEST_F(PilotFixture, FriendlyFireOnlyEverTakesShield) {
  Pilot* p = add_pilot({200, 240});
  p->friendly_hit(20, {100, 240}, "your own grenade");
  EXPECT_FLOAT_EQ(p->shield, 30);
  EXPECT_FLOAT_EQ(p->_flash, 0.08f);
  EXPECT_NEAR(p->_knock.x, Pilot::FRIENDLY_KNOCK, 0.01f);
  // Only 30 is left in the shield. The other 970 is dropped and does not spill into health as it
  // would in hurt().
  p->friendly_hit(1000, {100, 240}, "your own rocket");
  EXPECT_FLOAT_EQ(p->shield, 0);
  EXPECT_FLOAT_EQ(p->hp, 100);
  EXPECT_EQ(world->texts, (std::vector<std::string>{"SHIELD DOWN"}));
  // On an empty shield it does nothing at all.
  p->_flash = 0;
  // The earlier hits left these values set. Once they are cleared, any change can only come from
  // the next call.
  p->_knock = {};
  p->_shield_wait = 0;
  p->friendly_hit(1000, {100, 240}, "your own rocket");
  EXPECT_FLOAT_EQ(p->hp, 100);
  EXPECT_FLOAT_EQ(p->_flash, 0);
  EXPECT_EQ(p->_knock, Vec2{});
  EXPECT_FLOAT_EQ(p->_shield_wait, 0);
}

TEST_F(PilotFixture, GoesDownThenGetsUpUntouchable) {
  Pilot* p = add_pilot({200, 240});
  // The room records pilots that go down by name, so this one needs a known name.
  p->set_name("Pilot1");
  p->hurt(500, {100, 240}, "jugg");
  EXPECT_TRUE(p->dead);
  EXPECT_FLOAT_EQ(p->hp, 0);
  EXPECT_EQ(world->downs, (std::vector<std::string>{"Pilot1"}));
  // Down: timers stand still and nothing moves it.
  input.action_press("move_right");
  const float wait = p->_shield_wait;
  seconds(1.0);
  EXPECT_EQ(p->position, (Vec2{200, 240}));
  EXPECT_FLOAT_EQ(p->_shield_wait, wait);
  EXPECT_FLOAT_EQ(p->shield, 0);

  // No dash was made in this test, so the direction get_up() rushes in is set by hand.
  p->_dash_dir = {1, 0};
  p->get_up();
  EXPECT_FALSE(p->dead);
  EXPECT_FLOAT_EQ(p->hp, 50);
  EXPECT_FLOAT_EQ(p->_dash_t, 0.6f);
  // Getting up runs the dash timer for 0.6 s, and a running dash timer is what makes hurt() ignore
  // the hit.
  p->hurt(500, {100, 240}, "jugg");
  EXPECT_FLOAT_EQ(p->hp, 50);
  // It rushes on in its last dash direction while untouchable.
  seconds(0.3);
  // At dash speed 0.3 s would be 330 px and end at x = 530, behind the pillar's face at 480. The
  // check therefore asks only for more than 200 px.
  EXPECT_GT(p->position.x, 200 + 200.0f);
  EXPECT_NEAR(p->position.y, 240, 0.01f);
}

TEST_F(PilotFixture, LastStandSavesOncePerMission) {
  Pilot* p = add_pilot({200, 240}, Json{{"kchips", {{"laststand", 2}}}});
  p->hurt(500, {100, 240}, "jugg");
  EXPECT_FALSE(p->dead);
  EXPECT_FLOAT_EQ(p->hp, 1);
  EXPECT_FLOAT_EQ(p->_dash_t, 1.5f);
  EXPECT_EQ(world->texts.back(), "LAST STAND!");
  // The rescue also starts 1.5 s of dash time. Without clearing it, the second hit would be
  // ignored for that reason and would say nothing about the chip being spent.
  p->_dash_t = 0;
  p->hurt(500, {100, 240}, "jugg");
  EXPECT_TRUE(p->dead);
  EXPECT_EQ(world->downs.size(), 1u);
}

TEST_F(PilotFixture, UpGrowsByLevelAndAddChipStopsAtItsLimits) {
  Pilot* p = add_pilot({200, 240});
  // Zero while the upgrade is not held. After that it is the first value plus the second for each
  // further level: 0.25 + 2 * 0.12 = 0.49 at level 3.
  EXPECT_FLOAT_EQ(p->up("rapid", 0.25f, 0.12f), 0.0f);
  const float expect[] = {0.25f, 0.37f, 0.49f};
  for (float e : expect) {
    EXPECT_TRUE(p->add_chip("rapid"));
    EXPECT_FLOAT_EQ(p->up("rapid", 0.25f, 0.12f), e);
  }
  EXPECT_FALSE(p->add_chip("rapid"));  // level 3 is the top
  EXPECT_EQ(p->chip_level("rapid"), 3);
  EXPECT_TRUE(p->add_chip("pierce"));
  EXPECT_FALSE(p->add_chip("pierce"));  // does not stack
  EXPECT_FALSE(p->add_chip("no_such_upgrade"));
  // Each id is listed once whatever its level, in the order picked, and refused picks leave no
  // trace.
  EXPECT_EQ(p->chips, (std::vector<std::string>{"rapid", "pierce"}));
}

TEST_F(PilotFixture, SixDifferentUpgradesAtMostButHeldOnesStillRise) {
  Pilot* p = add_pilot({200, 240});
  for (const char* id : {"rapid", "heavy", "legs", "pierce", "lucky", "reach"}) EXPECT_TRUE(p->add_chip(id)) << id;
  EXPECT_FALSE(p->can_add_chip("shield"));
  EXPECT_FALSE(p->add_chip("shield"));
  // The limit counts different ids and not levels, which is why a held one can still rise below.
  EXPECT_EQ(p->chips.size(), static_cast<std::size_t>(Kit::MAX_CHIPS));
  EXPECT_TRUE(p->add_chip("rapid"));  // a seventh pick may still raise one held
  EXPECT_EQ(p->chip_level("rapid"), 2);
  EXPECT_FALSE(p->add_chip("pierce"));
}

TEST_F(PilotFixture, RunUpgradesAndMechChipsShapeTheStats) {
  Pilot* p = add_pilot({200, 240}, Json{{"gun", "pulse"},
                                        {"kchips", {{"steady", 3}, {"quickseal", 9}, {"dragon", 1}, {"overheat", 1}}}});
  // Another gun's chip is dropped; marks are clamped to 3.
  EXPECT_EQ(p->kc("dragon"), 0);
  EXPECT_EQ(p->kc("quickseal"), 3);
  EXPECT_EQ(p->kc("overheat"), 1);
  // 50 plus 20 from the chip "steady" at mark 3.
  EXPECT_FLOAT_EQ(p->max_shield(), 70);
  EXPECT_FLOAT_EQ(p->shield_delay(), 3.0f - 0.8f);

  EXPECT_TRUE(p->add_chip("shield"));
  // The current shield was still 50 here, below the maximum of 70. Picking the upgrade raises the
  // current value as well as the maximum.
  EXPECT_FLOAT_EQ(p->shield, 75);  // +25 at once
  EXPECT_TRUE(p->add_chip("shield"));
  EXPECT_FLOAT_EQ(p->shield, 87);  // +12 at a later level
  // The upgrade's two levels give 25 + 12 = 37, on top of the base 50 and the chip's 20.
  EXPECT_FLOAT_EQ(p->max_shield(), 50 + 37 + 20);

  p->add_chip("legs");
  EXPECT_FLOAT_EQ(p->move_speed(), 270 * 1.12f);
  // Any live node will do as a load, so the pilot carries itself. The factors multiply: 270 * 1.12
  // * 0.65 is about 197 px/s.
  p->carrying = p;
  EXPECT_FLOAT_EQ(p->move_speed(), 270 * 1.12f * 0.65f);
  p->carrying = Handle<Node>();

  for (int i = 0; i < 3; ++i) p->add_chip("quickdash");
  EXPECT_FLOAT_EQ(p->dash_cooldown(), 0.75f);
  p->add_chip("apround");
  EXPECT_EQ(p->gun_ap(), p->gun.ap + 1);
  EXPECT_FLOAT_EQ(p->fire_interval(1.0f), 1.0f / static_cast<float>(p->gun.rate * 1.3));

  EXPECT_EQ(p->grenades, 2);
  // Raises the limit and hands over the extra grenade at once, so no cooldown is needed to fill
  // it.
  p->add_chip("bandolier");
  EXPECT_EQ(p->grenades, 3);
  EXPECT_EQ(p->max_grenades(), 3);
}

TEST_F(PilotFixture, LoadoutFallbacksAndCallInSlotsByLevel) {
  struct Case {
    int threat;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {3, {"napalm"}},
      {4, {"napalm", "turret"}},
      {7, {"napalm", "turret", "decoy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threat);
    Pilot* p = add_pilot({200, 240},
                         Json{{"gun", "laser_9000"}, {"gadget", "banana"}, {"missile", "x"}, {"zorvation", "y"},
                              {"callins", Json::array({"napalm"})}, {"kchips", "not a record"}},
                         c.threat);
    // One call-in is chosen, and the slots that the threat level opens beyond it are filled up:
    // one slot at 3, two at 4, three at 7.
    EXPECT_EQ(p->call_ids, c.calls);
    EXPECT_EQ(p->call_cd, std::vector<float>(c.calls.size(), 0.0f));
    // The requested id is kept as it came, while the definition falls back to "pulse". To learn
    // which gun is really in use, read gun.id.
    EXPECT_EQ(p->gun_id, "laser_9000");
    EXPECT_EQ(p->gun.id, "pulse");
    EXPECT_EQ(p->gadget_id, "frag");
    EXPECT_EQ(p->missile_id, "hunter");
    EXPECT_EQ(p->zorvation_id, "overclock");
    EXPECT_TRUE(p->kchips.empty());
  }
}

TEST_F(PilotFixture, ShieldRefillsAfterItsDelayAndSelfRepairStopsAtHalf) {
  Pilot* p = add_pilot({200, 240});
  p->hurt(80, {100, 240}, "?");  // shield gone, hp 70
  // Set below half of the 100 health, so that self repair has something to do.
  p->hp = 30;
  seconds(2.9);
  EXPECT_FLOAT_EQ(p->shield, 0);
  // Now 3.9 s after the hit: past the shield's 3 s delay, but short of the 6 s for health. The
  // next wait brings it to 6.4 s.
  seconds(1.0);
  EXPECT_GT(p->shield, 0);
  EXPECT_FLOAT_EQ(p->hp, 30);  // self repair waits 6 s after the hit
  seconds(2.5);
  EXPECT_GT(p->hp, 30);
  seconds(60);
  EXPECT_FLOAT_EQ(p->hp, 50);
  EXPECT_FLOAT_EQ(p->shield, 50);
}

TEST_F(PilotFixture, CloseEnemiesHalveTheRefillFromLevelFour) {
  for (int level : {3, 4}) {
    SCOPED_TRACE(level);
    world->enemy_near = true;
    Pilot* p = add_pilot({200, 240}, Json::object(), level);
    // The shield is emptied directly and not by a hit, so no delay runs and one second yields one
    // second's refill.
    p->shield = 0;
    p->hp = 30;
    seconds(1.0);
    const double rate = Threat::SHIELD_RATE[static_cast<std::size_t>(level)];
    EXPECT_NEAR(p->shield, level >= 4 ? rate * 0.5 : rate, 0.5);
    EXPECT_EQ(p->shield_blocked, level >= 4);
    if (level >= 4) {
      EXPECT_FLOAT_EQ(p->hp, 30);  // no self repair past level 3
    }
  }
}

TEST_F(PilotFixture, GrenadesRefillOneAtATime) {
  Pilot* p = add_pilot({200, 240});
  p->grenades = 0;
  // No grenade was thrown, so the clock is started by hand.
  p->gadget_cd = p->gadget_cooldown();
  seconds(p->gadget_cooldown() + 0.05);
  EXPECT_EQ(p->grenades, 1);
  // The clock starts again at once for the second grenade. When the limit of 2 is reached it stays
  // at zero.
  EXPECT_GT(p->gadget_cd, p->gadget_cooldown() - 0.1f);
  seconds(p->gadget_cooldown());
  EXPECT_EQ(p->grenades, 2);
  EXPECT_FLOAT_EQ(p->gadget_cd, 0);
}

TEST_F(PilotFixture, ARemotePilotBelievesOnlyReportsItCouldHaveReached) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case { const char* label; Vec2 report; bool moves; };
  const Case cases[] = {
      {"a walking step", {210, 240}, true},
      {"a dash step", {200 + Pilot::DASH_SPEED / 60.0f, 240}, true},
      {"not a number", {nan, 240}, false},
      {"infinite", {200, inf}, false},
      {"off the map", {-30, 240}, false},
      {"past the map's far edge", {200, 10000}, false},
      {"across the room at once", {420, 240}, false},
  };
  for (const auto& c : cases) {
    Pilot* p = add_pilot({200, 240});
    p->net_role = Pilot::ROLE_REMOTE;
    p->net_pos = c.report;
    seconds(1.0 / 60.0);
    EXPECT_EQ(p->position != Vec2(200, 240), c.moves) << c.label;
    EXPECT_TRUE(std::isfinite(p->position.x) && std::isfinite(p->position.y)) << c.label;
    // Taken out so that the next case steps only its own pilot.
    world->remove_child(p);
  }
}

TEST_F(PilotFixture, ARemotePilotSlidesAlongWallsAndKeepsOneDashClock) {
  // Reports walking straight through the pillar (x 480-560) are followed only up to its face.
  Pilot* p = add_pilot({400, 240});
  p->net_role = Pilot::ROLE_REMOTE;
  p->_since_dash = 0.0f;
  for (int i = 1; i <= 60; ++i) {
    // The reports advance 5 px a step, a little over the walking 4.5, and end at x = 700 on the
    // far side of the pillar.
    p->net_pos = {400.0f + 5.0f * static_cast<float>(i), 240.0f};
    seconds(1.0 / 60.0);
    ASSERT_LE(p->position.x, 480.0f - Pilot::RADIUS + 0.5f) << "step " << i;
  }
  EXPECT_NEAR(p->position.y, 240.0f, 0.5f);
  EXPECT_NEAR(p->_since_dash, 1.0f, 1e-3f);  // once per step, not twice
}

TEST_F(PilotFixture, ARemotePilotLeftBehindACornerGoesRoundToItsReport) {
  // The client went round the pillar's foot while its reports were lost; the next one lies
  // straight across the pillar. Sliding at the pillar's face would hold the copy there for good.
  world->open({6, 4});
  Pilot* p = add_pilot({440, 200});
  p->net_role = Pilot::ROLE_REMOTE;
  // Time passes without a new report, as when they are lost.
  seconds(0.5);
  p->net_pos = {620, 200};
  const auto touches_pillar = [&] {
    // The closest point of the part of the pillar still standing, x 480-560 and y 80-320. From
    // (440, 200) it is (480, 200), 40 px away. The half pixel below lets the body rest against the
    // wall.
    const Vec2 nearest{std::clamp(p->position.x, 480.0f, 560.0f), std::clamp(p->position.y, 80.0f, 320.0f)};
    return p->position.distance_to(nearest) < Pilot::RADIUS - 0.5f;
  };
  // Three seconds, because the way round through the open cell is at least 340 px against 180
  // straight across.
  for (int i = 0; i < 180; ++i) {
    seconds(1.0 / 60.0);
    ASSERT_FALSE(touches_pillar()) << "step " << i << " at " << p->position.x << "," << p->position.y;
  }
  EXPECT_LT(p->position.distance_to({620, 200}), 2.0f);

  // A report inside a wall came by no path: the copy only slides at it.
  Pilot* q = add_pilot({440, 200});
  q->net_role = Pilot::ROLE_REMOTE;
  // This lies in cell (6, 2), which open() left solid.
  q->net_pos = {520, 200};
  seconds(2.0);
  EXPECT_NEAR(q->position.x, 480 - Pilot::RADIUS, 0.5f);
  EXPECT_NEAR(q->position.y, 200, 0.5f);
}
