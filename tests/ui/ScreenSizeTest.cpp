/*
 * Opens the game's screens through the real router at several window sizes and checks that the
 * layout scales, that the buttons stay on screen and that the arrow keys reach them. A table of
 * cases says how to open each screen and at which threat. Two tests gather button rectangles
 * through buttons_at(), which builds and drops a complete game for each call; the third keeps its
 * game alive and follows the focus neighbours instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/Net.hpp"
#include "data/progress/Shop.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Scroll.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "tests/ui/KitFixture.hpp"
#include "ui/ScreenSet.hpp"
#include "ui/front/Settings.hpp"
#include "ui/front/Title.hpp"
#include "ui/hub/Hangar.hpp"

namespace zorvat::test {
namespace {

// The real router and screens in a Gui of one size, on a profile part-way through the campaign.
struct Rig {
  SceneTree tree;
  Input input;
  Gui* gui = nullptr;
  Game* game = nullptr;
  Main* main = nullptr;
  std::filesystem::path dir;
  std::uint64_t now_ms = 5000;

  // Builds the tree, GUI, game and router, and fills the profile before the router exists, so the
  // first screen already sees it. The folder is named after the process alone, so two Rigs alive
  // together would share it and the first to go would delete it for both; keep to one at a time.
  Rig(Vec2 view, int threat) {
    dir = std::filesystem::temp_directory_path() / ("zorvat-sizes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sfx");
    // Placeholder files under the expected names; their content is not sound. The music files
    // follow the sound board's own list, so a new track gets one too.
    std::ofstream(dir / "sfx" / "click.wav") << "x";
    std::filesystem::create_directories(dir / "music");
    for (const MusicTrack& t : SoundBoard::MUSIC) std::ofstream(dir / "music" / std::string(t.file)) << "x";
    Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
    input.map().add_ui_actions();
    tree.set_clock([this] { return now_ms; });
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size(view);
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    EXPECT_TRUE(load_package_fonts(*game));
    play_on_recorder(*game, dir.string());
    SaveData& d = game->data;
    d.set("seen_intro", true);
    d.set("tutorial_done", true);
    d.set("credits", 12450);
    d.set("threat", threat);
    d.set("mission", "earth_03");
    d.record("best")["earth_01"] = 3;
    d.record("best")["earth_02"] = 4;
    Shop::give(d, "callins", "drone");
    auto* net = tree.root()->make_child<Net>();
    main = tree.root()->add_child(std::make_unique<Main>(*game, *net, ScreenSet::make(), std::vector<std::string>{}));
  }
  ~Rig() {
    // The art root is shared by the whole process, so it is put back for whatever runs next.
    Art::set_root("assets/art");
    std::error_code ec;
    // The error code form does not throw on a failed delete, which would end the program from
    // inside a destructor.
    std::filesystem::remove_all(dir, ec);
  }
  void run(double seconds) {
    // Rounded to whole frames: 0.05 seconds gives 3 and 0.5 gives 30.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
      now_ms += 1000;
      tree.step_frame(1.0 / 60.0);
    }
  }
  Hangar* hub() const { return dynamic_cast<Hangar*>(main->current()); }
};

// A screen to test: the name for messages, the threat the profile gets, and the steps that open it
// on a fresh Rig.
struct ScreenCase {
  const char* name;
  int threat;
  std::function<void(Rig&)> open;
};

// Goes to the hub, gives it three frames to appear, then hands it to `then`. The assert leaves
// just this helper: `then` is skipped on failure, but the calling test carries on.
void on_hub(Rig& r, const std::function<void(Hangar&)>& then) {
  r.main->show_hangar();
  r.run(0.05);
  ASSERT_NE(r.hub(), nullptr);
  then(*r.hub());
}

std::vector<ScreenCase> screen_cases() {
  std::vector<ScreenCase> cases = {
      {"title", 4, [](Rig& r) { r.main->show_title(); }},
      {"story", 4,
       [](Rig& r) {
         r.main->show_title();
         r.run(0.05);
         // The Rig marks the intro as seen, so the mark is taken back before start(), or the story
         // would not come up.
         r.game->data.set("seen_intro", false);
         dynamic_cast<Title*>(r.main->current())->start();
       }},
      {"settings", 4, [](Rig& r) { r.main->show_settings(); }},
      {"hub", 4, [](Rig& r) { on_hub(r, [](Hangar&) {}); }},
      {"map", 4, [](Rig& r) { on_hub(r, [](Hangar& h) { h.open_map(); }); }},
      {"loadout, one call-in", 2, [](Rig& r) { on_hub(r, [](Hangar& h) { h.open_loadout(false); }); }},
      {"loadout, three call-ins", 7, [](Rig& r) { on_hub(r, [](Hangar& h) { h.open_loadout(false); }); }},
      {"daily", 4, [](Rig& r) { on_hub(r, [](Hangar& h) { h.open_loadout(true); }); }},
      {"coop", 4, [](Rig& r) { r.main->show_coop(); }},
  };
  // Each lambda copies `tab`, because it runs long after this loop has ended. The pointer stays
  // valid since it points at a string literal.
  for (const char* tab : {"gun", "missile", "callins", "paint", "parts", "chips", "mchips"})
    cases.push_back({tab, 4, [tab](Rig& r) { on_hub(r, [tab](Hangar& h) { h.open_workshop(tab); }); }});
  return cases;
}

// Buttons in a scroll area or a clipped picture (the map's nodes) may lie partly outside it.
bool in_scroll(const Node* n) {
  // Starts at the parent: a button that clips its own contents still counts as outside.
  for (const Node* p = n->get_parent(); p; p = p->get_parent()) {
    if (dynamic_cast<const Scroll*>(p)) return true;
    if (auto* c = dynamic_cast<const Control*>(p); c && c->clip_contents) return true;
  }
  return false;
}

// Every shown button outside a scroll area, in tree order, with its rectangle on screen.
void collect(Node* from, std::vector<std::pair<std::string, Rect2>>& out) {
  for (const auto& c : from->children()) {
    auto* ctl = dynamic_cast<Control*>(c.get());
    // Skips the hidden control together with everything under it. Nodes that are not controls are
    // still walked through.
    if (ctl && !ctl->is_visible_in_tree()) continue;
    if (auto* b = dynamic_cast<Button*>(c.get()); b && !in_scroll(b)) out.emplace_back(b->get_text(), b->get_global_rect());
    collect(c.get(), out);
  }
}

// Returns texts and rectangles by value, as the Rig and its buttons are gone when this returns. A
// screen that never came up gives an empty list, which the callers report.
std::vector<std::pair<std::string, Rect2>> buttons_at(const ScreenCase& sc, Vec2 view) {
  Rig rig(view, sc.threat);
  sc.open(rig);
  rig.run(0.5);
  std::vector<std::pair<std::string, Rect2>> out;
  if (Node* cur = rig.main->current()) collect(cur, out);
  return out;
}

TEST(ScreenSizes, EveryScreenShowsTheSameLayoutScaledAtEachSize) {
  for (const ScreenCase& sc : screen_cases()) {
    auto base = buttons_at(sc, {1280, 720});
    EXPECT_FALSE(base.empty()) << sc.name;
    for (Vec2 view : {Vec2{640, 360}, Vec2{1920, 1080}}) {
      // The scale against the base width: 0.5 at 640 and 1.5 at 1920. A button at x 200 and 100
      // wide must then sit at 300 and be 150 wide in the large view, within 2 pixels.
      const float k = view.x / 1280.0f;
      auto got = buttons_at(sc, view);
      EXPECT_EQ(got.size(), base.size()) << sc.name << " at " << view.x;
      // The lists are compared index by index, so with different lengths the loop below would pair
      // the wrong buttons or read past the end.
      if (got.size() != base.size()) continue;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const Rect2 want{base[i].second.position * k, base[i].second.size * k};
        const Rect2& is = got[i].second;
        const float tol = 2.0f;
        EXPECT_NEAR(is.position.x, want.position.x, tol) << sc.name << " " << got[i].first << " at " << view.x;
        EXPECT_NEAR(is.position.y, want.position.y, tol) << sc.name << " " << got[i].first << " at " << view.x;
        EXPECT_NEAR(is.size.x, want.size.x, tol) << sc.name << " " << got[i].first << " at " << view.x;
        EXPECT_NEAR(is.size.y, want.size.y, tol) << sc.name << " " << got[i].first << " at " << view.x;
      }
    }
  }
}

TEST(ScreenSizes, EveryButtonIsOnScreenAtTheSmallestSize) {
  const Vec2 view{640, 360};
  for (const ScreenCase& sc : screen_cases()) {
    auto got = buttons_at(sc, view);
    EXPECT_FALSE(got.empty()) << sc.name;
    for (const auto& [text, r] : got) {
      // Half a pixel of slack on each side for rounding: a right edge at 640.4 passes and one at
      // 641 does not.
      EXPECT_GE(r.position.x, -0.5f) << sc.name << " " << text;
      EXPECT_GE(r.position.y, -0.5f) << sc.name << " " << text;
      EXPECT_LE(r.position.x + r.size.x, view.x + 0.5f) << sc.name << " " << text;
      EXPECT_LE(r.position.y + r.size.y, view.y + 0.5f) << sc.name << " " << text;
    }
  }
}

// Every button a keyboard player can use is reachable with the arrow keys alone, starting from the
// control that has the focus when the screen opens.
TEST(ScreenSizes, ArrowKeysReachEveryButton) {
  for (const ScreenCase& sc : screen_cases()) {
    SCOPED_TRACE(sc.name);
    Rig rig({1280, 720}, sc.threat);
    sc.open(rig);
    rig.run(0.5);
    // The search starts here, so a screen that opens without a focus stops the test at once.
    Control* start = rig.gui->focus_owner();
    ASSERT_NE(start, nullptr) << "nothing has the focus";
    std::vector<Control*> seen = {start};
    // A breadth-first search over focus neighbours. `seen` is both the result and the queue: it
    // grows while the loop runs, which is why the loop uses an index and reads the size each time.
    // A control already in it is not added again, so rings of neighbours come to an end.
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (Vec2 dir : {Vec2{0, -1}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{1, 0}})
        if (Control* n = rig.gui->find_focus_neighbor(seen[i], dir); n && std::find(seen.begin(), seen.end(), n) == seen.end())
          seen.push_back(n);
    std::vector<Control*> all;
    // Gathers every shown control that can take the focus. Unlike collect(), it includes those
    // inside scroll areas, since the keys must reach them as well. It has to be a std::function to
    // be able to call itself.
    std::function<void(Node*)> walk = [&](Node* n) {
      for (const auto& c : n->children()) {
        auto* ctl = dynamic_cast<Control*>(c.get());
        if (ctl && !ctl->is_visible_in_tree()) continue;
        if (ctl && ctl->can_take_focus()) all.push_back(ctl);
        walk(c.get());
      }
    };
    walk(rig.main->current());
    for (Control* c : all) {
      if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
      auto* b = dynamic_cast<Button*>(c);
      // Reports and goes on, so one run lists all the controls that cannot be reached on a screen.
      ADD_FAILURE() << "unreachable: " << (b ? b->get_text() : c->get_name());
    }
  }
}

}  // namespace
}  // namespace zorvat::test
