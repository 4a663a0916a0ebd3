/*
 * Drives one process of a co-op mission, as host or as friend. host() opens the lobby, spawns the
 * friends, waits for a full team and presses START; join() enters the address and waits for the
 * world. Both then run _play, which steps the bot until the mission ends, the host leaves or time
 * runs out, and looks for the booking in the saved profile. Waiting and playing both advance the
 * tree one fixed step at a time with _pace after it, so time limits count frames. In a measured
 * run the host judges the sync logs last, once its friends have exited.
 */
#include "tools/playthrough/CoopRun.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/App.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "data/Json.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LineEdit.hpp"
#include "tools/playthrough/Bot.hpp"
#include "tools/playthrough/SyncLog.hpp"
#include "ui/front/Coop.hpp"
#include "world/World.hpp"
#include "actors/pilot/Pilot.hpp"

// Handed to posix_spawn so the friends inherit this environment, including ZORVAT_NET_LOSS when it
// is set.
extern char** environ;

namespace zorvat {

namespace {

// Read from a steady clock, so a change of the system time can neither stall the pacing nor shift
// the stamps in the sync logs.
std::int64_t wall_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Null when the root has no such child or the child is of another type, so callers test the
// result.
Net* net_of(App& app) { return dynamic_cast<Net*>(app.tree().root()->find_child("Net")); }

// A shown button whose text is `text`, or begins with it when `prefix`.
Button* find_button(Node& from, const std::string& text, bool prefix) {
  if (auto* b = dynamic_cast<Button*>(&from); b && b->is_visible_in_tree()) {
    const std::string& t = b->get_text();
    if (t == text || (prefix && t.rfind(text, 0) == 0)) return b;
  }
  // Depth first: the first match in child order wins, and the children of a button that did not
  // match are searched too.
  for (const auto& c : from.children())
    if (Button* b = find_button(*c, text, prefix)) return b;
  return nullptr;
}

}  // namespace

std::string CoopRun::_status_line(World& w) {
  const Json st = w.objective_status();
  std::string line = "t=" + std::to_string(static_cast<int>(w.elapsed)) + " map=" + w.map_id +
                     " seed=" + std::to_string(w.net_seed) + " | " + json::get_text(st, "detail", "") + " | " +
                     json::get_text(st, "line", "") + " | enemies=" + std::to_string(w.living_enemies().size());
  for (Pilot* p : w.pilots()) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " mech(%.0f,%.0f hp=%.0f%s)", p->position.x, p->position.y, p->hp,
                  p->down_t > 0.0f ? " down" : "");
    line += buf;
  }
  return line;
}

void CoopRun::_pace() {
  // Every process keeps near the same game clock, so the host's snapshots and the friends'
  // inputs meet at the rates they were made for.
  if (_start_ms < 0) _start_ms = wall_ms();
  _game_s += SceneTree::FIXED_STEP;
  // Dividing by SPEED gives the wall time the game time should have taken. 8 game seconds are due
  // at 2 s, so if 1.5 s have passed the process sleeps 0.5 s. A process that is behind does not
  // sleep and so catches up over the next steps.
  const double ahead = _game_s / SPEED - static_cast<double>(wall_ms() - _start_ms) / 1000.0;
  if (ahead > 0.0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ahead * 1e6)));
}

bool CoopRun::_frames(int n) {
  for (int i = 0; i < n; ++i) {
    _app.tree().advance(SceneTree::FIXED_STEP);
    _pace();
  }
  return true;
}

bool CoopRun::_press(const std::string& text, bool prefix) {
  Node* screen = _app.main()->current();
  Button* b = screen ? find_button(*screen, text, prefix) : nullptr;
  if (!b) {
    std::fprintf(stderr, "playthrough: no %s button\n", text.c_str());
    return false;
  }
  // Emits the signal directly, without a mouse or key event, then runs six frames so the screen
  // can react before the caller looks at it.
  b->pressed.emit();
  _frames(6);
  return true;
}

bool CoopRun::_open_lobby() {
  Net* net = net_of(_app);
  if (!net) return false;
  // Set before the co-op screen opens, so the port is in place when HOST or JOIN is pressed.
  net->game_port = _port;
  _frames(30);
  _app.main()->show_coop();
  _frames(60);
  return dynamic_cast<Coop*>(_app.main()->current()) != nullptr;
}

// The result is about the booking, not the victory: a lost mission that reached the profile still
// returns true.
bool CoopRun::_play(const char* who, SyncLog* log) {
  Game& game = *_app.game();
  bool over = false;
  bool left = false;
  Json result;
  // Connected before the first step so an early end is not missed. The result is copied because it
  // is read long after the signal has passed.
  game.mission_over.connect([&](const Json& r) {
    over = true;
    result = r;
  });
  double left_at = 0.0;
  if (Net* net = net_of(_app))
    net->left_game.connect([&](const std::string&) {
      left = true;
      left_at = _game_s;
    });
  Bot bot(false);
  // Where the mission stood each half minute, printed only when it runs out of time.
  std::vector<std::string> trace;
  // The limit is in game time: 12 minutes, which take at least 3 on the wall at a SPEED of 4.
  const auto steps = static_cast<long>(MINUTES * 60.0 * SceneTree::PHYSICS_FPS);
  for (long s = 0; s < steps && !over && !left; ++s) {
    if (auto* w = dynamic_cast<World*>(_app.main()->current())) {
      bot.step(*w, static_cast<float>(SceneTree::FIXED_STEP));
      if (s % static_cast<long>(30 * SceneTree::PHYSICS_FPS) == 0) trace.push_back(_status_line(*w));
    }
    _app.tree().advance(SceneTree::FIXED_STEP);
    // The screen is looked up again because the advance may have replaced the world the bot
    // stepped. Logging here records the places this step produced.
    if (auto* w = dynamic_cast<World*>(_app.main()->current()); log && w) {
      if (w->net_mode == World::NET_HOST) log->host_frame(*w, wall_ms());
      else log->client_frame(*w, wall_ms());
    }
    _pace();
  }
  bot.release_all();
  // A mission that ended in the same step as the host left still counts as ended.
  if (!over) {
    if (left)
      std::printf("COOP %s LEFT (the host went away) after %.1f s of game time, %.1f s of wall time\n", who, left_at,
                  static_cast<double>(wall_ms() - _start_ms) / 1000.0);
    else
      std::printf("COOP %s TIMEOUT\n", who);
    if (!left)
      for (const std::string& line : trace) std::printf("  %s\n", line.c_str());
    return false;
  }
  // Runs half a second past the debrief delay before the profile is read.
  _frames(static_cast<int>((Main::DEBRIEF_DELAY + 0.5) * 60));
  const std::optional<std::string> text = FileSystem::read_text(_save_path);
  // Parsing without exceptions turns a damaged file into a value that is no object, so a missing
  // or broken profile counts as not booked.
  const Json saved = text ? Json::parse(*text, nullptr, false) : Json();
  const Json* life = saved.is_object() ? json::find(saved, "lifetime") : nullptr;
  // Exactly 1, so the data folder has to start without missions: a profile that already held one
  // would read 2 here.
  const bool booked = life && json::get_int(*life, "missions", 0) == 1;
  const bool won = json::get_bool(result, "victory", false);
  std::printf("COOP %s %s kills=%d booked=%s\n", who, won ? "WON" : "LOST", json::get_int(result, "kills", 0),
              booked ? "yes" : "no");
  std::fflush(stdout);
  return booked;
}

int CoopRun::host(int players, const std::string& exe) {
  if (!_open_lobby() || !_press("HOST A GAME", true)) return 1;
  Net* net = net_of(_app);
  if (!net || !net->is_host()) {
    std::fprintf(stderr, "playthrough: could not host on port %u\n", _port);
    return 1;
  }
  // A measured run plays the same mission every time, so its bounds are judged on one map.
  if (!_sync_dir.empty()) net->rng().seed(SYNC_SEED);
  std::vector<pid_t> friends;
  const std::string port = std::to_string(_port);
  for (int i = 1; i < players; ++i) {
    // The pointers reach into exe, port and _sync_dir, which all outlive the call. The casts are
    // there because the argument list takes non-const pointers, and it has to end in a null
    // pointer.
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>("--coop-join"),
                               const_cast<char*>(port.c_str())};
    if (!_sync_dir.empty()) {
      argv.push_back(const_cast<char*>("--sync-log-to"));
      argv.push_back(const_cast<char*>(_sync_dir.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "playthrough: could not start a friend\n");
      return 1;
    }
    friends.push_back(pid);
  }
  // Signals all of them before the first wait, so they shut down side by side; the waits then reap
  // them.
  auto stop_friends = [&] {
    for (pid_t pid : friends) ::kill(pid, SIGTERM);
    for (pid_t pid : friends) ::waitpid(pid, nullptr, 0);
  };
  // 3600 frames. The host is itself in net->players, so the count is compared with the whole team
  // and not with the number of friends.
  const auto wait_frames = static_cast<int>(JOIN_WAIT_S * 60.0);
  for (int i = 0; i < wait_frames && static_cast<int>(net->players.size()) < players; ++i) _frames(1);
  if (static_cast<int>(net->players.size()) < players) {
    std::fprintf(stderr, "playthrough: only %zu of %d players joined\n", net->players.size(), players);
    stop_friends();
    return 1;
  }
  _frames(30);
  if (!_press("START", false)) {
    stop_friends();
    return 1;
  }
  SyncLog log;
  bool ok = _play("host", _sync_dir.empty() ? nullptr : &log);
  // The host stays up while its friends finish their debriefs.
  for (pid_t pid : friends) {
    int status = 0;
    pid_t done = 0;
    // Polls without blocking, because the host has to keep running frames for friends still in the
    // mission. Each friend gets up to 7200 frames.
    for (int i = 0; i < 60 * 120 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i) _frames(1);
    // Zero means the friend was still running after its last frame. It is stopped and reaped, but
    // done stays 0, so the check below fails the run; a waitpid error leaves -1 and fails it as
    // well.
    if (done == 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, &status, 0);
    }
    ok = ok && done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::printf("COOP %d players %s\n", players, ok ? "all booked" : "NOT all booked");
  // The friends have exited by now, and a friend writes its log before it exits. The judging does
  // not wait on ok, so its figures are printed even when a booking failed.
  if (!_sync_dir.empty() && !_judge_sync(log, players - 1)) ok = false;
  std::fflush(stdout);
  return ok ? 0 : 1;
}

int CoopRun::join() {
  if (!_open_lobby() || !_press("JOIN A GAME", true)) return 1;
  auto* lobby = dynamic_cast<Coop*>(_app.main()->current());
  LineEdit* code = lobby ? lobby->code_field() : nullptr;
  if (!code) {
    std::fprintf(stderr, "playthrough: no join code field\n");
    return 1;
  }
  code->set_text("127.0.0.1");
  // An exact match, since a prefix match could also take a button that begins with JOIN A GAME.
  if (!_press("JOIN", false)) return 1;
  Net* net = net_of(_app);
  for (int i = 0; i < static_cast<int>(JOIN_WAIT_S * 60.0) && net && !net->has_world(); ++i) _frames(1);
  if (!net || !net->has_world()) {
    std::fprintf(stderr, "playthrough: the mission never started here\n");
    return 1;
  }
  // The id keeps the friends' logs apart: id 2 writes sync-friend2.log, and sync-friend is the
  // prefix the host collects by.
  const std::string who = "friend" + std::to_string(net->my_id());
  SyncLog log;
  const bool ok = _play(who.c_str(), _sync_dir.empty() ? nullptr : &log);
  if (!_sync_dir.empty() && !log.write((std::filesystem::path(_sync_dir) / ("sync-" + who + ".log")).string())) {
    std::fprintf(stderr, "playthrough: could not write the sync log\n");
    return 1;
  }
  return ok ? 0 : 1;
}

bool CoopRun::_judge_sync(const SyncLog& own, int friends) const {
  namespace fs = std::filesystem;
  const fs::path dir(_sync_dir);
  if (!own.write((dir / "sync-host.log").string())) {
    std::fprintf(stderr, "playthrough: could not write the sync log\n");
    return false;
  }
  std::vector<std::string> texts;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries, and the count check
  // below then refuses a verdict.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sync-friend", 0) != 0) continue;
    if (auto text = FileSystem::read_text(entry.path().string())) texts.push_back(std::move(*text));
  }
  const std::optional<std::string> host_text = FileSystem::read_text((dir / "sync-host.log").string());
  // The added half rounds to the nearest percent: 0.29 * 100 falls just short of 29 and would be
  // cut to 28. The percent picks the bounds, so 10 allows a median of 20 px and a p95 of 50 px.
  const int loss = static_cast<int>(Net::loss_from_env(std::getenv("ZORVAT_NET_LOSS")) * 100.0 + 0.5);
  const std::optional<SyncLog::Result> r =
      host_text && static_cast<int>(texts.size()) == friends ? SyncLog::compare(*host_text, texts) : std::nullopt;
  if (!r) {
    std::printf("coop sync: loss %d%%: the logs of %zu of %d friends could not be read\n", loss, texts.size(), friends);
    return false;
  }
  const SyncLog::Bounds b = SyncLog::bounds_for(loss);
  std::printf("coop sync: loss %d%%: median %.1f px, p95 %.1f px, worst vanish %.2f s, flicker %d\n", loss, r->median,
              r->p95, r->worst_vanish, r->flicker);
  std::printf("coop sync: %zu samples, %d gone, worst vanish %.2f s on the wall clock (the game runs at up to %.0fx);"
              " bounds: median %.0f px, p95 %.0f px, vanish %.2f s of game time, flicker 0\n",
              r->samples, r->checked_gone, r->worst_vanish_wall, SPEED, b.median_px, b.p95_px, SyncLog::VANISH_MAX_S);
  // The two minimum counts keep an empty measurement from passing: without samples the median and
  // p95 are 0, and without a departed actor the worst vanish is 0 too.
  const bool ok = r->samples >= SyncLog::SAMPLES_MIN && r->checked_gone > 0 && r->median <= b.median_px &&
                  r->p95 <= b.p95_px && r->worst_vanish <= SyncLog::VANISH_MAX_S && r->flicker == 0;
  if (!ok) std::printf("coop sync: OUT OF BOUNDS\n");
  return ok;
}

}  // namespace zorvat
