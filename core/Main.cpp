/*
 * Routes the program between screens and missions, keeping one current screen under a fade cover.
 * The show_ and start_ methods build a node through the Screens callbacks and end in _swap, which
 * retires the old screen, adds the new one and restarts the fade. Mission starts first fill a
 * MissionSetup and go through _start_world, which also sets the music. Two signals drive it from
 * outside: the end of a mission leads to the debrief after a delay, and a lost co-op game leads
 * back to the hangar. The smoke run uses the same public starts, chained by timers.
 */
#include "core/Main.hpp"

#include <cstdio>

#include "core/FadeCover.hpp"
#include "core/Game.hpp"
#include "core/net/Net.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Daily.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/web/WebBridge.hpp"

namespace zorvat {

namespace {
Json training_loadout() {
  return Json{{"gun", "pulse"}, {"gadget", "frag"}, {"zorvation", "overclock"}, {"melee", "fist"},
              {"callins", Json::array({"orbital"})}};
}
}  // namespace

Main::Main(Game& game, Net& net, Screens screens, std::vector<std::string> args)
    : Node("Main"), _game(&game), _net(&net), _screens(std::move(screens)), _args(std::move(args)) {}

Main::~Main() = default;

Game& Main::game() const { return *_game; }
Net* Main::net() const { return _net.get(); }

// The title is shown in every case. The smoke run is deferred so that its first mission swap does
// not happen inside enter_tree, and the break keeps a repeated "smoke" argument from starting two
// runs.
void Main::enter_tree() {
  _game->mission_over.connect(this, [this](const Json&) { _on_mission_over(); });
  _net->left_game.connect(this, [this](const std::string&) { _on_left_game(); });
  show_title();
  for (const auto& a : _args) {
    if (a == "smoke") {
      tree()->defer([this] { _smoke_step(0); });
      break;
    }
  }
}

float Main::fade_alpha() const { return _cover ? _cover->modulate.a : 0.0f; }

// An unset callback, or one that returns null, gives a plain empty node, so _swap gets a real
// screen from here even when the app has filled in only some of the callbacks.
std::unique_ptr<Node> Main::_make(const std::function<std::unique_ptr<Node>(Main&)>& factory) {
  auto screen = factory ? factory(*this) : nullptr;
  return screen ? std::move(screen) : std::make_unique<Node>("Screen");
}

void Main::_swap(std::unique_ptr<Node> screen) {
  tree()->set_pause(false);
  // A hit-stop cut short by the swap would leave the next screen in slow motion.
  tree()->set_time_scale(1.0);
  // Without this, leaving a finished mission within DEBRIEF_DELAY would let the old timer replace
  // the newly chosen screen with the debrief.
  if (_debrief_timer) _debrief_timer->cancel();  // a screen change outranks a pending debrief
  if (_current) {
    // A mission left for another screen ends without a result: its actors and tips stop now.
    if (_screens.is_world && _screens.finish_world && _screens.is_world(_current.get()))
      _screens.finish_world(_current.get());
    _current->queue_free();
  }
  _current = add_child(std::move(screen));

  // Made on the first swap, after the screen was added, so it starts as the last child. Later
  // screens are appended behind it, hence the move in the other branch.
  if (!_cover) {
    auto* layer = make_child<CanvasLayer>(FADE_LAYER);
    layer->set_name("Fade");
    _fade_layer = layer;
    _cover = layer->make_child<FadeCover>();
  } else {
    // The cover stays above the new screen in tree order as well as by layer.
    move_child(_fade_layer.get(), -1);
  }
  // Two swaps within FADE_TIME would otherwise leave two tweens writing the same alpha. The cover
  // jumps to opaque and only the way back is animated, so the change of screen itself is never
  // seen.
  if (_fade) _fade->kill();
  _cover->modulate.a = 1.0f;
  _fade = tree()->create_tween(_cover.get());
  _fade->set_process_always();
  _fade->tween_property(&_cover->modulate.a, 0.0f, FADE_TIME);
}

void Main::show_title() {
  _swap(_make(_screens.title));
  _game->music("hangar");
}

void Main::show_settings() { _swap(_make(_screens.settings)); }

// For a web guest this ends the visit: the title takes the hangar's place and the page is told
// whether the tutorial is done. Any path back to the hangar gets the same treatment by calling
// this method.
void Main::show_hangar() {
  if (_game->web_guest()) {
    show_title();
    _game->page().call("zorvatGuestDone", _game->data.get_bool("tutorial_done", false));
    return;
  }
  _swap(_make(_screens.hangar));
  _game->music("hangar");
}

void Main::show_coop() {
  _swap(_make(_screens.coop));
  _game->music("hangar");
}

void Main::_start_world(MissionSetup setup, const std::string& track) {
  // Stored before the world is made, so a world factory that reads last_setup() already sees the
  // new mission.
  _last_setup = setup;
  std::unique_ptr<Node> world;
  if (_screens.world) world = _screens.world(*this, setup);
  if (!world) world = std::make_unique<Node>("World");
  _swap(std::move(world));
  _game->music(track);
  _game->music_intensity(false);
  _game->play("deploy");
}

void Main::start_mission(const std::string& map_id) {
  MissionSetup s;
  s.map_id = map_id;
  s.threat = _game->data.get_int("threat", 1);
  s.loadout = _game->data.record("loadout");
  // The map's type doubles as the name of the music track. It is looked up through map_id and not
  // s.map_id, because s is moved from in the same call.
  _start_world(std::move(s), std::string(Maps::get_map(map_id).type));
}

void Main::start_daily() {
  DailyPlan plan = Daily::plan();
  MissionSetup s;
  s.map_id = std::string(plan.map);
  s.threat = plan.threat;
  s.loadout = _game->data.record("loadout");
  s.mods = {std::string(plan.mod)};
  s.daily = true;
  _start_world(std::move(s), std::string(Maps::get_map(plan.map).type));
  if (const DailyModDef* mod = Daily::find_mod(plan.mod)) {
    char line[256];
    // The name and line are string views with no promised terminator, so their lengths are passed
    // with %.*s. Text beyond the 256-byte buffer is cut off, not overrun.
    std::snprintf(line, sizeof line, "Daily mission: %.*s. %.*s", static_cast<int>(mod->name.size()),
                  mod->name.data(), static_cast<int>(mod->line.size()), mod->line.data());
    _game->say.emit(line);
  }
}

void Main::start_net_mission(const std::string& map_id, int threat, std::int64_t seed) {
  MissionSetup s;
  s.map_id = map_id;
  s.threat = threat;
  Json own = _net->own_loadout();
  // An empty or non-record loadout from the co-op service means the player has none there, and the
  // saved one is used instead.
  s.loadout = (own.is_object() && !own.empty()) ? own : _game->data.record("loadout");
  s.net_mode = _net->is_host() ? MissionSetup::NET_HOST : MissionSetup::NET_CLIENT;
  s.net_seed = seed;
  s.net_players = _net->peer_ids();
  _start_world(std::move(s), std::string(Maps::get_map(map_id).type));
}

void Main::start_training() {
  MissionSetup s;
  s.map_id = "training";
  s.threat = 1;
  s.loadout = training_loadout();
  _start_world(std::move(s), "uplink");
}

// A second signal during the wait cancels the first timer and starts the full delay again, so only
// one debrief is pending at a time.
void Main::_on_mission_over() {
  if (_debrief_timer) _debrief_timer->cancel();
  _debrief_timer = tree()->create_timer(DEBRIEF_DELAY, this, [this] {
    // Dropped before the swap, because _swap would otherwise cancel the very timer whose callback
    // is running.
    _debrief_timer.reset();
    _swap(_make(_screens.debrief));
  }, TimerOptions{.process_always = true});
}

// Only matters while a mission is on screen; in a menu the signal is ignored. show_hangar leads to
// _swap, which calls finish_world again on the same node, so that callback has to accept a second
// call.
void Main::_on_left_game() {
  Node* cur = _current.get();
  if (!cur || !_screens.is_world || !_screens.is_world(cur)) return;
  if (_screens.finish_world) _screens.finish_world(cur);
  show_hangar();
}

void Main::_after(double seconds, std::function<void()> fn) {
  tree()->create_timer(seconds, this, std::move(fn), TimerOptions{.process_always = true});
}

void Main::_smoke_line(const std::string& line, bool ok) {
  std::printf("SMOKE %s %s\n", ok ? "ok" : "FAIL", line.c_str());
  // Flushed line by line so that the results so far are still visible if a later step crashes or
  // hangs.
  std::fflush(stdout);
  if (!ok) _smoke_failed = true;
}

// Runs one step and schedules its own successor. Steps 0 to maps - 1 start the missions in
// Maps::ORDER, step maps is training, maps + 1 the daily mission, and the next one shows the
// hangar and quits with 1 if any line failed. Enemy counts are only printed; the pass or fail
// comes from pilots_ok, which accepts zero pilots unless worlds_place_pilots is set.
void Main::_smoke_step(int step) {
  const int maps = static_cast<int>(Maps::ORDER.size());
  auto pilots = [this] { return static_cast<int>(_game->pilots.size()); };
  auto enemies = [this] { return _screens.enemy_count ? _screens.enemy_count() : tree()->count_in_group("enemies"); };
  auto pilots_ok = [this, pilots] { return !_screens.worlds_place_pilots || pilots() > 0; };
  if (step == 0) _game->seed_override = 1;
  if (step < maps) {
    std::string id(Maps::ORDER[static_cast<std::size_t>(step)]);
    start_mission(id);
    // The captures are copies because this call has returned long before the timer fires;
    // references to id, step or the helper lambdas would dangle.
    _after(4.0, [=, this] {
      _smoke_line(id + " pilots=" + std::to_string(pilots()) + " enemies=" + std::to_string(enemies()),
                  pilots_ok());
      _game->play("boom");
      _smoke_step(step + 1);
    });
  } else if (step == maps) {
    start_training();
    _after(4.0, [=, this] {
      int lesson = _screens.training_step ? _screens.training_step(_current.get()) : -1;
      _smoke_line("training pilots=" + std::to_string(pilots()) + " lesson=" + std::to_string(lesson),
                  pilots_ok());
      _smoke_step(step + 1);
    });
  } else if (step == maps + 1) {
    start_daily();
    _after(4.0, [=, this] {
      Json mods = Json::array();
      for (const auto& m : _last_setup.mods) mods.push_back(m);
      _smoke_line("daily " + _last_setup.map_id + " mods=" + mods.dump(), pilots_ok());
      _smoke_step(step + 1);
    });
  } else {
    show_hangar();
    _after(1.0, [this] {
      std::printf("SMOKE done\n");
      std::fflush(stdout);
      tree()->quit(_smoke_failed ? 1 : 0);
    });
  }
}

}  // namespace zorvat
