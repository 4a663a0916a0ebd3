/*
 * Tests the item pages of the Armory from the numbers up to the pixels. The first tests call the
 * stat functions directly with catalogue ids or small hand-made rows and compare value texts and
 * bar fractions. The fixture tests then open a tab in a real hub, select an item, let time run and
 * gather the widgets under the detail box to check their contents, animation and layout. The last
 * ones render whole pages offscreen and compare them with stored pictures. Selecting an item
 * rebuilds its page, so widgets have to be gathered again after each selection.
 */
#include <gtest/gtest.h>

#include "engine/ui/Scroll.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/support/Golden.hpp"
#include "tests/ui/HubFixture.hpp"

#include "data/cosmetics/Paint.hpp"
#include "data/cosmetics/Parts.hpp"
#include "data/gear/CallIns.hpp"
#include "data/gear/Guns.hpp"
#include "data/gear/Kit.hpp"
#include "data/gear/Melee.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/armory/ArmoryPages.hpp"
#include "ui/armory/MasteryTrack.hpp"
#include "ui/armory/StatBar.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/kit/MechShowcase.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

using Stats = std::vector<ArmoryPages::Stat>;

// Walks the tree depth first, parents before children, so results come out in tree order. A hidden
// control is skipped with everything below it, which keeps the checks to what a player can see.
// The root itself is not tested, and a null root gives no results.
template <class T, class F>
void collect(Node* root, F match, std::vector<T*>& out) {
  if (!root) return;
  for (int i = 0; i < root->get_child_count(); ++i) {
    Node* c = root->get_child(i);
    if (auto* ctl = dynamic_cast<Control*>(c); ctl && !ctl->is_visible_in_tree()) continue;
    if (auto* t = dynamic_cast<T*>(c); t && match(t)) out.push_back(t);
    collect<T>(c, match, out);
  }
}
template <class T>
std::vector<T*> all_of(Node* root) {
  std::vector<T*> out;
  collect<T>(root, [](T*) { return true; }, out);
  return out;
}
// Finds a label by any part of its text and returns the first one in tree order, or null. Hidden
// labels do not count, so a null result means the text is not showing.
Label* label_with(Node* root, const std::string& part) {
  std::vector<Label*> out;
  collect<Label>(root, [&](Label* l) { return l->get_text().find(part) != std::string::npos; }, out);
  return out.empty() ? nullptr : out.front();
}
// The pointer leads into the list passed in. Called on a temporary list, it may be used only
// within that same expression, as the one-line checks below do.
const ArmoryPages::Stat* stat(const Stats& s, const std::string& name) {
  auto it = std::find_if(s.begin(), s.end(), [&](const ArmoryPages::Stat& x) { return x.name == name; });
  return it == s.end() ? nullptr : &*it;
}
std::vector<std::string> names(const Stats& s) {
  std::vector<std::string> out;
  for (const auto& x : s) out.push_back(x.name);
  return out;
}

// The plain rectangles an item drew, with their colours.
struct DrawnRect {
  Rect2 rect;
  SDL_Color color;
};
// Redraws the item, then turns each RECT command into the bounding box of its vertices, in drawing
// order. Callers rely on that order to tell track, fill and marker apart.
std::vector<DrawnRect> drawn_rects(CanvasItem& item) {
  item.update_canvas();
  const Canvas& c = item.canvas();
  std::vector<DrawnRect> out;
  for (const auto& cmd : c.commands()) {
    if (cmd.kind != Canvas::Kind::RECT) continue;
    // The box starts inside out, with the smallest corner at the largest float and the reverse, so
    // the first vertex sets all four edges.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < cmd.vertex_count; ++i) {
      const SDL_Vertex& v = c.vertices()[static_cast<std::size_t>(cmd.first_vertex + i)];
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // The first vertex stands for the colour of the whole rectangle.
    out.push_back({{{x0, y0}, {x1 - x0, y1 - y0}}, c.vertices()[static_cast<std::size_t>(cmd.first_vertex)].color});
  }
  return out;
}
// A colour as 8-bit channels, to compare colours by what is drawn.
std::string rgb(Color c) {
  // Two digits for each of four channels and the ending zero take 9 of the 16 bytes. Alpha is part
  // of the text, so colours that differ only in opacity compare as different.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r8(), c.g8(), c.b8(), c.a8());
  return buf;
}
// Leaves alpha out, unlike rgb, so the bar checks compare red, green and blue only.
bool same(SDL_Color a, Color b) { return a.r == b.r8() && a.g == b.g8() && a.b == b.b8(); }

class ArmoryPagesTest : public HubTest {
 protected:
  // Builds a fresh hub at the given window size, opens the tab and selects the item if an id is
  // given. Time runs after both steps so that the page is built and laid out before it is
  // measured. Null means the hub or the Armory did not open.
  Armory* open(const std::string& tab, const std::string& id, Vec2 view = {1280, 720}) {
    build(false, view);
    Hangar* h = hub();
    if (!h) return nullptr;
    auto* a = dynamic_cast<Armory*>(h->open_workshop(tab));
    run(0.05);
    if (a && !id.empty()) a->select(id);
    run(0.05);
    return a;
  }
  // Sets the experience of one gun outright instead of adding to it.
  void mastery(const std::string& gun, int xp) { game->data.record("mastery")[gun] = xp; }
};

}  // namespace

// ---- damage per second ----

TEST(ArmoryPagesDps, EachGunOfTheCatalogue) {
  const std::pair<const char*, double> cases[] = {
      {"pulse", 63.0}, {"scatter", 84.0}, {"rail", 58.9}, {"arc", 99.0}, {"rocket", 89.7}, {"torch", 48.0},
  };
  for (const auto& [id, want] : cases) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(Guns::find(id));
    EXPECT_NEAR(ArmoryPages::_dps(*Guns::find(id)), want, 1e-9);
  }
}

TEST(ArmoryPagesDps, KindRulesOnSmallRows) {
  struct Case {
    GunDef gun;
    double want;
  };
  // Worked by hand: the arc deals 10 and each jump adds 4, so three jumps give 22 and one gives
  // 14. The rocket makes (5 + 3) x 2 pellets x 2 per second = 32, while the bolt drops the 3 and
  // makes 20. The flame makes 1 x 4 + 8 = 12.
  const Case cases[] = {
      // An arc row without chains jumps three times.
      {{.kind = "arc", .damage = 10, .rate = 1, .chains = 0}, 22.0},
      {{.kind = "arc", .damage = 10, .rate = 1, .chains = 1}, 14.0},
      // The blast counts once per rocket; other kinds ignore it.
      {{.kind = "rocket", .damage = 5, .rate = 2, .pellets = 2, .blast_damage = 3}, 32.0},
      {{.kind = "bolt", .damage = 5, .rate = 2, .pellets = 2, .blast_damage = 3}, 20.0},
      // The burn adds 8 per second whatever the rate.
      {{.kind = "flame", .damage = 1, .rate = 4}, 12.0},
      // A gun that never fires does no damage (and does not divide by zero).
      {{.kind = "flame", .damage = 1, .rate = 0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun.kind);
    EXPECT_NEAR(ArmoryPages::_dps(c.gun), c.want, 1e-9);
  }
}

// ---- stat rows ----

TEST(ArmoryPagesStats, GunRowsScaleAgainstTheBestOfTheSix) {
  // Bars compare a gun with the best one, not with a fixed scale: for DAMAGE the arc's 99 is full,
  // so the rail's 58.9 fills about 0.595. For RANGE the rail's 90 m is full, so the pulse's 60 m
  // fills two thirds.
  struct Case {
    const char* gun;
    const char* stat;
    const char* value;
    double fraction;
  };
  const Case cases[] = {
      {"arc", "DAMAGE", "99 per second", 1.0},
      {"rail", "DAMAGE", "58 per second", 58.9 / 99.0},  // cut, not rounded
      {"rail", "RANGE", "90 m", 1.0},
      {"pulse", "RANGE", "60 m", 2.0 / 3.0},
      {"pulse", "FIRE RATE", "7.0 per second", 1.0},
      {"torch", "FIRE RATE", "10.0 per second", 1.0},  // rate 10 clamps to a full bar
      {"rail", "CROWDS", "", 1.0},
      {"arc", "CROWDS", "", 0.85},
      {"torch", "CROWDS", "", 0.9},
      {"rocket", "CROWDS", "", 0.6},
      {"scatter", "CROWDS", "", 0.7},
      {"pulse", "CROWDS", "", 0.3},
      {"rail", "ARMOR", "pierces armor", 0.8},
      {"pulse", "ARMOR", "bounces off armor", 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gun) + " " + c.stat);
    const Stats s = ArmoryPages::stats("gun", c.gun);
    // The order is checked as well as the names, because the rows appear on the page in this
    // order.
    EXPECT_EQ(names(s), (std::vector<std::string>{"DAMAGE", "RANGE", "FIRE RATE", "CROWDS", "ARMOR"}));
    const auto* row = stat(s, c.stat);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value, c.value);
    EXPECT_NEAR(row->fraction, c.fraction, 1e-9);
  }
  // A slow gun still shows 8 % of FIRE RATE.
  const Stats slow = ArmoryPages::gun_stats({.kind = "bolt", .damage = 1, .rate = 0.5});
  EXPECT_NEAR(stat(slow, "FIRE RATE")->fraction, 0.08, 1e-9);
  EXPECT_EQ(stat(slow, "FIRE RATE")->value, "0.5 per second");
}

// Checks values and bars of the other gear. For times, shorter is better, so the bar turns round:
// a frag's 7 seconds give 1 - 7/16 = 0.5625, and the fist's 2.2 s fill half of what the saber's
// 1.1 s do.
TEST(ArmoryPagesStats, GearRowsOfEveryOtherTab) {
  struct Case {
    const char* tab;
    const char* id;
    const char* stat;
    const char* value;
    double fraction;
  };
  const Case cases[] = {
      {"gadget", "emp", "DAMAGE", "none: it stuns", 0.0},
      {"gadget", "fire", "DAMAGE", "10 per second", 10.0 / 95.0},
      {"gadget", "frag", "DAMAGE", "95", 1.0},
      {"gadget", "frag", "RECHARGE", "7 seconds", 1.0 - 7.0 / 16.0},
      {"gadget", "emp", "BLAST SIZE", "35 m across", 1.0},
      {"missile", "buster", "DAMAGE", "260 · 1 missile", 1.0},
      {"missile", "buster", "ARMOR", "full on all", 1.0},
      {"missile", "hunter", "DAMAGE", "160 · 4 missiles", 160.0 / 260.0},
      {"missile", "hunter", "ARMOR", "full on heavy", 0.9},
      {"missile", "swarm", "ARMOR", "heavy: 75%", 0.6},
      {"zorvation", "emp", "LASTS", "one instant blast", 0.075},
      {"zorvation", "overclock", "LASTS", "8 seconds", 1.0},
      {"melee", "hammer", "REACH", "all round", 1.0},
      {"melee", "hammer", "DAMAGE", "200 per hit", 1.0},
      {"melee", "saber", "REACH", "15 m", 155.0 / 165.0},
      {"melee", "saber", "SPEED", "every 1.1 s", 1.0},
      {"melee", "fist", "SPEED", "every 2.2 s", 0.5},
      {"callins", "orbital", "RECHARGE", "90 seconds", 0.1},
      {"callins", "orbital", "ARRIVES IN", "3.0 seconds", 1.0 - 3.0 / 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.id + " " + c.stat);
    const Stats s = ArmoryPages::stats(c.tab, c.id);
    const auto* row = stat(s, c.stat);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value, c.value);
    EXPECT_NEAR(row->fraction, c.fraction, 1e-9);
  }
  // These tabs have no stat rows, so the list is empty whatever the id, even one that names no
  // item.
  for (const char* tab : {"paint", "parts", "chips", "mchips"}) EXPECT_TRUE(ArmoryPages::stats(tab, "x").empty()) << tab;
}

TEST(ArmoryPagesStats, EdgesOfTheArmorScaleAndOfTime) {
  // Each step of the scale is tested at its edges: 0 bounces off, 1 is the partial step, 2 to 8
  // are full on heavy, and 9 and up are full on all.
  const std::pair<int, const char*> armor[] = {{0, "bounces off"}, {1, "heavy: 75%"}, {2, "full on heavy"},
                                               {8, "full on heavy"}, {9, "full on all"}, {40, "full on all"}};
  for (const auto& [ap, text] : armor) {
    EXPECT_EQ(stat(ArmoryPages::missile_stats({.salvo = 1, .damage = 1, .ap = ap}), "ARMOR")->value, text) << ap;
  }
  // No time on the row: the standard 8 s. Just under a second still reads as an instant.
  EXPECT_EQ(stat(ArmoryPages::zorvation_stats({.time = 0}), "LASTS")->value, "8 seconds");
  // The limit lies at one second: 0.99 is still an instant blast, while 1.0 is given in seconds.
  EXPECT_EQ(stat(ArmoryPages::zorvation_stats({.time = 0.99}), "LASTS")->value, "one instant blast");
  EXPECT_EQ(stat(ArmoryPages::zorvation_stats({.time = 1.0}), "LASTS")->value, "1 seconds");
  // An arc a hair under a half turn is not all round.
  EXPECT_EQ(stat(ArmoryPages::melee_stats({.reach = 100, .arc = std::numbers::pi - 0.01}), "REACH")->value, "10 m");
}

TEST(ArmoryPagesStats, ZeroCooldownsRatesAndTopsGiveFiniteBars) {
  // A cooldown of zero would divide by zero in a bar that grows as the cooldown shrinks. It has to
  // come out as a full bar, not as infinity.
  const double speed = stat(ArmoryPages::melee_stats({.cooldown = 0}), "SPEED")->fraction;
  EXPECT_TRUE(std::isfinite(speed));
  EXPECT_DOUBLE_EQ(speed, 1.0);
  EXPECT_TRUE(std::isfinite(ArmoryPages::_dps({.kind = "flame", .damage = 5, .rate = 0})));
  // With damage, rate and range all zero, no row may end up as NaN or infinite, since the fraction
  // decides the width that is drawn.
  for (const auto& s : ArmoryPages::gun_stats({.kind = "flame", .damage = 0, .rate = 0, .range = 0}))
    EXPECT_TRUE(std::isfinite(s.fraction)) << s.name;
}

// ---- the bar ----

TEST(ArmoryPagesBar, FillClampsAndGrowthEasesOut) {
  // The fill stays between 0.05 and 1, so even a stat of zero shows a sliver of bar. NaN needs its
  // own case because ordinary comparisons with it are false; it lands on the lower end.
  const std::pair<double, double> fills[] = {{-2.0, 0.05}, {0.0, 0.05}, {0.05, 0.05}, {0.075, 0.075},
                                              {0.5, 0.5},  {1.0, 1.0},  {3.0, 1.0},
                                              {std::numeric_limits<double>::quiet_NaN(), 0.05}};
  for (const auto& [in, want] : fills) EXPECT_DOUBLE_EQ(StatBar::fill_for(in), want) << in;
  EXPECT_DOUBLE_EQ(StatBar::growth(0.0), 0.0);
  EXPECT_DOUBLE_EQ(StatBar::growth(StatBar::GROW_S), 1.0);
  EXPECT_DOUBLE_EQ(StatBar::growth(5.0), 1.0);
  // Halfway through the time, a cubic ease-out is seven eighths of the way.
  EXPECT_NEAR(StatBar::growth(StatBar::GROW_S / 2), 0.875, 1e-12);
}

TEST_F(ArmoryPagesTest, BarsGrowOnEverySelectionAndDrawTrackFillAndMarker) {
  Armory* a = open("gun", "rail");
  ASSERT_TRUE(a);
  // Long enough for the bars to finish growing, which the check for a growth of exactly 1 below
  // depends on.
  run(0.5);
  auto bars = all_of<StatBar>(a->_detail_box());
  ASSERT_EQ(bars.size(), 5u);
  const Color cyan = Color::hex("#3FD8E8");
  for (StatBar* b : bars) {
    SCOPED_TRACE(b->stat());
    EXPECT_DOUBLE_EQ(b->grown(), 1.0);
    const Rect2 area = b->bar_rect();
    EXPECT_GE(area.size.x, StatBar::BAR_MIN_W);
    auto r = drawn_rects(*b);
    ASSERT_EQ(r.size(), 3u);
    // The track across the whole bar, the fill from its left edge, the marker ending on the fill.
    EXPECT_NEAR(r[0].rect.position.y - area.position.y, 6.0f, 0.01f);
    EXPECT_NEAR(r[0].rect.size.x, area.size.x, 0.01f);
    EXPECT_NEAR(r[0].rect.size.y, 12.0f, 0.01f);
    EXPECT_TRUE(same(r[0].color, StatBar::TRACK));
    EXPECT_NEAR(r[1].rect.position.x, area.position.x, 0.01f);
    EXPECT_NEAR(r[1].rect.size.x, area.size.x * static_cast<float>(b->fill()), 0.05f);
    EXPECT_TRUE(same(r[1].color, cyan));  // gun bars wear the tab colour, not the gun's
    // The right edges of marker and fill coincide, so the 3-pixel marker lies inside the fill and
    // does not make the stat look larger.
    EXPECT_NEAR(r[2].rect.position.x + r[2].rect.size.x, r[1].rect.position.x + r[1].rect.size.x, 0.05f);
    EXPECT_NEAR(r[2].rect.size.x, 3.0f, 0.01f);
    EXPECT_NEAR(r[2].rect.size.y, 16.0f, 0.01f);
    // Track and marker share a centre line: 6 + 12 / 2 and 4 + 16 / 2 are both 12 pixels below the
    // top of the bar area.
    EXPECT_NEAR(r[2].rect.position.y - area.position.y, 4.0f, 0.01f);
    EXPECT_TRUE(same(r[2].color, cyan.lightened(0.5f)));
  }
  // The CROWDS row has no value text.
  EXPECT_EQ(bars[3]->stat(), "CROWDS");
  EXPECT_EQ(bars[3]->value(), "");

  // Picking the same gun again builds new rows, which grow from empty.
  a->select("rail");
  // Short enough to catch the bars in mid-growth, so the growth must lie strictly between 0 and 1.
  run(0.1);
  // The earlier pointers belong to the rows that the selection replaced, so the bars are gathered
  // again.
  bars = all_of<StatBar>(a->_detail_box());
  ASSERT_EQ(bars.size(), 5u);
  const double k = bars[0]->grown();
  EXPECT_GT(k, 0.0);
  EXPECT_LT(k, 1.0);
  auto r = drawn_rects(*bars[0]);
  // The drawn width is the product of all three: bar width, fill and growth. At half growth, a bar
  // 200 wide with a fill of 0.8 would be 80 wide.
  EXPECT_NEAR(r[1].rect.size.x, bars[0]->bar_rect().size.x * bars[0]->fill() * k, 0.05f);
}

// ---- mastery ----

TEST(ArmoryPagesMastery, CellLooksAroundTheGunsRank) {
  const Color dark = Color::hex("#4B5C67");
  struct Case {
    int cell, rank;
    Color number, reward, frame;
  };
  const Case cases[] = {
      {1, 1, Palette::INK, Palette::CYAN, Color::hex("#25414C")},
      {2, 1, dark, dark, Palette::CYAN},
      {3, 1, dark, dark, Color::hex("#1F2C35")},
      {9, 9, Palette::INK, Palette::CYAN, Color::hex("#25414C")},
      {10, 9, dark, dark, Palette::CYAN},
      {10, 10, Palette::INK, Palette::CYAN, Color::hex("#25414C")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + " at rank " + std::to_string(c.rank));
    const auto look = MasteryTrack::cell_look(c.cell, c.rank);
    EXPECT_EQ(rgb(look.number), rgb(c.number));
    EXPECT_EQ(rgb(look.reward), rgb(c.reward));
    EXPECT_EQ(rgb(look.frame), rgb(c.frame));
    EXPECT_NEAR(look.background.a, 0.9f, 1e-6f);
    EXPECT_NEAR(look.background.r, c.cell <= c.rank ? 0.06f : 0.04f, 1e-6f);
  }
}

// Tests experience on both sides of a rank change. 119 is still rank 1 with 119/120 of the bar,
// and 120 is rank 2 with an empty bar. Rank 9 starts at 3400 and needs 900 more, so 4299 fills
// 899/900. From 4300 on the rank is 10 and the bar stays full.
TEST_F(ArmoryPagesTest, MasteryBlockAtRankBoundaries) {
  struct Case {
    int xp;
    int rank;
    double bar;
  };
  const Case cases[] = {
      {0, 1, 0.0},
      {119, 1, 119.0 / 120.0},
      {120, 2, 0.0},
      {4299, 9, (4299.0 - 3400.0) / 900.0},
      {4300, 10, 1.0},
      {99999, 10, 1.0},
  };
  build();
  Hangar* h = hub();
  ASSERT_TRUE(h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    // Written before the Armory opens, so that the page is built from the new experience.
    mastery("scatter", c.xp);
    auto* a = dynamic_cast<Armory*>(h->open_workshop("gun"));
    run(0.05);
    ASSERT_TRUE(a);
    a->select("scatter");
    run(0.05);
    auto tracks = all_of<MasteryTrack>(a->_detail_box());
    ASSERT_EQ(tracks.size(), 1u);
    MasteryTrack* t = tracks[0];
    EXPECT_EQ(t->heading()->get_text(), "MASTERY " + std::to_string(c.rank) + " / 10");
    EXPECT_NEAR(t->bar()->get_ratio(), c.bar, 1e-9);
    EXPECT_EQ(t->note()->get_text(), c.rank == 10 ? "Max rank." : std::string(MasteryTrack::NOTE));
    // Counts the cells marked as the next goal: exactly one below rank 10 and none at it.
    int cyan_frames = 0;
    for (int r = 1; r <= 10; ++r) {
      Panel* cell = t->cell(r);
      ASSERT_TRUE(cell);
      const auto& box = cell->get_style();
      if (rgb(box.border_color) == rgb(Palette::CYAN)) ++cyan_frames;
      EXPECT_EQ(rgb(box.border_color), rgb(MasteryTrack::cell_look(r, c.rank).frame)) << r;
      EXPECT_TRUE(label_with(cell, std::string(Kit::rank_reward(r)))) << r;
    }
    EXPECT_EQ(cyan_frames, c.rank == 10 ? 0 : 1);
    // All cases share one hub, so the page is closed and time runs before the next one opens.
    a->close();
    run(0.02);
  }
}

// ---- page contents ----

TEST_F(ArmoryPagesTest, EachCategoryShowsItsHeadStatsAndNotes) {
  struct Case {
    const char* tab;
    const char* id;
    std::vector<std::string> stats;
    std::vector<std::string> texts;  // parts of labels that must be on the page
    bool icon;
  };
  // The rows cover the odd ones too: ricochet adds a sentence about mastery to the upgrade note,
  // and parts and paint have neither stat rows nor an icon.
  const Case cases[] = {
      {"gun", "pulse", {"DAMAGE", "RANGE", "FIRE RATE", "CROWDS", "ARMOR"},
       {"PULSE RIFLE", "HOW TO USE IT: Hold the trigger", "MASTERY 1 / 10", "Base gun"}, true},
      {"missile", "buster", {"DAMAGE", "ARMOR", "SALVOS"}, {"BUNKER BUSTER", "260 · 1 missile", "full on all"}, true},
      {"gadget", "emp", {"RECHARGE", "BLAST SIZE", "DAMAGE"}, {"EMP GRENADE", "none: it stuns"}, true},
      {"gadget", "fire", {"RECHARGE", "BLAST SIZE", "DAMAGE"}, {"10 per second"}, true},
      {"zorvation", "emp", {"LASTS"}, {"EMP PULSE", "one instant blast"}, true},
      {"melee", "hammer", {"DAMAGE", "SPEED", "REACH"},
       {"THUNDER HAMMER", "all round", std::string(ArmoryPages::MELEE_NOTE)}, true},
      {"callins", "orbital", {"RECHARGE", "ARRIVES IN"}, {"ORBITAL STRIKE", std::string(ArmoryPages::CALLS_NOTE)}, true},
      {"chips", "rapid", {}, {"RAPID FIRE", "Your gun fires faster.", std::string(ArmoryPages::UPGRADE_NOTE)}, true},
      {"chips", "ricochet", {},
       {std::string(ArmoryPages::UPGRADE_NOTE) + " This one only appears once your gun reaches mastery rank 2."}, true},
      {"parts", Parts::ORDER.front().data(), {}, {"FITS: "}, false},
      {"paint", Paint::ORDER.front().data(), {}, {}, false},
  };
  build();
  Hangar* h = hub();
  ASSERT_TRUE(h);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " " + c.id);
    auto* a = dynamic_cast<Armory*>(h->open_workshop(c.tab));
    run(0.05);
    ASSERT_TRUE(a);
    a->select(c.id);
    run(0.05);
    Node* page = a->_detail_box();
    std::vector<std::string> shown;
    for (StatBar* b : all_of<StatBar>(page)) {
      shown.push_back(b->stat());
      // The bars on the page must wear the colour that the page code gives for this tab and item.
      EXPECT_EQ(rgb(b->color()), rgb(ArmoryPages::bar_color_of(c.tab, c.id)));
    }
    EXPECT_EQ(shown, c.stats);
    for (const auto& t : c.texts) EXPECT_TRUE(label_with(page, t)) << t;
    auto icons = all_of<Icon>(page);
    EXPECT_EQ(!icons.empty(), c.icon);
    if (!icons.empty()) {
      EXPECT_NEAR(icons[0]->get_custom_minimum_size().x, ArmoryPages::ICON_PX, 0.01f);
    }
    // Only gear rows carry a how-to line; only guns carry mastery.
    EXPECT_EQ(label_with(page, "HOW TO USE IT: ") != nullptr, !ArmoryPages::how_of(c.tab, c.id).empty());
    // The track appears once on a gun page and nowhere else, also not on the other pages that show
    // stat bars.
    EXPECT_EQ(all_of<MasteryTrack>(page).size(), std::string(c.tab) == "gun" ? 1u : 0u);
    // Notes of the other tabs stay off this one.
    if (std::string(c.tab) != "melee") {
      EXPECT_FALSE(label_with(page, "TAKEDOWN"));
    }
    if (std::string(c.tab) != "callins") {
      EXPECT_FALSE(label_with(page, "Slot 1 is used first."));
    }
    a->close();
    run(0.02);
  }
}

TEST_F(ArmoryPagesTest, HeadNameKeepsTheItemsColourAndMissilesGetATurntable) {
  Armory* a = open("gun", "rail");
  ASSERT_TRUE(a);
  Label* name = label_with(a->_detail_box(), "RAIL LANCE");
  ASSERT_TRUE(name);
  EXPECT_EQ(rgb(name->font_color()), rgb(Color::hex("#A88BFF")));
  // Switches tabs inside the same open Armory, so this also covers a page that replaces another
  // one.
  a->open_tab("missile");
  a->select("hunter");
  run(0.05);
  auto looks = all_of<MechShowcase>(a->_detail_box());
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0]->facing, 4);
  EXPECT_EQ(looks[0]->missile_id, "hunter");  // wears the page's pod, not the equipped one
  EXPECT_TRUE(looks[0]->spin);
  EXPECT_FALSE(looks[0]->thumb);
  EXPECT_FLOAT_EQ(looks[0]->zoom, 0.95f);
  EXPECT_FLOAT_EQ(looks[0]->focus, 0.46f);
  EXPECT_EQ(looks[0]->get_custom_minimum_size(), (Vec2{320.0f, 340.0f}));
}

// Follows the turntable through a drag: it holds still while pressed, turns with the pointer,
// keeps the new facing for a while after the release and only then spins on.
TEST_F(ArmoryPagesTest, TheMissileTurntableWaitsAfterADragBeforeItSpinsOn) {
  Armory* a = open("missile", "hunter");
  ASSERT_TRUE(a);
  auto looks = all_of<MechShowcase>(a->_detail_box());
  ASSERT_EQ(looks.size(), 1u);
  MechShowcase* m = looks[0];
  m->press(100.0f);
  run(1.0);
  EXPECT_EQ(m->facing, 4);  // held: no spin
  // A move of 52 pixels to the right turns the mech back two facings, from 4 to 2.
  m->drag_to(152.0f);
  EXPECT_EQ(m->facing, 2);
  m->release(152.0f);
  run(1.7);
  EXPECT_EQ(m->facing, 2);  // the drag's facing stays while the spin waits
  run(0.2);
  EXPECT_EQ(m->facing, 3);  // 1.82 s after the release
  // The spin now goes on by itself: one more facing follows within this 0.32 s, without another
  // long wait.
  run(0.32);
  EXPECT_EQ(m->facing, 4);
}

// ---- layout ----

// The 340-px turntable stands at the end of the head; the stat rows fill the room beside it and
// show without scrolling, clear of the turntable.
TEST_F(ArmoryPagesTest, MissileRowsShowBesideTheTurntableWithoutScrolling) {
  Armory* a = open("missile", "hunter");
  ASSERT_TRUE(a);
  for (const char* id : {"hunter", "swarm", "buster"}) {
    a->select(id);
    run(0.05);
    VBox* pane = a->_detail_box();
    // Starts with the pane's own box and climbs to the nearest Scroll around it. A scrolled pane
    // can be taller than what shows, so the box of the Scroll is the one that tells whether a row
    // is visible.
    Rect2 view = pane->get_global_rect();
    for (Node* p = pane->get_parent(); p; p = p->get_parent())
      if (auto* sc = dynamic_cast<Scroll*>(p)) {
        view = sc->get_global_rect();
        break;
      }
    auto looks = all_of<MechShowcase>(pane);
    ASSERT_EQ(looks.size(), 1u) << id;
    const Rect2 look = looks[0]->get_global_rect();
    // Nothing widens the pane past the window.
    EXPECT_LE(look.position.x + look.size.x, view.position.x + view.size.x + 0.5f) << id;
    EXPECT_LE(view.position.x + view.size.x, 1280.0f) << id;
    auto bars = all_of<StatBar>(pane);
    ASSERT_EQ(bars.size(), 3u) << id;
    for (StatBar* b : bars) {
      const Rect2 r = b->get_global_rect();
      EXPECT_LE(r.position.y + r.size.y, view.position.y + view.size.y + 0.5f) << id << " " << b->stat();
      // A row may fit the view and still run under the turntable, so overlap is checked
      // separately.
      EXPECT_FALSE(r.intersects(look)) << id << " " << b->stat();
    }
  }
}

class ArmoryPagesLayout : public ArmoryPagesTest, public ::testing::WithParamInterface<Vec2> {};

// Checks widths at both window sizes: bars and mastery cells stay inside the pane and keep their
// minimum sizes, so a narrow window must not squeeze them below that.
TEST_P(ArmoryPagesLayout, StatRowsAndTrackFitTheDetailPane) {
  const Vec2 view = GetParam();
  Armory* a = open("gun", "arc", view);
  ASSERT_TRUE(a);
  VBox* pane = a->_detail_box();
  const Rect2 box = pane->get_global_rect();
  // Half a pixel of slack on each side absorbs rounding in the layout.
  auto inside_x = [&](const Rect2& r) {
    return r.position.x >= box.position.x - 0.5f && r.position.x + r.size.x <= box.position.x + box.size.x + 0.5f;
  };
  auto bars = all_of<StatBar>(pane);
  ASSERT_EQ(bars.size(), 5u);
  for (StatBar* b : bars) {
    EXPECT_TRUE(inside_x(b->get_global_rect())) << b->stat();
    // The pane scrolls, so only the width has to fit the window.
    const Rect2 r = b->get_global_rect();
    EXPECT_GE(r.position.x, 0.0f) << b->stat();
    EXPECT_LE(r.position.x + r.size.x, view.x) << b->stat();
    EXPECT_GE(b->bar_rect().size.x, StatBar::BAR_MIN_W);
  }
  auto tracks = all_of<MasteryTrack>(pane);
  ASSERT_EQ(tracks.size(), 1u);
  for (int r = 1; r <= 10; ++r) {
    Panel* cell = tracks[0]->cell(r);
    EXPECT_TRUE(inside_x(cell->get_global_rect())) << r;
    EXPECT_GE(cell->get_size().x, MasteryTrack::CELL_W);
    EXPECT_GE(cell->get_size().y, MasteryTrack::CELL_H);
  }
  // Five cells to a row.
  EXPECT_FLOAT_EQ(tracks[0]->cell(1)->get_global_rect().position.y, tracks[0]->cell(5)->get_global_rect().position.y);
  EXPECT_GT(tracks[0]->cell(6)->get_global_rect().position.y, tracks[0]->cell(5)->get_global_rect().position.y);
}

// The second size has half the width and height of the first, so the same page must fit a quarter
// of the area.
INSTANTIATE_TEST_SUITE_P(Sizes, ArmoryPagesLayout, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}));

// ---- goldens ----

class ArmoryPagesGolden : public ArmoryPagesTest,
                          public ::testing::WithParamInterface<std::tuple<const char*, const char*, int, int>> {};

// Renders a page offscreen and compares it with the stored picture for its tab and width. It is
// skipped when the art has not been built, and also after a run that has just written the golden,
// because a picture compared with itself proves nothing.
TEST_P(ArmoryPagesGolden, PageMatchesTheGolden) {
  if (!FileSystem::exists(std::string(ZORVAT_SOURCE_DIR) + "/assets/art/ui/title_bg_blur.jpg"))
    GTEST_SKIP() << "assets/ not built";
  const auto [tab, id, w, h] = GetParam();
  auto renderer = Renderer::create_offscreen(w, h);
  ASSERT_TRUE(renderer);
  // The window gets the size of the renderer, so the layout and the pixels read back cover the
  // same area.
  Armory* a = open(tab, id, {static_cast<float>(w), static_cast<float>(h)});
  ASSERT_TRUE(a);
  // A fixed amount, set before the selection, keeps the credits on the picture the same from run
  // to run.
  game->data.set("credits", 1000);
  a->select(id);
  // Lets the growing bars come to rest, since a frame caught in mid-growth would depend on timing.
  run(0.5);
  renderer->render(tree);
  auto px = renderer->read_pixels();
  const std::string file = "tests/ui/golden/armory_" + std::string(tab) + "_" + std::to_string(w) + ".png";
  // One percent of the pixels may differ: 9216 at 1280x720 and 2304 at 640x360. The same bound is
  // checked again below.
  auto g = compare_golden(px, w, h, file, 24, w * h / 100);
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, w * h / 100) << "pixels off the golden; actual written to " << ::testing::TempDir();
}

// Each tab and width pair must stay unique, because the golden's file name is made from these two
// and leaves out the item id and the height.
INSTANTIATE_TEST_SUITE_P(Pages, ArmoryPagesGolden,
                         ::testing::Values(std::make_tuple("missile", "buster", 1280, 720),
                                           std::make_tuple("melee", "hammer", 640, 360)));
