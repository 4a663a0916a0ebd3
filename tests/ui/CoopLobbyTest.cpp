/*
 * Drives the co-op lobby screen on simulated devices that share one in-memory network, then
 * compares what the screen shows with what each device's network service holds. A test creates its
 * devices, presses buttons by their text, and lets time pass with run or run_until so that
 * messages cross the network before the checks. The parameterised view cases bring a device to
 * each view once and reuse that path for content, leaving and layout. The remaining tests follow
 * hosting, joining, the loadout and the mission picker. A lobby change can rebuild the widgets, so
 * buttons and fields are looked up again instead of being kept.
 */
#include "CoopFixture.hpp"

#include "core/Art.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Melee.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Shop.hpp"
#include "engine/ui/LineEdit.hpp"
#include "ui/hub/Loadout.hpp"
#include "world/World.hpp"

namespace zorvat::test {
namespace {

using View = Coop::View;

// Expected names come from the game's own tables, so renaming a weapon leaves these tests valid;
// only the ids are fixed here.
std::string gun(const char* id) { return std::string(Guns::get_gun(id).name); }
std::string melee(const char* id) { return std::string(Melee::get_weapon(id).name); }
std::string mission_label(const char* map) {
  const MapDef& m = Maps::get_map(map);
  std::string out = std::string(m.type) + " · " + std::string(m.name);
  // toupper is undefined for negative values, hence the unsigned char cast. In the default C
  // locale the bytes of the multi-byte "·" pass through unchanged.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class CoopLobby : public CoopFixture {
 protected:
  // A hosts at HOST_ADDRESS; B joins it by typing the address.
  std::pair<Device*, Device*> host_and_client() {
    Device& a = device("ALPHA", HOST_ADDRESS);
    Device& b = device("BRAVO");
    press(a, Coop::HOST_TEXT);
    press(b, Coop::JOIN_TEXT);
    b.coop()->code_field()->insert_text(HOST_ADDRESS);
    press(b, "JOIN");
    // The client's view and the host's player list change on different devices, so both are
    // awaited before a test goes on. This is an EXPECT because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    EXPECT_TRUE(run_until([&] { return b.coop()->view() == View::JOINED && a.net->players.size() == 2; }));
    return {&a, &b};
  }
};

// ---- the views

struct ViewCase {
  // Also becomes the suffix of the gtest name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  // Takes a fresh device from its first view to the one under test; it may create further devices
  // to get there.
  std::function<void(CoopLobby&, CoopFixture::Device&)> reach;
  View view;
  // Texts that must be visible, not a full list of what the view holds.
  std::vector<std::string> shown;
};

class CoopViews : public CoopLobby, public ::testing::WithParamInterface<ViewCase> {};

// gtest calls this while it registers the tests, before a fixture object exists. Expected texts
// such as Net::my_ip() are therefore worked out early and must still hold when the test body runs.
std::vector<ViewCase> view_cases() {
  const std::string code = Net::code_for(CoopFixture::HOST_ADDRESS);
  return {
      {"choose", [](CoopLobby&, CoopFixture::Device&) {}, View::CHOOSE, {}},
      {"finding", [](CoopLobby& t, CoopFixture::Device& d) { t.press(d, Coop::JOIN_TEXT); }, View::FINDING,
       {"GAMES ON THIS WI-FI", std::string(Coop::LOOKING), "OR TYPE THE CODE ON YOUR FRIEND'S SCREEN"}},
      // Nobody answers at the typed address, so the join stays in its first seconds.
      {"connecting",
       [](CoopLobby& t, CoopFixture::Device& d) {
         t.press(d, Coop::JOIN_TEXT);
         d.coop()->code_field()->insert_text(CoopFixture::HOST_ADDRESS);
         t.press(d, "JOIN");
       },
       View::CONNECTING,
       {"Connecting...", "Trying 192.168.1.10 (code " + code + "). This takes a few seconds.",
        "Joining code 192.168.1.10..."}},
      {"hosting", [](CoopLobby& t, CoopFixture::Device& d) { t.press(d, Coop::HOST_TEXT); }, View::HOSTING,
       {"YOUR GAME IS OPEN", "Friends press JOIN A GAME (up to 3). If they can't see you, they type this code:",
        Net::my_code(), "(full address: " + Net::my_ip() + ")", "PILOTS (1 / 4)", mission_label("earth_01"),
        "LEVEL 1", std::string(Coop::WAIT_FRIEND)}},
      {"joined",
       [](CoopLobby& t, CoopFixture::Device& d) {
         // The host is created inside the case, so the device under test is the client, and the
         // panel counts two pilots.
         t.press(t.device("ALPHA", CoopFixture::HOST_ADDRESS), Coop::HOST_TEXT);
         t.press(d, Coop::JOIN_TEXT);
         d.coop()->code_field()->insert_text(CoopFixture::HOST_ADDRESS);
         t.press(d, "JOIN");
         // The callers check the view right after reach, so the handshake has to finish here.
         t.run(0.3);
       },
       View::JOINED, {"YOU'RE IN!", "PILOTS (2 / 4)", std::string(Coop::WAIT_HOST)}},
  };
}

TEST_P(CoopViews, EachStateOfTheServiceHasItsView) {
  const ViewCase& c = GetParam();
  Device& d = device("BRAVO");
  c.reach(*this, d);
  ASSERT_NE(d.coop(), nullptr);
  EXPECT_EQ(d.coop()->view(), c.view);
  // The view on screen must equal the one computed from the network state alone; a difference
  // would mean that the screen missed a change.
  EXPECT_EQ(Coop::view_for(*d.net), c.view);
  for (const auto& t : c.shown) EXPECT_TRUE(shows(d, t)) << t;
  // The heading and BACK are on every view.
  EXPECT_TRUE(shows(d, "CO-OP"));
  EXPECT_TRUE(shows(d, "Play together on the same Wi-Fi"));
  // Only the host picks the mission.
  const bool pickers = c.view == View::HOSTING;
  // The comparison works both ways: the four picker buttons must exist while hosting and must be
  // absent in the other views.
  for (const char* p : {"‹", "›", "−", "+"}) EXPECT_EQ(button(d.coop(), p) != nullptr, pickers) << p;
}

TEST_P(CoopViews, BackLeavesTheGameFromEveryView) {
  Device& d = device("BRAVO");
  GetParam().reach(*this, d);
  press(d, "‹ BACK");
  run(0.05);
  EXPECT_EQ(d.current(), "hangar");
  // Hosting or joining and searching for hosts are checked separately, since a device in the
  // finding view has a search to close but no game.
  EXPECT_FALSE(d.net->active());
  EXPECT_FALSE(d.net->finding());
}

TEST_P(CoopViews, EverythingFitsTheSmallestWindow) {
  Device& d = device("BRAVO");
  GetParam().reach(*this, d);
  const Vec2 view{640, 360};
  // The window shrinks after the view is built, so the layout has to adapt to the new size and not
  // merely start out right.
  d.gui->set_viewport_size(view);
  run(0.1);
  int seen = 0;
  // Held in a std::function because the lambda calls itself for the children.
  std::function<void(Node*)> walk = [&](Node* n) {
    for (const auto& c : n->children()) {
      auto* ctl = dynamic_cast<Control*>(c.get());
      // A hidden control is skipped together with its whole subtree, because the recursion comes
      // after this continue. Nodes that aren't controls are still walked.
      if (ctl && !ctl->is_visible_in_tree()) continue;
      if (ctl && (dynamic_cast<Button*>(ctl) || dynamic_cast<Label*>(ctl) || dynamic_cast<LineEdit*>(ctl))) {
        const Rect2 r = ctl->get_global_rect();
        ++seen;
        // Half a pixel of slack on each side absorbs rounding in the layout.
        EXPECT_GE(r.position.x, -0.5f) << c->get_name();
        EXPECT_GE(r.position.y, -0.5f) << c->get_name();
        EXPECT_LE(r.position.x + r.size.x, view.x + 0.5f) << c->get_name();
        EXPECT_LE(r.position.y + r.size.y, view.y + 0.5f) << c->get_name();
      }
      walk(c.get());
    }
  };
  walk(d.coop());
  // Without a minimum count the test would pass on an empty tree, where no rectangle is ever
  // checked.
  EXPECT_GT(seen, 4);
}

INSTANTIATE_TEST_SUITE_P(Views, CoopViews, ::testing::ValuesIn(view_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoopLobby, CancelWhileConnectingGoesBackToChooseWithAnEmptyStatus) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  d.coop()->code_field()->insert_text(HOST_ADDRESS);
  press(d, "JOIN");
  ASSERT_EQ(d.coop()->view(), View::CONNECTING);
  // With CANCEL focused, the keyboard alone can stop a join.
  EXPECT_TRUE(button(d.coop(), "CANCEL")->has_focus());
  press(d, "CANCEL");
  EXPECT_EQ(d.coop()->view(), View::CHOOSE);
  EXPECT_FALSE(d.net->active());
  // Cancelling is the player's own choice, so no failure sentence may remain, unlike after a
  // timeout.
  EXPECT_EQ(d.status(), "");
}

TEST_F(CoopLobby, AJoinNobodyAnswersFailsBackToChooseWithTheSentence) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  d.coop()->code_field()->insert_text(HOST_ADDRESS);
  press(d, "JOIN");
  ASSERT_EQ(d.coop()->view(), View::CONNECTING);
  // Jumps the network 100 ms past its connect limit instead of waiting it out; the short run
  // afterwards lets the device notice the failure.
  network.advance(MemoryNetwork::CONNECT_TIMEOUT_MS + 100);
  run(0.1);
  EXPECT_EQ(d.coop()->view(), View::CHOOSE);
  EXPECT_EQ(d.status(), Net::FAIL_REACH);
}

TEST_F(CoopLobby, AHostThatLeavesSendsTheClientBackToChooseWithTheReason) {
  auto [a, b] = host_and_client();
  press(*a, "‹ BACK");
  ASSERT_TRUE(run_until([&] { return b->coop()->view() == View::CHOOSE; }, 5.0));
  EXPECT_EQ(b->status(), Net::HOST_LEFT);
  EXPECT_EQ(b->current(), "Coop");  // the router leaves the lobby alone
}

// ---- the host's lobby

TEST_F(CoopLobby, StartWaitsForTheSecondHelloAndThenStartsEveryDevice) {
  // Every packet takes a while, so the friend is connected for a moment before its hello lands.
  network.set_conditions({.delay_ms = 200});
  Device& a = device("ALPHA", HOST_ADDRESS);
  Device& b = device("BRAVO");
  press(a, Coop::HOST_TEXT);
  Button* start = button(a.coop(), "START");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->is_disabled());
  // START is disabled while the host is alone, so the focus rests on a button that can be used.
  EXPECT_TRUE(button(a.coop(), "MY LOADOUT")->has_focus());

  // Joins through the service directly, as the client's typing isn't under test here.
  b.net->join(HOST_ADDRESS);
  // pending counts a friend who is connected but whose hello hasn't arrived. Such a friend isn't
  // in players yet, so the panel still reads 1 / 4.
  ASSERT_TRUE(run_until([&] { return a.net->pending == 1; }));
  // Looked up again because the lobby may have been rebuilt since the last look, which would leave
  // the old pointer stale.
  start = button(a.coop(), "START");
  EXPECT_TRUE(start->is_disabled());
  EXPECT_EQ(a.status(), Coop::CONNECTING_FRIEND);
  EXPECT_TRUE(shows(a, "PILOTS (1 / 4)"));
  start->press();  // a disabled START starts nothing
  run(0.02);
  EXPECT_EQ(a.current(), "Coop");

  ASSERT_TRUE(run_until([&] { return a.net->players.size() == 2 && a.net->pending == 0; }));
  start = button(a.coop(), "START");
  EXPECT_FALSE(start->is_disabled());
  EXPECT_EQ(a.status(), Coop::READY_MORE);
  EXPECT_TRUE(shows(a, "PILOTS (2 / 4)"));

  press(a, "START");
  // The client is awaited first, since it has to hear of the start over the delayed network; the
  // host must have its world by then.
  ASSERT_TRUE(run_until([&] { return b.world() != nullptr; }));
  ASSERT_NE(a.world(), nullptr);
  EXPECT_EQ(a.world()->setup.net_mode, MissionSetup::NET_HOST);
  EXPECT_EQ(b.world()->setup.net_mode, MissionSetup::NET_CLIENT);
  // Both devices must begin with the same seed and the same pilot list, or their missions would
  // differ from the outset.
  EXPECT_EQ(a.world()->setup.net_seed, b.world()->setup.net_seed);
  // Nobody picked a mission, so this is the lobby's initial one.
  EXPECT_EQ(b.world()->setup.map_id, "earth_01");
  EXPECT_EQ(a.world()->setup.net_players, b.world()->setup.net_players);
}

// The real screens: START builds the co-op mission world on the host and on the client.
TEST_F(CoopLobby, StartLeadsIntoACoopMissionOnEveryDevice) {
  // The art root is shared by the whole process. An absolute path into the source tree makes
  // loading independent of the working directory, and the last line sets the relative path again.
  Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
  Device& a = device("ALPHA", HOST_ADDRESS, true);
  Device& b = device("BRAVO", "", true);
  press(a, Coop::HOST_TEXT);
  b.net->join(HOST_ADDRESS);
  ASSERT_TRUE(run_until([&] { return a.net->players.size() == 2 && b.net->players.size() == 2; }));
  // Set on the service directly, so earth_02 needn't be unlocked in the host's save first.
  a.net->set_lobby("earth_02", 3);
  run(0.1);
  press(a, "START");
  ASSERT_TRUE(run_until([&] { return dynamic_cast<World*>(b.main->current()) != nullptr; }));
  auto* host_world = dynamic_cast<World*>(a.main->current());
  auto* client_world = dynamic_cast<World*>(b.main->current());
  ASSERT_NE(host_world, nullptr);
  EXPECT_EQ(host_world->net_mode, World::NET_HOST);
  EXPECT_EQ(client_world->net_mode, World::NET_CLIENT);
  EXPECT_EQ(host_world->net_seed, client_world->net_seed);
  // Ids start at 1 with the host; the client gets 2.
  EXPECT_EQ(host_world->net_players, (std::vector<int>{1, 2}));
  EXPECT_EQ(a.game->pilots.size(), 2u);  // one mech per pilot in the lobby
  run(0.2);
  Art::set_root("assets/art");
}

TEST_F(CoopLobby, AFullTeamSaysSoAndHandsStartTheFocus) {
  Device& a = device("ALPHA", HOST_ADDRESS);
  press(a, Coop::HOST_TEXT);
  join_friend("CHARLIE");
  join_friend("DELTA");
  ASSERT_TRUE(run_until([&] { return a.net->players.size() == 3; }));
  // Three of four pilots: the mission can start, but the status still invites more.
  EXPECT_EQ(a.status(), Coop::READY_MORE);
  join_friend("ECHO", "rail");
  ASSERT_TRUE(run_until([&] { return a.net->players.size() == 4; }));
  EXPECT_EQ(a.status(), Coop::TEAM_FULL);
  // With no free slot there is nobody left to wait for, so the focus moves to START.
  EXPECT_TRUE(button(a.coop(), "START")->has_focus());
  EXPECT_TRUE(shows(a, "PILOTS (4 / 4)"));
  const auto lines = pilot_lines(a);
  EXPECT_EQ(lines[0], "ALPHA (YOU) · HOST   —   " + gun("pulse") + " · " + melee("fist"));
  // Only ECHO joined with another gun, so this also proves that each line uses its own pilot's
  // gear.
  EXPECT_EQ(lines[3], "ECHO   —   " + gun("rail") + " · " + melee("fist"));
}

TEST_F(CoopLobby, PilotsPanelFillsSlotsInIdOrderAndMarksYouAndTheHost) {
  auto [a, b] = host_and_client();
  const std::string b_line = "BRAVO   —   " + gun("pulse") + " · " + melee("fist");
  const std::string a_line = "ALPHA · HOST   —   " + gun("pulse") + " · " + melee("fist");
  // The (YOU) mark depends on the device that draws the panel, while HOST stays with the same
  // pilot. That is why each pilot's line is written in two forms. Unused slots read "open", so
  // there are four lines at any team size.
  EXPECT_EQ(pilot_lines(*a), (std::vector<std::string>{"ALPHA (YOU) · HOST   —   " + gun("pulse") + " · " +
                                                            melee("fist"),
                                                        b_line, "open", "open"}));
  EXPECT_EQ(pilot_lines(*b), (std::vector<std::string>{a_line, "BRAVO (YOU)   —   " + gun("pulse") + " · " +
                                                                   melee("fist"),
                                                        "open", "open"}));
}

TEST_F(CoopLobby, AMissingNameOrGearShowsThePilotDefaults) {
  EXPECT_EQ(Coop::pilot_line(Json::object(), false, false),
            "PILOT   —   " + gun("pulse") + " · " + melee("fist"));
  // An empty name and a gun that is a number instead of a string count as missing; the second
  // argument adds the (YOU) mark.
  EXPECT_EQ(Coop::pilot_line(Json{{"name", ""}, {"loadout", {{"gun", 7}}}}, true, false),
            "PILOT (YOU)   —   " + gun("pulse") + " · " + melee("fist"));
}

TEST_F(CoopLobby, TheClientFollowsEveryMissionAndLevelPickOfTheHost) {
  auto [a, b] = host_and_client();
  a->game->data.record("best")["earth_01"] = 1;  // earth_02 is open on the host
  button(a->coop(), "›")->grab_focus();  // picked from the keys
  run(0.02);
  press(*a, "›");
  run(0.1);
  EXPECT_TRUE(shows(*b, mission_label("earth_02")));
  EXPECT_TRUE(button(a->coop(), "›")->has_focus());  // the picker keeps the focus through the rebuild
  // Two presses take the level from 1 to 3.
  press(*a, "+");
  press(*a, "+");
  run(0.1);
  EXPECT_TRUE(shows(*b, "LEVEL 3"));
  EXPECT_TRUE(shows(*a, "LEVEL 3"));
  // Four presses from level 3 give 2, 1, 1, 1: the last two must have no effect.
  for (int i = 0; i < 4; ++i) press(*a, "−");
  run(0.1);
  EXPECT_TRUE(shows(*b, "LEVEL 1"));  // never below 1
  // Changing the level must leave the chosen map as it was.
  EXPECT_EQ(b->net->lobby["map"], "earth_02");
  // Twelve presses from level 1 would reach 13 without the upper limit.
  for (int i = 0; i < 12; ++i) press(*a, "+");
  run(0.1);
  EXPECT_TRUE(shows(*b, "LEVEL 10"));  // nor above 10
}

TEST_F(CoopLobby, ALoadoutChangeShowsOnEveryPilotsPanel) {
  auto [a, b] = host_and_client();
  Shop::give(b->game->data, "gun", "scatter");
  press(*b, "MY LOADOUT");
  // The loadout is found as the lobby's last child, so this lookup depends on nothing being added
  // after it.
  auto* l = dynamic_cast<Loadout*>(b->coop()->get_child(b->coop()->get_child_count() - 1));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->primary_button()->get_text(), "READY");
  l->arrow("gun", +1)->press();
  press(*b, "READY");
  // Slot 1 is the client's line. The host's panel is awaited because the change has to cross the
  // network.
  ASSERT_TRUE(run_until([&] { return pilot_lines(*a)[1].find(gun("scatter")) != std::string::npos; }));
  EXPECT_EQ(pilot_lines(*b)[1], "BRAVO (YOU)   —   " + gun("scatter") + " · " + melee("fist"));
  EXPECT_TRUE(button(b->coop(), "MY LOADOUT")->has_focus());

  // The host's own change reaches the client the same way.
  Shop::give(a->game->data, "melee", "saber");
  press(*a, "MY LOADOUT");
  // Fetched anew: this is the host's loadout, while l still points to the client's closed one.
  l = dynamic_cast<Loadout*>(a->coop()->get_child(a->coop()->get_child_count() - 1));
  ASSERT_NE(l, nullptr);
  l->arrow("melee", +1)->press();
  press(*a, "READY");
  ASSERT_TRUE(run_until([&] { return pilot_lines(*b)[0].find(melee("saber")) != std::string::npos; }));
  EXPECT_NE(pilot_lines(*a)[0].find(melee("saber")), std::string::npos);
}

TEST_F(CoopLobby, TheLoadoutOverTheLobbyShowsTheLobbysMissionAndLevel) {
  auto [a, b] = host_and_client();
  a->net->set_lobby("earth_03", 7);
  // The client's own level differs from the lobby's 7, so the checks below can't pass by reading
  // its save.
  b->game->data.set("threat", 2);
  run(0.1);
  press(*b, "MY LOADOUT");
  auto* l = dynamic_cast<Loadout*>(b->coop()->get_child(b->coop()->get_child_count() - 1));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->mission_line(), mission_label("earth_03") + " · LEVEL 7");
  EXPECT_EQ(l->threat(), 7);
  EXPECT_NE(std::find(l->slot_keys().begin(), l->slot_keys().end(), "call2"), l->slot_keys().end());
  // A rebuild under the open loadout leaves the keys with it.
  a->net->set_lobby("earth_03", 6);
  // l is used again after this run, so the open loadout itself must survive the rebuild of the
  // lobby under it.
  run(0.1);
  EXPECT_TRUE(l->primary_button()->has_focus());
}

// ---- finding and codes

TEST_F(CoopLobby, HostsAreListedInTheOrderFirstHeardAndFullOnesCannotBeJoined) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  const auto now = d.tree.ticks_msec();
  // ZULU comes first although its name and its address both sort after KILO's, so sorting by
  // either would fail the position check.
  d.net->hosts["192.168.1.77"] = Json{{"name", "ZULU"}, {"seen", now}, {"full", false}};
  // The signal fires after each entry, which makes ZULU the host heard first.
  d.net->hosts_changed.emit();
  d.net->hosts["192.168.1.20"] = Json{{"name", "KILO"}, {"seen", now}, {"full", true}};
  d.net->hosts_changed.emit();
  run(0.02);
  Button* zulu = button(d.coop(), "JOIN ZULU");
  Button* kilo = button(d.coop(), "JOIN KILO  (FULL)");
  ASSERT_NE(zulu, nullptr);
  ASSERT_NE(kilo, nullptr);
  EXPECT_LT(zulu->get_global_rect().position.y, kilo->get_global_rect().position.y);
  EXPECT_TRUE(kilo->is_disabled());
  EXPECT_FALSE(shows(d, std::string(Coop::LOOKING)));
  press(d, "JOIN ZULU");
  EXPECT_EQ(d.status(), "Joining ZULU...");
  EXPECT_EQ(d.net->joining_to, "192.168.1.77");
  EXPECT_EQ(d.coop()->view(), View::CONNECTING);
}

TEST_F(CoopLobby, TheTypedCodeSurvivesHostsComingAndGoing) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  LineEdit* field = d.coop()->code_field();
  field->grab_focus();
  field->insert_text("10");
  const auto now = d.tree.ticks_msec();
  d.net->hosts["192.168.1.77"] = Json{{"name", "ZULU"}, {"seen", now}, {"full", false}};
  d.net->hosts_changed.emit();
  run(0.02);
  ASSERT_NE(button(d.coop(), "JOIN ZULU"), nullptr);  // the view was rebuilt
  ASSERT_NE(d.coop()->code_field(), field);
  // The rebuild made a new field, so the pointer is renewed before it is used.
  field = d.coop()->code_field();
  EXPECT_EQ(field->get_text(), "10");
  EXPECT_TRUE(field->has_focus());
  // Typing goes on where it stopped only if the caret was restored to the end: "10" then "42"
  // gives "1042", while a caret at the start would give "4210".
  field->insert_text("42");
  d.net->hosts.clear();
  d.net->hosts_changed.emit();
  run(0.02);
  EXPECT_EQ(button(d.coop(), "JOIN ZULU"), nullptr);
  EXPECT_EQ(d.coop()->code_field()->get_text(), "1042");
}

class CoopBadCode : public CoopLobby, public ::testing::WithParamInterface<const char*> {};

TEST_P(CoopBadCode, NeverReachesJoin) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  d.coop()->code_field()->insert_text(GetParam());
  press(d, "JOIN");
  EXPECT_EQ(d.status(), Coop::BAD_CODE);
  EXPECT_EQ(d.coop()->view(), View::FINDING);
  EXPECT_TRUE(d.net->finding());  // join would have closed the finder
  EXPECT_EQ(d.net->joining_to, "");
  // The rejected text stays in the field, so the player can correct it.
  EXPECT_EQ(d.coop()->code_field()->get_text(), GetParam());
}

// Covers blank text, letters, separators inside a code, incomplete addresses, a part above 255 and
// digit strings that the parser refuses. No name function is given, so gtest numbers the cases;
// texts such as "1.2" couldn't serve as test names.
INSTANTIATE_TEST_SUITE_P(Codes, CoopBadCode,
                         ::testing::Values("", "   ", "abc", "10a2", "1,042", "1 042", "1.2", "10.0.1", "999",
                                           "256000", "1234567", "300.1.1.1"));

TEST_F(CoopLobby, AGoodCodeJoinsTheAddressUnderThisDevicesOwn) {
  Device& d = device("BRAVO");
  press(d, Coop::JOIN_TEXT);
  // Spaces around the code are ignored, whereas the inner space of "1 042" is refused above.
  d.coop()->code_field()->insert_text(" 1042 ");
  press(d, "JOIN");
  EXPECT_EQ(d.status(), "Joining code 1042...");
  // The expected address comes from parse_code because a short code is completed from this
  // device's own address.
  EXPECT_EQ(d.net->joining_to, Net::parse_code("1042"));
  EXPECT_EQ(d.coop()->view(), View::CONNECTING);
}

// ---- the mission cycle

struct CycleCase {
  const char* from;
  int step;
  const char* to;
};

TEST(CoopCycle, StepsThroughTheOpenCampaignMissionsAndWraps) {
  SaveData save;
  save.record("best")["earth_01"] = 2;
  save.record("best")["earth_02"] = 1;  // open: earth_01 to earth_03
  for (const CycleCase& c : {CycleCase{"earth_01", +1, "earth_02"}, CycleCase{"earth_02", -1, "earth_01"},
                             CycleCase{"earth_03", +1, "earth_01"}, CycleCase{"earth_01", -1, "earth_03"},
                             // From outside the open list: forward to the first, back to the last.
                             CycleCase{"training", +1, "earth_01"}, CycleCase{"training", -1, "earth_03"},
                             CycleCase{"earth_05", +1, "earth_01"}, CycleCase{"earth_05", -1, "earth_03"}})
    EXPECT_EQ(Coop::cycle_mission(save, c.from, c.step), c.to) << c.from << " " << c.step;
  // With every mission open, one step back from the first must wrap to the last entry of the map
  // order.
  save.set("all_missions", true);
  EXPECT_EQ(Coop::cycle_mission(save, Maps::ORDER.front(), -1), Maps::ORDER.back());
}

}  // namespace
}  // namespace zorvat::test
