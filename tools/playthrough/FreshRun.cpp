/*
 * Walks a new player's first session from the title to the hub after the first mission and stops
 * at the first check that fails. run() is one straight chain: it moves the focus, presses a key,
 * waits for the next screen with _until and records it with _screen, or leaves through _fail.
 * Menus run through App::iterate so that SDL key events are handled, while _play advances the tree
 * directly for the bot. One mission_over handler serves both missions through a shared flag and
 * result, so the flag has to be cleared between them. The saved profile is read back after each
 * mission.
 */
#include "tools/playthrough/FreshRun.hpp"

#include <SDL.h>

#include <cstdio>
#include <functional>

#include "app/App.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "data/Json.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "tools/playthrough/Bot.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/front/Salvage.hpp"
#include "ui/front/ShareCard.hpp"
#include "ui/front/Title.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/hub/Loadout.hpp"
#include "ui/hub/MissionMap.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr double MISSION_MINUTES = 10.0;
constexpr double TRAINING_MINUTES = 10.0;

World* world_of(Main& m) { return dynamic_cast<World*>(m.current()); }

// The map and the loadout open as direct children of the hub, so the current screen stays the
// Hangar while they show. Null when the hub is not current or holds no such child.
template <class T>
T* over_hub(Main& m) {
  if (auto* h = dynamic_cast<Hangar*>(m.current()))
    for (const auto& c : h->children())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace

bool FreshRun::_frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!_app.iterate()) return false;
  return true;
}

void FreshRun::_key(int scancode) {
  const auto sc = static_cast<SDL_Scancode>(scancode);
  // Press and release are separate events with two frames after each, so the game sees the key
  // down before it goes up. With the four frames at the end, one call runs eight.
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
    _frames(2);
  }
  _frames(4);
}

std::string FreshRun::_focused() const {
  auto* b = dynamic_cast<Button*>(_app.gui()->focus_owner());
  return b ? b->get_text() : "";
}

bool FreshRun::_focus(int scancode, const std::string& text) {
  // Tests before each press, so a button that already has the focus is not left. The test after
  // the loop covers the 24th press.
  for (int i = 0; i < 24; ++i) {
    if (_focused().find(text) != std::string::npos) return true;
    _key(scancode);
  }
  return _focused().find(text) != std::string::npos;
}

template <class F>
bool FreshRun::_until(F reached, double seconds) {
  // Tests before each frame and once more after the last: 2.0 seconds make 120 frames and up to
  // 121 tests. If the app's loop stops, the wait ends with false at once.
  for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) {
    if (reached()) return true;
    if (!_app.iterate()) return false;
  }
  return reached();
}

template <class F>
bool FreshRun::_play(Bot& bot, double minutes, const bool& over, F each) {
  SceneTree& tree = _app.tree();
  Main& m = *_app.main();
  const auto steps = static_cast<long>(minutes * 60.0 * SceneTree::PHYSICS_FPS);
  // over refers to the caller's flag, which the mission_over handler sets while the loop runs; a
  // copy would keep its first value. A quit has to be tested here because this loop does not go
  // through iterate.
  for (long s = 0; s < steps && !over && !tree.quit_requested(); ++s) {
    if (World* w = world_of(m)) {
      bot.step(*w, static_cast<float>(SceneTree::FIXED_STEP));
      // Called before this step's advance, so each step is seen before the tree moves on and
      // perhaps changes the screen.
      each(*w);
    }
    tree.advance(SceneTree::FIXED_STEP);
  }
  bot.release_all();
  return over;
}

Json FreshRun::_saved() const {
  const std::optional<std::string> text = FileSystem::read_text(_save_path);
  // A missing file gives a null value and a damaged one a value that is no object, so callers test
  // is_object before they look up a section.
  return text ? Json::parse(*text, nullptr, false) : Json();
}

bool FreshRun::_has_button(const std::string& text) const {
  bool found = false;
  // A std::function because the lambda calls itself. Only a visible button with exactly this text
  // counts, unlike _focus, which accepts a part of the text.
  std::function<void(const Node&)> walk = [&](const Node& n) {
    if (auto* b = dynamic_cast<const Button*>(&n); b && b->is_visible_in_tree() && b->get_text() == text) found = true;
    for (const auto& c : n.children()) walk(*c);
  };
  if (Node* screen = _app.main()->current()) walk(*screen);
  return found;
}

int FreshRun::_fail(const std::string& why) {
  std::fprintf(stderr, "playthrough: %s (last screen: %s, focus: %s)\n", why.c_str(), _last.c_str(),
               _focused().c_str());
  return 1;
}

void FreshRun::_screen(const std::string& name) {
  _last = name;
  std::printf("SCREEN %s\n", name.c_str());
  // Flushed at once, so the screens reached are on record even if the process dies later with its
  // output going to a pipe.
  std::fflush(stdout);
}

int FreshRun::run() {
  Main& m = *_app.main();
  Game& game = *_app.game();
  const std::string first(Maps::ORDER.front());
  bool over = false;
  Json result;
  // Connected once, before either mission starts; the locals it writes live until run() returns.
  game.mission_over.connect([&](const Json& r) {
    over = true;
    result = r;
  });
  _frames(30);

  auto* title = dynamic_cast<Title*>(m.current());
  if (!title) return _fail("the game did not open on the title");
  _screen("title");
  _key(SDL_SCANCODE_RETURN);  // START
  if (!title->story_shown()) return _fail("START did not show the story");
  _screen("story");
  // The training's build takes the run's seed, so a run can be repeated.
  game.seed_override = _seed;
  _key(SDL_SCANCODE_RETURN);  // LET'S GO
  const bool trained = _until([&] { return world_of(m) && world_of(m)->map_id == "training"; }, 5.0);
  // Put back before the outcome is tested, so the failure path clears it too.
  game.seed_override = 0;
  if (!trained) return _fail("a new player did not land in the training");
  _screen("training");

  // Every lesson, played through the input actions, and out on the ship.
  Bot trainee(false);
  // Lesson steps count from 0, so -1 makes the first one register as new. The callback runs at
  // each step but prints only when the lesson changes, and it prints the number plus one.
  int lesson = -1;
  if (!_play(trainee, TRAINING_MINUTES, over, [&](World& w) {
        if (!w.tutorial || w.tutorial->step == lesson) return;
        lesson = w.tutorial->step;
        _screen("lesson " + std::to_string(lesson + 1) + " " + std::string(w.tutorial->current().id));
      }))
    return _fail("the training did not end");
  const bool trained_won = json::get_bool(result, "victory", false);
  if (!trained_won) return _fail("the training was lost at lesson " + std::to_string(lesson + 1));
  // The last index seen has to be the final one: with 7 steps that is 6. This catches a training
  // that was won while lessons were skipped at its end.
  if (lesson != static_cast<int>(Tutorial::STEPS.size()) - 1) return _fail("the training ended before its last lesson");
  // The debrief follows the end of the mission after a delay; the 3 seconds on top are margin.
  if (!_until([&] { return dynamic_cast<Debrief*>(m.current()) != nullptr; }, Main::DEBRIEF_DELAY + 3.0))
    return _fail("the training's end did not reach the debrief");
  _screen("debrief");
  trainee.report("training", result);
  // The second _play tests this same flag and would return before its first step if it were still
  // set.
  over = false;
  {
    // The win is on disk before the debrief shows: the training is done, and so are the tips.
    const Json saved = _saved();
    const Json* life = saved.is_object() ? json::find(saved, "lifetime") : nullptr;
    if (!json::get_bool(saved, "tutorial_done", false) || !json::get_bool(saved, "tips_seen", false))
      return _fail("the won training was not marked done");
    // Exact counts, so the run depends on a data folder that held no missions before.
    if (!life || json::get_int(*life, "wins", 0) != 1 || json::get_int(*life, "missions", 0) != 1)
      return _fail("the profile did not book the training");
  }
  // The training gives no salvage, so the debrief offers no crate.
  if (_has_button("SALVAGE")) return _fail("the training's debrief offers salvage");
  if (!_focus(SDL_SCANCODE_TAB, "CONTINUE")) return _fail("CONTINUE cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  if (!_until([&] { return dynamic_cast<Hangar*>(m.current()) != nullptr; }, 3.0))
    return _fail("CONTINUE did not reach the hub");
  _screen("hub");

  if (!_focus(SDL_SCANCODE_TAB, "CITY MAP")) return _fail("CITY MAP cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  if (!_until([&] { return over_hub<MissionMap>(m) != nullptr; }, 2.0)) return _fail("the city map did not open");
  _screen("map");
  _key(SDL_SCANCODE_RETURN);  // DEPLOY on the first mission, chosen for a new player
  if (!_until([&] { return over_hub<Loadout>(m) != nullptr; }, 2.0)) return _fail("the loadout did not open");
  _screen("loadout");
  if (!_focus(SDL_SCANCODE_TAB, "LAUNCH")) return _fail("LAUNCH cannot be reached");
  // A fixed seed for the mission's build only, so the run can be repeated.
  game.seed_override = _seed;
  _key(SDL_SCANCODE_RETURN);
  // Waits for any world and compares the map afterwards, so a wrong mission gets its own message
  // instead of looking like a failed launch.
  const bool launched = _until([&] { return world_of(m) != nullptr; }, 3.0);
  game.seed_override = 0;
  if (!launched) return _fail("LAUNCH did not start a mission");
  if (world_of(m)->map_id != first) return _fail("the mission started is " + world_of(m)->map_id + ", not " + first);
  _screen("mission " + first);

  Bot bot(false);
  // The return value can be dropped because over, tested next, holds the same answer. There are no
  // lessons to report, hence the empty callback.
  _play(bot, MISSION_MINUTES, over, [](World&) {});
  if (!over) return _fail("the first mission did not end");
  if (!_until([&] { return dynamic_cast<Debrief*>(m.current()) != nullptr; }, Main::DEBRIEF_DELAY + 3.0))
    return _fail("the mission's end did not reach the debrief");
  _screen("debrief");
  const bool won = json::get_bool(result, "victory", false);
  bot.report(first, result);
  // Not null here: the wait above ended on a Debrief being current. The crate and the share card
  // are both reached through this pointer.
  auto* debrief = dynamic_cast<Debrief*>(m.current());

  // A won mission's crate opens by itself over the debrief and holds the focus until it is kept.
  if (_until([&] { return debrief->salvage_ui.get() != nullptr; }, 1.0)) {
    _screen("salvage");
    if (!_focus(SDL_SCANCODE_TAB, "KEEP IN ARMORY")) return _fail("KEEP IN ARMORY cannot be reached");
    _key(SDL_SCANCODE_RETURN);
    if (!_until([&] { return debrief->salvage_ui.get() == nullptr; }, 1.0)) return _fail("the crate did not close");
  } else if (won) {
    // After a loss no crate is demanded: the one-second wait runs out and the walk goes on.
    return _fail("a won mission opened no salvage crate");
  }

  if (!_focus(SDL_SCANCODE_TAB, "SHARE CARD")) return _fail("SHARE CARD cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  ShareCard* card = nullptr;
  // The card opens as a child of the debrief, which stays the current screen, so it is looked for
  // there.
  for (const auto& c : debrief->children())
    if (auto* sc = dynamic_cast<ShareCard*>(c.get())) card = sc;
  if (!card) return _fail("SHARE CARD opened no card");
  _screen("share");
  std::string saved_to;
  // Connected before the button is pressed so the signal cannot be missed; a path that is no
  // longer empty is the sign that the picture was written.
  card->picture_saved.connect([&](const std::string& path) { saved_to = path; });
  if (!_focus(SDL_SCANCODE_TAB, "SAVE PICTURE")) return _fail("SAVE PICTURE cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  if (!_until([&] { return !saved_to.empty(); }, 2.0)) return _fail("SAVE PICTURE wrote no picture");
  // The slash keeps a neighbouring folder whose name merely begins the same from passing. The
  // length is tested before substr because size() - 4 would wrap round on a shorter path and make
  // substr throw.
  if (saved_to.rfind(_pictures_dir + "/", 0) != 0 || saved_to.size() < 4 || saved_to.substr(saved_to.size() - 4) != ".png" ||
      !FileSystem::is_file(saved_to))
    return _fail("the picture is not a PNG in the pictures folder: " + saved_to);
  // Prints the path relative to the pictures folder; the extra 1 skips the slash.
  std::printf("PICTURE %s\n", saved_to.substr(_pictures_dir.size() + 1).c_str());
  if (!_focus(SDL_SCANCODE_TAB, "CLOSE")) return _fail("CLOSE cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  _screen("debrief");

  if (!_focus(SDL_SCANCODE_TAB, "CONTINUE")) return _fail("CONTINUE cannot be reached");
  _key(SDL_SCANCODE_RETURN);
  if (!_until([&] { return dynamic_cast<Hangar*>(m.current()) != nullptr; }, 3.0))
    return _fail("CONTINUE did not reach the hub");
  _screen("hub");

  // The profile on disk holds both missions, and the training stays done.
  const Json saved = _saved();
  const Json* life = saved.is_object() ? json::find(saved, "lifetime") : nullptr;
  const Json* best = saved.is_object() ? json::find(saved, "best") : nullptr;
  // The training is already one win, so two missions mean 2 wins after a victory and 1 after a
  // loss. The best entry for the first map is looked at only after a victory.
  if (!life || json::get_int(*life, "missions", 0) != 2 || json::get_int(*life, "wins", 0) != (won ? 2 : 1) ||
      (won && (!best || json::get_int(*best, first, 0) != 1)))
    return _fail("the profile did not book the mission");
  if (!json::get_bool(saved, "tutorial_done", false)) return _fail("the first mission forgot the training");
  // A lost mission still walks the whole way and passes the checks above, but the exit code is 1.
  return won ? 0 : 1;
}

}  // namespace zorvat
