/*
 * Tests caches, secrets, orbs, wingman drones and decoys in a running mission, mostly by placing
 * an object near a pilot and running whole fixed steps. The fixture records each chip offer shown
 * on this machine, while spoken lines and shouts are read from said and shouts. Statistics are
 * compared with a value taken beforehand. Tests that loop over cases free their world and run a
 * step before starting the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/objects/Cache.hpp"
#include "actors/objects/Orb.hpp"
#include "actors/objects/Secret.hpp"
#include "actors/ordnance/CallIn.hpp"
#include "actors/ordnance/SwarmDrone.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Kit.hpp"
#include "tests/world/FxFixture.hpp"

namespace zorvat::test {
namespace {

class Pickups : public FxFixture {
 protected:
  // The base set-up has to come first, since the signal belongs to the game object used here.
  void SetUp() override {
    FxFixture::SetUp();
    game->chip_offer.connect([this](const std::vector<std::string>& o) { offers.push_back(o); });
  }
  template <class T>
  T* place(World& w, Vec2 at) {
    // Position and world are set before the node joins the tree, so its first step already sees
    // both.
    auto n = std::make_unique<T>();
    n->position = at;
    n->world = &w;
    return w.actors->add_child(std::move(n));
  }
  // Six upgrades all at their top level: nothing is left to offer.
  static void fill_up(Pilot& p, bool packrat) {
    // Three upgrades are added once and three others three times each. Pack rat takes the place of
    // relayheal, so the total stays at six either way.
    for (const char* id : {"dashgad", "ghost", packrat ? "packrat" : "relayheal"}) ASSERT_TRUE(p.add_chip(id));
    for (const char* id : {"rapid", "heavy", "reach"})
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.add_chip(id));
  }
  // Whole fixed steps; a frame may run none.
  void steps(int n) { tree.step_fixed(n); }
  std::vector<std::vector<std::string>> offers;
};

TEST_F(Pickups, TwoPilotsAtACacheTheFirstInTheListOpensIt) {
  World* w = start();
  Pilot* first = pilot(*w);
  Pilot* second = w->spawn_pilot(first->position + Vec2{0, 60});
  // The cache lies 30 px from each pilot, so distance can't decide and the order of the list does.
  Cache* c = place<Cache>(*w, first->position + Vec2{0, 30});
  steps(2);
  EXPECT_TRUE(c->opened);
  EXPECT_EQ(w->stats.get_int("caches"), 1);
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].size(), 3u);
  EXPECT_EQ(first->offered, offers[0]);
  EXPECT_TRUE(second->offered.empty());
  // The pick takes one offered upgrade, once; nothing else.
  EXPECT_FALSE(first->pick_offered("apround"));
  EXPECT_TRUE(first->pick_offered(offers[0][1]));
  EXPECT_FALSE(first->pick_offered(offers[0][0]));
  EXPECT_EQ(first->chips, std::vector<std::string>{offers[0][1]});
}

TEST_F(Pickups, AnEmptyCachePaysCreditsAndShowsNoPick) {
  struct Case {
    bool packrat;
    int credits;
  };
  for (const Case& k : {Case{false, 50}, Case{true, 90}}) {
    SCOPED_TRACE(k.packrat ? "pack rat" : "plain");
    World* w = start();
    Pilot* p = pilot(*w);
    fill_up(*p, k.packrat);
    const int before = w->stats.get_int("bonus_credits");
    place<Cache>(*w, p->position);
    steps(1);
    EXPECT_EQ(w->stats.get_int("bonus_credits") - before, k.credits);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(said.back(), "Nothing left to upgrade. I'll sell this one for credits.");
    // The old world is removed at the next step, so its pilot and cache play no part in the
    // following case.
    w->queue_free();
    steps(1);
  }
}

TEST_F(Pickups, ACachesOfferGoesOnlyWhereItsOpenerPlays) {
  World* w = start();
  Pilot* p = pilot(*w);
  std::vector<std::pair<Json, int>> sent;
  w->event_out = [&](const std::string& name, const Json& args, int peer) {
    EXPECT_EQ(name, "chips");
    sent.emplace_back(args, peer);
  };
  // With a remote opener the offer leaves through event_out, addressed to that pilot's peer, and
  // the local chip_offer signal stays silent.
  p->net_role = Pilot::ROLE_REMOTE;
  p->peer_id = 3;
  place<Cache>(*w, p->position);
  steps(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second, 3);
  EXPECT_EQ(sent[0].first.size(), 3u);
  EXPECT_TRUE(offers.empty()) << "the host's own HUD shows nothing";
  // A bot fits the first offered upgrade itself.
  p->net_role = Pilot::ROLE_LOCAL;
  p->bot = true;
  place<Cache>(*w, p->position);
  steps(1);
  EXPECT_EQ(p->chips.size(), 1u);
  EXPECT_TRUE(offers.empty());
}

TEST_F(Pickups, SecretRevealsByReachAndIgnoresDownedPilots) {
  World* w = start();
  Pilot* p = pilot(*w);
  const Vec2 home = p->position;
  Secret* s = place<Secret>(*w, home + Vec2{300, 0});
  Pilot* downed = w->spawn_pilot(s->position);
  // The downed pilot lies right on the secret while the living one is moved far off, so any hint
  // would have to come from the downed one.
  downed->dead = true;
  p->position = {100, 100};
  steps(2);
  EXPECT_FALSE(s->hinted || s->revealed || s->found) << "a downed pilot finds nothing";
  p->position = home;
  steps(1);
  EXPECT_TRUE(s->hinted);
  EXPECT_FALSE(s->revealed) << "300 px is past the 230 px reach";
  EXPECT_FALSE(s->visible);
  // One scanner level stretches 230 px by half to 345 px, which takes in the 300 px distance.
  // Being found needs the pilot closer still.
  p->kchips = {{"scanner", 1}};
  steps(1);
  EXPECT_TRUE(s->revealed) << "the scanner stretches the reach to 345 px";
  EXPECT_TRUE(s->visible);
  EXPECT_FALSE(s->found);
  EXPECT_EQ(std::count(said.begin(), said.end(), "I'm picking up a signal. Something is hidden close by."), 1);
}

TEST_F(Pickups, ASecretUpgradeWithNothingToRollPaysCredits) {
  World* w = start();
  Pilot* p = pilot(*w);
  fill_up(*p, false);
  // A seed whose first draw is the upgrade prize.
  std::uint64_t seed = 1;
  // Ends quickly, because the upgrade is drawn about three times in ten.
  for (;; ++seed) {
    Rng r;
    r.seed(seed);
    if (Secret::pick_prize(r) == "upgrade") break;
  }
  // Same seed, same first draw: the secret gets the upgrade prize as long as nothing else draws
  // from extra_rng before it.
  w->extra_rng.seed(seed);
  const int before = w->stats.get_int("bonus_credits");
  Secret* s = place<Secret>(*w, p->position + Vec2{30, 0});
  steps(1);
  EXPECT_TRUE(s->found);
  EXPECT_EQ(w->stats.get_int("bonus_credits") - before, Secret::PRIZE_CREDITS);
  EXPECT_TRUE(w->stats.get_bool("secret"));
  EXPECT_EQ(shouts.back(), "SECRET FOUND!");
  EXPECT_EQ(said.back(), "A hidden stash of credits. That's the map secret found.");
}

// Only the host (or a solo game) opens caches and finds secrets, and only while the mission runs;
// a cache or secret with no world set finds its mission as its parent's parent.
TEST_F(Pickups, CachesAndSecretsWaitForARunningHostedMission) {
  struct Case {
    const char* name;
    int net_mode;
    bool finished;
    bool opens;
  };
  for (const Case& k : {Case{"solo", World::SOLO, false, true}, Case{"client", World::NET_CLIENT, false, false},
                        Case{"finished", World::SOLO, true, false}}) {
    SCOPED_TRACE(k.name);
    World* w = start();
    Pilot* p = pilot(*w);
    auto* c = w->actors->add_child(std::make_unique<Cache>());
    c->position = p->position;
    auto* s = w->actors->add_child(std::make_unique<Secret>());
    // At 30 px the secret is within every reach, so when the mission allows it, it is hinted,
    // revealed and found together.
    s->position = p->position + Vec2{30, 0};
    const int caches = w->stats.get_int("caches");
    w->net_mode = k.net_mode;
    w->finished = k.finished;
    steps(2);
    // The cast to the base type makes both sides the same pointer type for the comparison.
    EXPECT_EQ(c->world.get(), static_cast<ActorWorld*>(w));
    EXPECT_EQ(s->world.get(), static_cast<ActorWorld*>(w));
    EXPECT_EQ(c->opened, k.opens);
    EXPECT_EQ(w->stats.get_int("caches") - caches, k.opens ? 1 : 0);
    EXPECT_EQ(s->found, k.opens);
    EXPECT_EQ(s->revealed, k.opens);
    EXPECT_EQ(s->hinted, k.opens);
    EXPECT_EQ(offers.size(), k.opens ? 1u : 0u);
    w->queue_free();
    steps(1);
    offers.clear();
  }
}

TEST_F(Pickups, PrizeOddsFollowTheWeights) {
  Rng r;
  r.seed(9);
  std::map<std::string_view, int> got;
  for (int i = 0; i < 10000; ++i) ++got[Secret::pick_prize(r)];
  // The weights are 4 : 3 : 2 : 1. The spread of a count over 10000 draws is at most about 49, so
  // 250 leaves ample room, and the fixed seed makes the result repeatable.
  EXPECT_NEAR(got["credits"], 4000, 250);
  EXPECT_NEAR(got["upgrade"], 3000, 250);
  EXPECT_NEAR(got["token"], 2000, 250);
  EXPECT_NEAR(got["sealed"], 1000, 250);
}

TEST_F(Pickups, OrbsGoOnlyToTheNearestLivingPilot) {
  World* w = start();
  Pilot* near = pilot(*w);
  Pilot* far = w->spawn_pilot(near->position + Vec2{0, 90});
  steps(1);
  far->hp = 40.0f;
  auto orb = std::make_unique<Orb>();
  orb->world = w;
  orb->position = near->position + Vec2{0, 30};
  Orb* o = w->actors->add_child(std::move(orb));
  // The orb is stepped by hand for one second. It lies 30 px from the near pilot and 60 px from
  // the hurt one, yet must not pass to the second while the first lives.
  for (int i = 0; i < 60; ++i) o->step(1.0f / 60.0f);
  EXPECT_FALSE(o->is_queued_for_deletion()) << "the nearest pilot is at full health";
  EXPECT_FLOAT_EQ(far->hp, 40.0f);
  near->dead = true;
  for (int i = 0; i < 90 && !o->is_queued_for_deletion(); ++i) o->step(1.0f / 60.0f);
  EXPECT_TRUE(o->is_queued_for_deletion());
  // One orb heals 15, from 40 to 55.
  EXPECT_FLOAT_EQ(far->hp, 55.0f);
}

}  // namespace
}  // namespace zorvat::test


namespace zorvat::test {
namespace {

TEST_F(Pickups, WingmanChipGivesFollowingDronesAtTheStart) {
  World* w = start();
  Pilot* p = w->spawn_pilot(pilot(*w)->position + Vec2{100, 0}, Json{{"gun", "pulse"}, {"kchips", {{"wingman", 2}}}});
  // The drones come with the mission's start, after every pilot is placed.
  w->_start_chips();
  int drones = 0;
  for (const auto& c : w->actors->children())
    if (auto* d = dynamic_cast<SwarmDrone*>(c.get()); d && d->pilot.get() == p) {
      ++drones;
      EXPECT_TRUE(d->follow);
    }
  EXPECT_EQ(drones, 2);
}

TEST_F(Pickups, ALiveDecoyDrawsEnemiesWithinItsPull) {
  World* w = start();
  Pilot* p = pilot(*w);
  auto c = std::make_unique<CallIn>();
  c->kind = "decoy";
  c->world = w;
  c->by = p;
  c->position = p->position + Vec2{400, 0};
  CallIn* decoy = w->actors->add_child(std::move(c));
  const float pull = static_cast<float>(CallIns::get_call("decoy").pull);
  // Ten pixels inside the pull; the last check uses a point ten pixels outside it.
  const Vec2 near = decoy->position + Vec2{0, pull - 10.0f};
  EXPECT_EQ(w->nearest_target(near), p) << "not before it lands";
  for (int i = 0; i < 120 && !decoy->_landed; ++i) steps(1);
  ASSERT_TRUE(decoy->_landed);
  EXPECT_EQ(w->nearest_target(near), decoy);
  // The decoy is still the closer of the two here, with the pilot 400 px to its side, so it is the
  // pull limit and not the distance that hands the target back to the pilot.
  EXPECT_EQ(w->nearest_target(decoy->position + Vec2{0, pull + 10.0f}), p);
}

}  // namespace
}  // namespace zorvat::test
