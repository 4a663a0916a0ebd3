#include "FrontFixture.hpp"
#include "data/chips/Chips.hpp"
#include "data/profile/SaveData.hpp"
#include "data/maps/Maps.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "engine/ui/TextureRect.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/front/Salvage.hpp"
#include "ui/front/ShareCard.hpp"
#include "ui/kit/StarRow.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat::test {
namespace {

class DebriefTest : public FrontFixture {
 protected:
  Debrief* open(const Json& result) {
    if (!main) make_main(nullptr, nullptr, nullptr, real_screen<Debrief>());
    game->last_result = result;
    game->mission_over.emit(result);
    run(1.3);
    return dynamic_cast<Debrief*>(main->current());
  }
  bool shows(const std::string& text, Node* from = nullptr) {
    bool found = false;
    each_control(from ? from : main->current(), [&](Control& c) {
      if (auto* l = dynamic_cast<Label*>(&c); l && l->get_text() == text) found = true;
    });
    return found;
  }
  std::vector<std::string> label_texts(Node* from) {
    std::vector<std::string> out;
    each_control(from, [&](Control& c) {
      if (auto* l = dynamic_cast<Label*>(&c)) out.push_back(l->get_text());
    });
    return out;
  }
  static Json crate(int stars, int kept, Json won, Json sealed = Json::object()) {
    Json rolls = Json::array();
    const char* ids[] = {"pockets", "momentum", "scanner"};
    for (int i = 0; i < stars; ++i) rolls.push_back({{"id", ids[i]}, {"rarity", Chips::def(ids[i]).rarity}});
    return {{"rolls", rolls}, {"kept", kept}, {"won", std::move(won)}, {"sealed", std::move(sealed)}, {"stars", stars}};
  }
};

// The header, outcome, stats line and star row of a won, a lost and a daily mission; missing
// keys read as their defaults.
TEST_F(DebriefTest, ShowsTheOutcomeNumbersAndStarsOfTheResult) {
  struct Case {
    const char* name;
    Json result;
    std::vector<std::string> lines;
    bool star_row;
  };
  const std::vector<Case> cases = {
      {"won campaign",
       {{"victory", true}, {"map", "earth_02"}, {"threat", 5}, {"time", 125.9}, {"relays", 3}, {"kills", 41},
        {"takedowns", 2}, {"side", true}, {"credits", 380}, {"stars", {true, true, false}},
        {"stars_new", {false, true, false}}},
       {"MISSION COMPLETE", "3 objectives · 41 kills · 2 takedowns · 02:05",
        "✓ Finish the mission   ✓ NEW! Complete the second objective   ○ Find the map secret"},
       true},
      // A loss still shows the map's best stars, but every mark is open and nothing is new.
      {"lost campaign",
       {{"victory", false}, {"time", 3725.0}, {"side", true}, {"secret", true}, {"stars", {true, true, true}}},
       {"MISSION FAILED", "0 objectives · 0 kills · 0 takedowns · 62:05",
        "○ Finish the mission   ○ Complete the second objective   ○ Find the map secret"},
       true},
      {"daily", {{"victory", true}, {"daily", true}, {"time", 59.9}}, {"0 objectives · 0 kills · 0 takedowns · 00:59"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debrief* d = open(c.result);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(shows(Debrief::header_line(c.result)));
    for (const std::string& line : c.lines) EXPECT_TRUE(shows(line)) << line;
    EXPECT_EQ(find<StarRow>(d, "StarRow") != nullptr, c.star_row);
  }
  EXPECT_EQ(Debrief::header_line(Json::object()), "LEVEL 1 · " + text::upper(Maps::get_map("earth_01").name));
}

// The news lines come in their fixed order, each only when its condition holds.
TEST_F(DebriefTest, NewsLinesInTheirOrder) {
  make_game();
  game->data.set("credits", 0);
  game->data.set("revive_tokens", 2);
  struct Case {
    const char* name;
    Json result;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"daily, streak of one",
       {{"victory", true}, {"daily", true}, {"daily_bonus", 150}, {"streak", 1}},
       {"DAILY COMPLETE! 2× CREDITS + STREAK BONUS +150 · STREAK 1 DAY"}},
      {"daily, streak of two",
       {{"victory", true}, {"daily", true}, {"daily_bonus", 200}, {"streak", 2}},
       {"DAILY COMPLETE! 2× CREDITS + STREAK BONUS +200 · STREAK 2 DAYS"}},
      {"daily won again",
       {{"victory", true}, {"daily", true}, {"daily_bonus", 0}, {"streak", 3}},
       {"DAILY COMPLETE AGAIN · 2× CREDITS (THE STREAK BONUS IS ONCE A DAY)"}},
      {"daily lost", {{"victory", false}, {"daily", true}, {"daily_bonus", 0}}, {}},
      {"every other kind",
       {{"victory", true},
        {"opened", "Dockside"},
        {"salvage",
         {{"burned", "headstart"}, {"repaired", {"steady", "medic"}}, {"tokens", 1}, {"earned", {"ghoststep"}}}}},
       {"NEW MISSION OPEN: DOCKSIDE",
        "CHIP BURNED OUT: HEAD START · WIN A MISSION TO REPAIR IT, OR PAY IN THE ARMORY",
        "CHIPS REPAIRED: THICK SHIELD, FIELD MEDIC", "+1 REVIVE TOKEN · YOU HOLD 2",
        "NEW CHIP EARNED: GHOST STEP (IN THE ARMORY, MECH CHIPS)"}},
      {"training: empty salvage", {{"victory", true}, {"salvage", Json::object()}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Debrief::news_lines(c.result, game->data), c.lines);
  }

  // Enough credits for everything: three names, then AND MORE.
  game->data.set("credits", 999999);
  const std::vector<std::string> news = Debrief::news_lines(Json::object(), game->data);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].rfind("YOU CAN BUY: ", 0), 0u) << news[0];
  EXPECT_NE(news[0].find(" AND MORE (IN THE ARMORY)"), std::string::npos) << news[0];
  EXPECT_EQ(std::count(news[0].begin(), news[0].end(), ','), 2) << news[0];
}

// The mastery panel: the rank before and after, where the bar runs, and the line under it.
TEST(DebriefMastery, RankUpsUnlocksAndTheTopRank) {
  struct Case {
    int before, gained;
    std::string rank_up, line;
    double from, to;
  };
  const std::vector<Case> cases = {
      // Rank 1 to 3 lists every run upgrade that needs rank 2 or 3, in catalogue order.
      {0, 300, "   ·   RANK 3!", "NEW UPGRADE IN CACHES: RICOCHET, PIERCE, AP ROUNDS", 0.0, 0.0},
      // Within a rank the bar starts where it stood.
      {130, 20, "", "150 XP to rank 3", 10.0 / 180.0, 30.0 / 180.0},
      // Already at the top: MAX RANK, the bar full, no rank-up text.
      {5000, 400, "", "MAX RANK", 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Debrief::Mastery m = Debrief::mastery({{"xp_before", c.before}, {"xp", c.gained}});
    EXPECT_EQ(m.rank_up, c.rank_up);
    EXPECT_EQ(m.line, c.line);
    EXPECT_NEAR(m.bar_from, c.from, 1e-9);
    EXPECT_NEAR(m.bar_to, c.to, 1e-9);
  }
}

// The credits and XP count up together over 1.1 s with an ease-out, and end with a click.
TEST_F(DebriefTest, CountUpsRunTogetherAndEndWithAClick) {
  EXPECT_EQ(Debrief::count_value(1000, 0.0), 0);
  EXPECT_NEAR(Debrief::count_value(1000, 0.55), 750, 1);  // half the time, three quarters of the way
  EXPECT_EQ(Debrief::count_value(1000, 5.0), 1000);

  make_main(nullptr, nullptr, nullptr, real_screen<Debrief>());
  const Json r = {{"victory", true}, {"credits", 540}, {"xp", 290}, {"xp_before", 820}};
  game->last_result = r;
  game->mission_over.emit(r);
  run(1.2);
  auto* d = dynamic_cast<Debrief*>(main->current());
  ASSERT_NE(d, nullptr);
  run(0.3);
  EXPECT_FALSE(shows("+540"));
  const int clicks = sounds_played();
  run(1.2);
  EXPECT_TRUE(shows("+540"));
  EXPECT_TRUE(shows("+290 XP   ·   RANK 5!"));
  EXPECT_GT(sounds_played(), clicks);
  auto* bar = find<ProgressBar>(d, "ProgressBar");
  if (!bar) {
    each_control(d, [&](Control& c) {
      if (auto* b = dynamic_cast<ProgressBar*>(&c)) bar = b;
    });
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->get_value(), Debrief::mastery(r).bar_to, 1e-6);
}

// The victory pose keeps to its corner of the screen (right third, below the top 30 %) at every
// window size, however large the picture itself is: it must never cover the text column.
TEST_F(DebriefTest, VictoryPoseStaysInItsCornerAtEverySize) {
  for (Vec2 view : {Vec2{640, 360}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(view.x);
    gui->set_viewport_size(view);
    Debrief* d = open({{"victory", true}});
    ASSERT_NE(d, nullptr);
    TextureRect* pose = nullptr;
    for (const auto& c : d->children())
      if (auto* t = dynamic_cast<TextureRect*>(c.get())) pose = t;
    ASSERT_NE(pose, nullptr) << "no victory pose";
    const Rect2 r = pose->get_global_rect();
    EXPECT_NEAR(r.position.x, view.x * 0.66f, 1.0f);
    EXPECT_NEAR(r.position.y, view.y * 0.30f, 1.0f);
    EXPECT_NEAR(r.position.x + r.size.x, view.x, 1.0f);
    EXPECT_NEAR(r.position.y + r.size.y, view.y, 1.0f);
  }
}

// CONTINUE holds the focus, so the keyboard alone leaves the screen, and it leads to the hub once.
TEST_F(DebriefTest, ContinueHoldsTheFocusAndLeadsToTheHub) {
  Debrief* d = open({{"victory", true}});
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->continue_button(), nullptr);
  EXPECT_EQ(d->salvage_button(), nullptr);  // no rolls, no SALVAGE
  EXPECT_TRUE(d->continue_button()->has_focus());
  tap_key(SDL_SCANCODE_RETURN);
  run(0.1);
  EXPECT_EQ(current(), "hangar");
}

// With rolls the crate opens by itself and takes the focus; closing it gives the focus back to
// CONTINUE, and SALVAGE opens it again (never two at once).
TEST_F(DebriefTest, SalvageOpensByItselfHoldsTheFocusAndGivesItBack) {
  make_game();
  Chips::grant(game->data, "pockets");
  Debrief* d = open({{"victory", true}, {"salvage", crate(1, 0, {{"id", "pockets"}, {"was", 0}, {"mark", 1}})}});
  ASSERT_NE(d, nullptr);
  Salvage* s = d->salvage_ui.get();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(d->salvage_button(), nullptr);
  EXPECT_EQ(d->open_salvage(), s);
  EXPECT_FALSE(d->continue_button()->has_focus());
  EXPECT_TRUE(s->equip_button()->has_focus());
  // Enter presses the crate's button, not CONTINUE under the veil.
  tap_key(SDL_SCANCODE_RETURN);
  run(0.1);
  EXPECT_EQ(main->current(), d);
  s->close();
  run(0.1);
  EXPECT_EQ(d->salvage_ui.get(), nullptr);
  EXPECT_TRUE(d->continue_button()->has_focus());
  d->salvage_button()->press();
  run(0.1);
  ASSERT_NE(d->salvage_ui.get(), nullptr);
  EXPECT_EQ(d->salvage_ui->equip_button()->get_text(), "✓ FITTED");
}

// The cards follow the roll order: the kept one at the won mark, the rest NOT KEPT at MK I and
// half see-through, the sealed chip last with its tag in violet.
TEST_F(DebriefTest, SalvageRevealsTheRollsInOrder) {
  make_game();
  Chips::grant(game->data, "momentum");
  Chips::grant(game->data, "overheat");
  Chips::grant(game->data, "overheat");
  const Json s = crate(3, 1, {{"id", "momentum"}, {"was", 0}, {"mark", 1}},
                       {{"id", "overheat"}, {"was", 1}, {"mark", 2}, {"credits", 0}});
  Debrief* d = open({{"victory", true}, {"salvage", s}});
  ASSERT_NE(d, nullptr);
  Salvage* crate_ui = d->salvage_ui.get();
  ASSERT_NE(crate_ui, nullptr);
  EXPECT_TRUE(shows("SALVAGE", crate_ui));
  EXPECT_TRUE(shows("3 stars = 3 rolls. You keep the best one.", crate_ui));
  std::vector<std::string> tags;
  std::vector<float> alphas;
  std::vector<std::string> names;
  each_control(crate_ui, [&](Control& c) {
    auto* p = dynamic_cast<Panel*>(&c);
    if (!p || p->get_custom_minimum_size().x != Salvage::CARD_W) return;
    std::vector<std::string> t = label_texts(p);
    ASSERT_FALSE(t.empty());
    names.push_back(t[1]);
    tags.push_back(t.back());
    alphas.push_back(p->modulate.a);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"DEEP POCKETS", "MOMENTUM", "SCANNER", "OVERHEAT"}));
  EXPECT_EQ(tags, (std::vector<std::string>{"NOT KEPT", "✓ KEPT · NEW CHIP!", "NOT KEPT", "SEALED CHIP · FUSED · NOW MK II"}));
  EXPECT_EQ(alphas, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(shows("COMMON · MK I", crate_ui));
  EXPECT_TRUE(shows("LEGENDARY · MK II", crate_ui));
}

// The equip button's label and state, first rule that applies; a press fits the chip for good.
TEST_F(DebriefTest, SalvageEquipButtonFollowsTheChipAndTheSlots) {
  make_game();
  for (const char* id : {"headstart", "pockets", "overheat"}) Chips::grant(game->data, id);
  auto with_won = [](const char* id) { return Json{{"won", {{"id", id}, {"was", 0}, {"mark", 1}}}}; };
  using S = Salvage::EquipState;
  auto same = [](const S& a, const S& b) { return a.text == b.text && a.enabled == b.enabled; };
  EXPECT_TRUE(same(Salvage::equip_state(game->data, Json::object()), S{"✓ FITTED", false}));
  EXPECT_TRUE(same(Salvage::equip_state(game->data, with_won("overheat")), S{"FIT IT TO THE PULSE RIFLE", true}));
  EXPECT_TRUE(same(Salvage::equip_state(game->data, with_won("pockets")), S{"EQUIP NOW · MECH SLOT 1", true}));
  // Only slot 0 is open on a fresh profile: once it holds a chip, the others find no room.
  ASSERT_TRUE(Chips::fit_mech(game->data, "headstart", 0));
  EXPECT_TRUE(same(Salvage::equip_state(game->data, with_won("pockets")),
                   S{"MECH SLOTS FULL · SWAP IN THE ARMORY", false}));
  EXPECT_TRUE(same(Salvage::equip_state(game->data, with_won("headstart")), S{"✓ FITTED", false}));

  // A press fits the gun chip, saves, and leaves the button at ✓ FITTED.
  Debrief* d = open({{"victory", true}, {"salvage", crate(1, 0, {{"id", "overheat"}, {"was", 0}, {"mark", 1}})}});
  ASSERT_NE(d, nullptr);
  Salvage* s = d->salvage_ui.get();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->equip_now());
  EXPECT_EQ(s->equip_button()->get_text(), "✓ FITTED");
  EXPECT_TRUE(s->equip_button()->is_disabled());
  EXPECT_TRUE(s->keep_button()->has_focus());
  SaveData saved;
  saved.root = saved_profile();
  EXPECT_EQ(Chips::gear_fitted(saved, "pulse"), "overheat");
}

TEST(SalvageText, RollLinesTagsAndKinds) {
  EXPECT_EQ(Salvage::rolls_line(0), "1 star = 1 roll. Do the second objective and find the secret for more.");
  EXPECT_EQ(Salvage::rolls_line(1), "1 star = 1 roll. Do the second objective and find the secret for more.");
  EXPECT_EQ(Salvage::rolls_line(2), "2 stars = 2 rolls. You keep the best one.");
  EXPECT_EQ(Salvage::won_tag({{"id", "pockets"}, {"was", 3}, {"mark", 3}, {"credits", 60}}),
            "ALREADY MK III · +60 CREDITS");
  EXPECT_EQ(Salvage::won_tag({{"id", "pockets"}, {"was", 0}, {"mark", 1}}), "NEW CHIP!");
  EXPECT_EQ(Salvage::won_tag({{"id", "pockets"}, {"was", 2}, {"mark", 3}}), "FUSED · NOW MK III");
  EXPECT_EQ(Salvage::kind_text("echo"), "GUN CHIP · RAIL LANCE ONLY");
  EXPECT_EQ(Salvage::kind_text("wingman"), "MECH CHIP · ANY LOADOUT");
}

// SHARE CARD opens a fresh card each press, over the debrief.
TEST_F(DebriefTest, EachShareCardPressOpensAFreshCard) {
  Debrief* d = open({{"victory", true}, {"kills", 12}});
  ASSERT_NE(d, nullptr);
  d->share_button()->grab_focus();
  d->share_button()->press();
  run(0.1);
  ShareCard* a = find<ShareCard>(d, "ShareCard");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->close_button()->has_focus());
  ShareCard* b = d->open_share();
  EXPECT_NE(a, b);
  EXPECT_EQ(b->result, game->last_result);
  b->close();
  a->close();
  run(0.1);
  EXPECT_EQ(main->current(), d);
  EXPECT_EQ(find<ShareCard>(d, "ShareCard"), nullptr);
  EXPECT_TRUE(d->share_button()->has_focus());
}

}  // namespace
}  // namespace zorvat::test
