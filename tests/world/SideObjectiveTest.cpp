/*
 * Builds missions at fixed seeds and checks the second objective and the secret: where they are
 * placed, how their tallies read on screen, and when the objective pays out. The Side fixture
 * holds one mission at a time. A test builds one, takes its guards through guards(), brings some
 * of them down and lets time run so that the world's own check updates `stats`. SideStatus turns
 * those stats into text, so its tests need a hand-filled record and no world. Placement must
 * repeat for a seed and leave the mission generator as it was, which several tests check by
 * comparing positions or generator states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "actors/enemies/EnemyKindStats.hpp"
#include "actors/objects/Secret.hpp"
#include "actors/objects/SideMark.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "data/maps/Maps.hpp"
#include "engine/math/Geometry.hpp"
#include "world/MissionFlowFixture.hpp"
#include "world/SideStatus.hpp"
#include "tests/support/TestRows.hpp"

namespace zorvat::test {
namespace {

// The yard with the given cells set.
std::vector<std::string> cells(std::vector<std::string> rows, std::initializer_list<std::tuple<int, int, char>> marks) {
  // A mark is (x, y, character) while the rows are indexed by y first, so {8, 5, 'W'} writes
  // column 8 of row 5. Nothing checks the range, so each mark must lie inside the rows. The rows
  // come in by value, so the caller's own layout stays as it was.
  for (const auto& [x, y, ch] : marks) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = ch;
  return rows;
}

// A yard too small for any spot 950 px from its drop point, nor for a secret 800 px away.
std::vector<std::string> pocket() { return yard(12, 8); }

// Pointers taken from a mission (enemies, pilot, drones) belong to that mission, so copy out any
// value that has to be compared after another build().
class Side : public MissionFlow {
 protected:
  // A mission on the given rows (a real map's own rows when empty) at a level and seed.
  World* build(const std::string& map_id, std::vector<std::string> rows, int threat, std::int64_t seed,
               Json gear = Json::object(), int mode = World::SOLO) {
    // A test may build many times, so the earlier mission leaves the tree before the next one
    // enters and two are never ticked side by side.
    if (world) tree.root()->remove_child(world);
    world = nullptr;
    // The seed is set before the mission exists, so nothing in setup() can run on an earlier test
    // seed.
    game->seed_override = seed;
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = mode;
    // Both co-op modes get the same two player ids; a solo mission keeps its default list.
    if (mode != World::SOLO) w->net_players = {1, 2};
    w->setup(map_id, threat, gear);
    if (!rows.empty()) {
      // The rows are replaced after setup() and before the mission joins the tree. They move into
      // the fixture's `text`, which outlives this call, and not into a local that would end with
      // it.
      text = std::move(rows);
      lay_rows(*w, text);
    }
    world = add_held(tree, std::move(w));
    return world;
  }
  // The first seed from 1 on that gives the kind on the yard.
  World* yard_with(const std::string& kind, int threat, std::vector<std::string> rows = yard()) {
    // Seeds 1 to 199 are tried. ADD_FAILURE does not end the test, so on a miss the caller carries
    // on with the mission of the last seed, whose kind is a different one.
    for (std::int64_t seed = 1; seed < 200; ++seed) {
      build("earth_01", rows, threat, seed);
      if (world->side_kind == kind) return world;
    }
    ADD_FAILURE() << "no seed gives " << kind;
    return world;
  }
  // Skips handles whose enemy is gone, so the result can be shorter than side_guards. A guard that
  // is flagged dead but not yet freed is still listed. The order is that of side_guards.
  std::vector<Enemy*> guards() const {
    std::vector<Enemy*> out;
    for (const Handle<Enemy>& g : world->side_guards)
      if (g) out.push_back(g.get());
    return out;
  }
  // The cast also accepts classes derived from T. A child waiting for deletion is still among the
  // children, so it is left out here and counts as gone.
  template <class T>
  std::vector<T*> in_actors() const {
    std::vector<T*> out;
    for (const auto& c : world->actors->children())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->is_queued_for_deletion()) out.push_back(t);
    return out;
  }
  // Stays empty unless a test connects the world's `shouted` signal to it.
  std::vector<std::string> shouts;
};

// --- the readouts ---

TEST(SideStatusRead, StatusAndExtrasLineFollowTheTallies) {
  // One stats record and what both readouts must make of it. An empty title means the whole status
  // must be empty, while `extras` can still name the secret.
  struct Case {
    const char* what;
    Json record;
    const char* title;
    const char* line;
    bool done;
    bool has_at;
    const char* extras;
  };
  const Case cases[] = {
      {"nothing placed", Json::object(), "", "", false, false, ""},
      {"only a secret", {{"secret", false}}, "", "", false, false, "★ SECRET: HIDDEN"},
      {"stronghold",
       {{"side_kind", "stronghold"}, {"side_left", 5}, {"side", false}, {"side_at", {400, 320}}, {"secret", false}},
       "STRONGHOLD", "Clear the stronghold · 5 LEFT", false, true,
       "★ CLEAR THE STRONGHOLD · 5 LEFT   ★ SECRET: HIDDEN"},
      {"bounty never counts",
       {{"side_kind", "bounty"}, {"side_left", 1}, {"side", false}, {"side_at", {10, 20}}},
       "BOUNTY", "Take out Wrecker Prime", false, true, "★ TAKE OUT WRECKER PRIME"},
      {"blackout has no point",
       {{"side_kind", "blackout"}, {"side_left", 3}, {"side", false}, {"secret", true}},
       "BLACKOUT", "Destroy every Spotter Tower · 3 LEFT", false, false,
       "★ DESTROY EVERY SPOTTER TOWER · 3 LEFT   ✓ SECRET FOUND"},
      {"done", {{"side_kind", "stronghold"}, {"side_left", 0}, {"side", true}, {"side_at", {1, 2}}},
       "STRONGHOLD", "DONE", true, true, "✓ STRONGHOLD DONE"},
      // What a host sent or a bug wrote is read, never trusted.
      {"unknown kind", {{"side_kind", "../x"}, {"side_left", 2}, {"secret", false}}, "", "", false, false,
       "★ SECRET: HIDDEN"},
      {"kind of the wrong type", {{"side_kind", 3}}, "", "", false, false, ""},
      {"broken point",
       {{"side_kind", "bounty"}, {"side", false}, {"side_at", {"a", 2}}},
       "BOUNTY", "Take out Wrecker Prime", false, false, "★ TAKE OUT WRECKER PRIME"},
      {"negative count", {{"side_kind", "blackout"}, {"side_left", -4}}, "BLACKOUT",
       "Destroy every Spotter Tower · 0 LEFT", false, false, "★ DESTROY EVERY SPOTTER TOWER · 0 LEFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStats stats;
    // Keys missing from a row are never set, so the rows also cover absent entries, such as a
    // bounty with no side_left.
    for (const auto& [k, v] : c.record.items()) stats.set(k, v);
    const SideStatus s = SideStatus::of(stats);
    EXPECT_EQ(s.empty(), std::string(c.title).empty());
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.line, c.line);
    EXPECT_EQ(s.done, c.done);
    EXPECT_EQ(s.at.has_value(), c.has_at);
    EXPECT_EQ(SideStatus::extras_line(stats), c.extras);
  }
}

// One record is changed step by step, so what an earlier step set is still there in the later
// ones.
TEST(SideStatusRead, TheBriefFormSwapsTheTaskForTheTitleAndKeepsTheCount) {
  MissionStats stats;
  stats.set("side_kind", "blackout");
  stats.set("side_left", 12);
  stats.set("secret", false);
  EXPECT_EQ(SideStatus::extras_brief(stats), "★ BLACKOUT · 12 LEFT   ★ SECRET: HIDDEN");
  // side_left is still 12 here, yet no count may show: a bounty leaves it out whatever the tally
  // says.
  stats.set("side_kind", "bounty");
  EXPECT_EQ(SideStatus::extras_brief(stats), "★ BOUNTY   ★ SECRET: HIDDEN");
  // Once done there is no task or count left to shorten, so both forms must read the same.
  stats.set("side", true);
  EXPECT_EQ(SideStatus::extras_brief(stats), SideStatus::extras_line(stats));
}

// --- placing ---

TEST_F(Side, SameSeedSameSecondObjectiveSpotsAndSecret) {
  // Holds plain copies, since the first mission is gone by the time the second is looked at.
  struct Seen {
    std::string kind;
    std::vector<Vec2> guards;
    Vec2 secret;
    std::string extras;
  };
  auto look = [&] {
    // A missing secret is recorded as {-1, -1}, so two missions without one still compare equal.
    Seen s{world->side_kind, {}, world->secret ? world->secret->position : Vec2{-1, -1}, world->extras_line()};
    for (Enemy* g : guards()) s.guards.push_back(g->position);
    return s;
  };
  for (std::string_view id : Maps::ORDER) {
    SCOPED_TRACE(std::string(id));
    // The empty rows keep the map's own layout, so this covers the shipped maps and not the test
    // yard.
    build(std::string(id), {}, 5, 31);
    const Seen a = look();
    // Every campaign map has room for both.
    EXPECT_FALSE(a.kind.empty());
    EXPECT_TRUE(world->secret);
    build(std::string(id), {}, 5, 31);
    const Seen b = look();
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.guards, a.guards);
    EXPECT_EQ(b.secret, a.secret);
    EXPECT_EQ(b.extras, a.extras);
  }
  // Other seeds give other objectives.
  std::set<std::string> kinds;
  // Twelve seeds need to give just two different kinds, which shows that the seed has a say
  // without fixing which seed gives which kind.
  for (std::int64_t seed = 1; seed <= 12; ++seed) kinds.insert(build("earth_01", yard(), 3, seed)->side_kind);
  EXPECT_GE(kinds.size(), 2u);
}

// A lone tower is too few for a blackout, so the choice falls to the kinds that need a spot on the
// map.
TEST_F(Side, OneTowerNeverOffersTheBlackout) {
  for (std::int64_t seed = 1; seed <= 30; ++seed) {
    build("earth_01", cells(yard(), {{20, 12, 'W'}}), 3, seed);
    EXPECT_TRUE(world->side_kind == "stronghold" || world->side_kind == "bounty") << seed << ": " << world->side_kind;
  }
  // With no spot either, no second objective at all, and no room for a secret.
  build("earth_01", cells(pocket(), {{8, 5, 'W'}}), 3, 5);
  EXPECT_EQ(world->side_kind, "");
  EXPECT_TRUE(world->side_guards.empty());
  EXPECT_TRUE(world->side_status().empty());
  EXPECT_FALSE(world->side_mark);
  EXPECT_FALSE(world->secret);
  // The key must be absent, not false: a stored false reads as "SECRET: HIDDEN" and would promise
  // a secret that was never placed.
  EXPECT_FALSE(world->stats.has("secret"));
  EXPECT_FALSE(world->stats.has("side_kind"));
  EXPECT_EQ(world->extras_line(), "");
}

// Same pocket, level and seed as the empty case above with one more tower, so the second tower
// alone makes the difference.
TEST_F(Side, TwoTowersWithoutASpotMakeABlackoutOfTheTowers) {
  build("earth_01", cells(pocket(), {{8, 5, 'W'}, {9, 2, 'W'}}), 3, 5);
  EXPECT_EQ(world->side_kind, "blackout");
  ASSERT_EQ(guards().size(), 2u);
  for (Enemy* g : guards()) EXPECT_EQ(g->kind, "beacon");
  // The number needed comes from the towers found, and it is also the count the line starts from.
  EXPECT_EQ(world->side_need, 2);
  EXPECT_FALSE(world->side_mark);
  EXPECT_FALSE(world->stats.has("side_at"));
  const SideStatus s = world->side_status();
  EXPECT_FALSE(s.at);
  EXPECT_EQ(s.line, "Destroy every Spotter Tower · 2 LEFT");
  // Both towers placed by the map, and nothing else.
  EXPECT_EQ(world->living_enemies().size(), 2u);
}

// Levels 4 and 5 sit on either side of the step, so a shift of the threshold by one level fails
// one of the two cases.
TEST_F(Side, StrongholdCrewGrowsAtLevelFive) {
  struct Case {
    int threat;
    std::size_t crew;
    const char* line;
  };
  for (const Case& c : {Case{4, 5, "Clear the stronghold · 5 LEFT"}, Case{5, 6, "Clear the stronghold · 6 LEFT"}}) {
    SCOPED_TRACE(c.threat);
    yard_with("stronghold", c.threat);
    const std::vector<Enemy*> crew = guards();
    ASSERT_EQ(crew.size(), c.crew);
    EXPECT_EQ(world->side_need, static_cast<int>(c.crew));
    EXPECT_EQ(world->side_status().line, c.line);
    std::vector<std::string> kinds;
    for (Enemy* e : crew) kinds.push_back(e->kind);
    // Compared in spawn order, not as a set: three skitters, two spitters, then the brute that
    // level 5 adds at the end.
    std::vector<std::string> want = {"skitter", "skitter", "skitter", "spitter", "spitter"};
    if (c.crew == 6) want.push_back("brute");
    EXPECT_EQ(kinds, want);
    const SideStatus s = world->side_status();
    ASSERT_TRUE(s.at);
    ASSERT_TRUE(world->side_mark);
    // The mark on the map and the point in the status must agree, as the one is seen in the world
    // and the other is read from the stats.
    EXPECT_EQ(world->side_mark->position, *s.at);
    EXPECT_EQ(world->side_mark->label, "STRONGHOLD");
    EXPECT_FLOAT_EQ(world->side_mark->size, World::STRONGHOLD_MARK);
    // On the ring around the point, unaware, the first to its right.
    for (Enemy* e : crew) {
      EXPECT_FALSE(e->alerted);
      EXPECT_NEAR(e->position.distance_to(*s.at), World::CREW_RING, 1.0f);
    }
    EXPECT_NEAR(crew[0]->position.x - s.at->x, World::CREW_RING, 1.0f);
    // 'P' is the drop point's character in the rows, so this measures from where the pilots land.
    EXPECT_GE(s.at->distance_to(world->_find_char('P')), World::SIDE_DROP);
  }
}

// Unlike the stronghold's crew on its ring, the bounty stands exactly on its mark, and its line
// carries no count.
TEST_F(Side, TheBountyIsOneBigToughBruteThatIsNeverCounted) {
  yard_with("bounty", 3);
  const std::vector<Enemy*> g = guards();
  ASSERT_EQ(g.size(), 1u);
  Enemy& b = *g[0];
  EXPECT_EQ(b.kind, "brute");
  // The expected health starts from the kind's own table value, so at level 3 nothing but
  // BOUNTY_HP may scale it.
  const float base = EnemyKindStats::checked("brute")->hp;
  EXPECT_FLOAT_EQ(b.max_hp, base * World::BOUNTY_HP);
  EXPECT_FLOAT_EQ(b.hp, b.max_hp);
  EXPECT_FLOAT_EQ(b.scale.x, World::BOUNTY_LOOK);
  ASSERT_TRUE(world->side_mark);
  EXPECT_EQ(world->side_mark->label, "BOUNTY");
  EXPECT_FLOAT_EQ(world->side_mark->size, World::BOUNTY_MARK);
  EXPECT_EQ(b.position, world->side_mark->position);
  EXPECT_EQ(world->side_status().line, "Take out Wrecker Prime");
}

// Guards are extra to the mission. If spawning them moved the mission generator on, every later
// draw would differ from a mission without them.
TEST_F(Side, TheMissionGeneratorIsRestoredAfterTheGuards) {
  yard_with("stronghold", 6);
  const std::uint64_t before = world->rng.get_state();
  const std::size_t enemies = world->living_enemies().size();
  // Placing again spawns a fresh crew, whose armour rolls and start values draw on `rng`.
  world->_place_side();
  // Shows that a crew really was spawned; without this, equal generator states would prove
  // nothing.
  EXPECT_GT(world->living_enemies().size(), enemies);
  EXPECT_EQ(world->rng.get_state(), before);
}

TEST_F(Side, TheSecretHidesFarFromTheDropAndTheSecondObjective) {
  for (std::int64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    build("earth_01", yard(), 3, seed);
    ASSERT_TRUE(world->secret);
    EXPECT_EQ(world->secret->world.get(), world);
    // The node is already in place but not shown, so a test of placement must read its position
    // and not its visibility.
    EXPECT_FALSE(world->secret->visible) << "hidden until revealed";
    EXPECT_TRUE(world->stats.has("secret"));
    EXPECT_FALSE(world->stats.get_bool("secret"));
    const Vec2 at = world->secret->position;
    EXPECT_GE(at.distance_to(world->_find_char('P')), World::SECRET_DROP);
    // A blackout has no point, so for it there is no gap to measure and the distance to the drop
    // is the sole rule.
    if (const auto side = world->side_status().at) {
      EXPECT_GE(at.distance_to(*side), World::SECRET_GAP);
    }
  }
}

// Two missions that must show no extras: the training map in solo play, and a campaign map run as
// a co-op client.
TEST_F(Side, TrainingHasNeitherAndACoopClientKnowsNothingYet) {
  build("training", {}, 1, 3);
  EXPECT_EQ(world->side_kind, "");
  EXPECT_FALSE(world->secret);
  EXPECT_EQ(world->extras_line(), "");
  EXPECT_TRUE(world->side_status().empty());
  // A client places only the mechs; the host's marker arrives by snapshot.
  build("earth_01", {}, 3, 3, Json::object(), World::NET_CLIENT);
  EXPECT_TRUE(world->side_status().empty());
  EXPECT_FALSE(world->secret);
  // Searches the actors themselves, so a mark placed without setting the world's handle would be
  // caught as well.
  EXPECT_TRUE(in_actors<SideMark>().empty());
  EXPECT_TRUE(world->side_guards.empty());
}

// --- the guard check ---

TEST_F(Side, ClearingTheGuardsPaysOnceAndMarksItDone) {
  yard_with("stronghold", 3);
  // The connection belongs to this mission; a test that builds another has to connect again.
  world->shouted.connect([this](const std::string& t, Color) { shouts.push_back(t); });
  std::vector<Enemy*> crew = guards();
  ASSERT_EQ(crew.size(), 5u);
  // Two of the five are put out in different ways and both must leave the tally, so 5 - 2 = 3 are
  // left.
  crew[0]->dead = true;     // down, not yet freed
  crew[1]->queue_free();    // gone
  // The guards are looked at every SIDE_CHECK seconds, not on each death. The extra 0.05 s makes
  // sure one check falls inside the wait.
  seconds(World::SIDE_CHECK + 0.05);
  EXPECT_EQ(world->stats.get_int("side_left"), 3);
  EXPECT_EQ(world->side_status().line, "Clear the stronghold · 3 LEFT");
  EXPECT_FALSE(world->stats.get_bool("side"));
  for (std::size_t i = 2; i < crew.size(); ++i) crew[i]->die();
  // Read after the kills and before the next check, so the difference below holds the objective's
  // pay and nothing the deaths themselves may have added.
  const int bonus = world->stats.get_int("bonus_credits");
  seconds(World::SIDE_CHECK + 0.05);
  EXPECT_TRUE(world->stats.get_bool("side"));
  EXPECT_EQ(world->stats.get_int("side_left"), 0);
  EXPECT_EQ(world->stats.get_int("bonus_credits") - bonus, World::SIDE_CREDITS);
  ASSERT_TRUE(world->side_mark);
  EXPECT_TRUE(world->side_mark->done);
  EXPECT_EQ(std::count(shouts.begin(), shouts.end(), "SECOND OBJECTIVE DONE!"), 1);
  EXPECT_EQ(said.back(), "Second objective done. That's a star, and one more roll on the salvage crate.");
  EXPECT_EQ(world->side_status().line, "DONE");
  // rfind with position 0 is a test for a prefix; the secret's part may follow it.
  EXPECT_EQ(world->extras_line().rfind("✓ STRONGHOLD DONE", 0), 0u);
  // With the guards still gone, later checks find the same state again and must not pay or shout a
  // second time.
  seconds(2.0);
  EXPECT_EQ(world->stats.get_int("bonus_credits") - bonus, World::SIDE_CREDITS) << "paid once";
  EXPECT_EQ(std::count(shouts.begin(), shouts.end(), "SECOND OBJECTIVE DONE!"), 1);
}

TEST_F(Side, ABlackoutIsDoneWhenTheLastTowerFalls) {
  build("earth_01", cells(pocket(), {{8, 5, 'W'}, {9, 2, 'W'}}), 3, 5);
  std::vector<Enemy*> towers = guards();
  ASSERT_EQ(towers.size(), 2u);
  // One of two towers down must lower the count without finishing the objective.
  towers[0]->die();
  seconds(0.5);
  EXPECT_EQ(world->stats.get_int("side_left"), 1);
  EXPECT_FALSE(world->stats.get_bool("side"));
  towers[1]->die();
  seconds(0.5);
  EXPECT_TRUE(world->stats.get_bool("side"));
}

// --- head-start chips ---

TEST_F(Side, HeadStartAndWingmanChipsArriveWithTheMission) {
  // Both builds in this test share map, level, seed and gun and differ in the chips alone, so any
  // change in the generator must come from the chips.
  build("earth_01", yard(), 3, 9, Json{{"gun", "pulse"}, {"kchips", {{"headstart", 2}, {"wingman", 3}}}});
  Pilot* p = pilot();
  EXPECT_EQ(p->chips.size(), 2u) << "two upgrades already fitted";
  std::vector<float> angles;
  for (SwarmDrone* d : in_actors<SwarmDrone>()) {
    ASSERT_EQ(d->pilot.get(), p);
    EXPECT_TRUE(d->follow);
    EXPECT_EQ(d->home, p->position);
    angles.push_back(d->_angle);
  }
  ASSERT_EQ(angles.size(), 3u);
  // The drones share the circle evenly in spawn order: for three that is 0, about 2.094 and about
  // 4.189 radians.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], geo::TAU * static_cast<float>(i) / 3.0f, 1e-5f);
  // The upgrades draw on the extras generator, so the rest of the mission is the same.
  const std::uint64_t with_chips = world->rng.get_state();
  build("earth_01", yard(), 3, 9, Json{{"gun", "pulse"}, {"kchips", Json::object()}});
  EXPECT_TRUE(pilot()->chips.empty());
  EXPECT_TRUE(in_actors<SwarmDrone>().empty());
  EXPECT_EQ(world->rng.get_state(), with_chips);
}

}  // namespace
}  // namespace zorvat::test
