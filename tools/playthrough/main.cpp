// playthrough MAP [--seed N] [--level N] [--lose] [--minutes N] [--trace] [--steps]
// playthrough --fresh [--seed N]
// playthrough --coop N [--sync-log]
//
// Test support, not a player feature: the real program, headless and undrawn, with a fresh
// profile in a temporary data folder, plays one mission through the router with a bot that
// drives only the input actions. It prints one line, WON or LOST with the figures booked, and
// exits 0 only when the mission ended as asked and the profile on disk booked it. With --fresh
// it starts from an empty data folder and walks a new player's way in (FreshRun). With --coop N
// it plays a co-op mission with N players in N processes on loopback (CoopRun); with --sync-log
// the host also judges how closely the friends' puppets followed its actors (SyncLog).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/App.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "data/Json.hpp"
#include "data/maps/Maps.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/io/FileSystem.hpp"
#include "tools/playthrough/Bot.hpp"
#include "tools/playthrough/CoopRun.hpp"
#include "tools/playthrough/FreshRun.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Survivor.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

using namespace zorvat;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string map;
  int seed = 1;
  int level = 1;
  bool lose = false;
  bool trace = false;
  bool steps = false;
  bool fresh = false;
  int coop = 0;
  int join_port = 0;
  bool sync_log = false;
  std::string sync_log_to;  // a friend's: the host's folder for its log
  double minutes = 10.0;
};

int usage(const char* why) {
  std::fprintf(stderr, "playthrough: %s\nusage: playthrough MAP [--seed N] [--level N] [--lose] [--minutes N] [--trace] [--steps]\n"
               "       playthrough --fresh [--seed N]\n       playthrough --coop N [--sync-log]\n", why);
  return 2;
}

bool parse_int(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

// A removed-at-exit data folder, so the run never touches a real profile.
struct TempHome {
  fs::path dir;
  TempHome() {
    dir = fs::temp_directory_path() / ("zorvat-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "zorvat");
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  }
  ~TempHome() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](int& out) { return i + 1 < argc && parse_int(argv[++i], out); };
    if (a == "--seed") {
      if (!value(o.seed) || o.seed == 0) return usage("--seed needs a whole number other than 0");
    } else if (a == "--level") {
      if (!value(o.level) || o.level < 1 || o.level > 10) return usage("--level needs 1 to 10");
    } else if (a == "--minutes") {
      int m = 0;
      if (!value(m) || m < 1 || m > 120) return usage("--minutes needs 1 to 120");
      o.minutes = m;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--steps") {
      o.steps = true;
    } else if (a == "--coop") {
      if (!value(o.coop) || o.coop < 2 || o.coop > 4) return usage("--coop needs 2 to 4 players");
    } else if (a == "--coop-join") {
      if (!value(o.join_port) || o.join_port < 1024 || o.join_port > 65535) return usage("--coop-join needs a port");
    } else if (a == "--sync-log") {
      o.sync_log = true;
    } else if (a == "--sync-log-to") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage("--sync-log-to needs a folder");
      o.sync_log_to = argv[++i];
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--lose") {
      o.lose = true;
    } else if (!a.empty() && a[0] != '-' && o.map.empty()) {
      o.map = a;
    } else {
      return usage(("unknown argument " + a).c_str());
    }
  }
  const bool coop = o.coop > 0 || o.join_port > 0;
  if (coop && (!o.map.empty() || o.lose || o.fresh)) return usage("--coop plays the lobby's first mission");
  if (o.sync_log && o.coop == 0) return usage("--sync-log goes with --coop");
  if (!o.sync_log_to.empty() && o.join_port == 0) return usage("--sync-log-to goes with --coop-join");
  if (coop) o.map = "earth_01";
  if (o.fresh && (!o.map.empty() || o.lose || o.level != 1)) return usage("--fresh plays the first mission at level 1");
  if (!o.fresh && o.map.empty()) return usage("no map given");
  const bool training = o.map == "training";
  if (training && (o.lose || o.level != 1)) return usage("the training is played to the end at level 1");
  if (!o.fresh && !Maps::find(o.map)) return usage(("no map " + o.map).c_str());

  TempHome home;
  const std::string save_path = (home.dir / "zorvat" / "zorvat_vantle.json").string();
  // The share picture goes to the temporary home's own pictures folder.
  const fs::path pictures = home.dir / "Pictures";
  ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  if (!o.fresh) {
    Json profile{{"tutorial_done", !training}, {"seen_intro", true}, {"tips_seen", true}, {"threat", o.level}};
    if (o.lose) profile["auto_aim"] = false;  // a losing bot must not shoot back by itself
    if (!FileSystem::write_atomic(save_path, profile.dump())) return usage("cannot write the temporary profile");
  }

  LaunchOptions lo;
  lo.headless = true;
  lo.fast = true;
  App app(lo);
  if (!app.open()) {
    std::fprintf(stderr, "playthrough: %s\n", app.error().c_str());
    return 1;
  }
  if (o.fresh) return FreshRun(app, o.seed, save_path, pictures.string()).run();
  if (o.join_port > 0) {
    CoopRun run(app, save_path, static_cast<std::uint16_t>(o.join_port));
    if (!o.sync_log_to.empty()) run.log_sync(o.sync_log_to);
    return run.join();
  }
  if (o.coop > 0) {
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return usage("cannot find this program to start the friends");
    const auto port = static_cast<std::uint16_t>(40000 + ::getpid() % 20000);
    CoopRun run(app, save_path, port);
    if (o.sync_log) run.log_sync(home.dir.string());
    return run.host(o.coop, std::string(exe, static_cast<std::size_t>(n)));
  }
  SceneTree& tree = app.tree();
  Game& game = *app.game();
  Main& router = *app.main();
  bool over = false;
  Json result;
  game.mission_over.connect([&](const Json& r) {
    over = true;
    result = r;
  });
  for (int i = 0; i < 30; ++i) tree.advance(SceneTree::FIXED_STEP);

  // A fixed seed for the mission's build only: the smoke run's seed would also stop saves.
  game.seed_override = o.seed;
  if (training) {
    router.start_training();
  } else {
    router.start_mission(o.map);
  }
  game.seed_override = 0;
  int last_lesson = -1;

  Bot bot(o.lose, o.steps);
  const auto steps = static_cast<long>(o.minutes * 60.0 * SceneTree::PHYSICS_FPS);
  double seconds = 0.0;
  float last_health = 0.0f;
  std::map<const Survivor*, float> survivor_hp;
  for (long s = 0; s < steps && !over && !tree.quit_requested(); ++s) {
    if (auto* w = dynamic_cast<World*>(router.current())) {
      bot.step(*w, static_cast<float>(SceneTree::FIXED_STEP));
      seconds = w->elapsed;
      if (w->tutorial && w->tutorial->step != last_lesson) {
        last_lesson = w->tutorial->step;
        std::printf("t=%.1f lesson %d %s\n", w->elapsed, last_lesson, std::string(w->tutorial->current().id).c_str());
      }
      if (const Pilot* me = w->local_pilot(); o.trace && me) {
        // Every hit taken, with what stood near, to see what the bot walks into.
        const float health = me->hp + me->shield;
        if (health < last_health - 0.5f) {
          std::printf("  t=%.1f hit %.0f -> hp=%.0f shield=%.0f at=(%.0f,%.0f):", w->elapsed, last_health - health,
                      me->hp, me->shield, me->position.x, me->position.y);
          for (Enemy* e : w->living_enemies())
            if (e->position.distance_to(me->position) < 500.0f)
              std::printf(" %s@%.0f%s", e->kind.c_str(), e->position.distance_to(me->position), e->_windup > 0.0f ? "!" : "");
          std::printf("\n");
        }
        last_health = health;
        // And every hit on a survivor that follows.
        for (EnemyTarget* t : w->following_survivors()) {
          auto* sv = dynamic_cast<Survivor*>(t);
          if (!sv) continue;
          float& was = survivor_hp[sv];
          if (was > 0.0f && sv->hp < was - 0.5f) {
            std::printf("  t=%.1f survivor %d hit %.0f -> %.0f at=(%.0f,%.0f) mech@%.0f:", w->elapsed, sv->number,
                        was - sv->hp, sv->hp, sv->position.x, sv->position.y, sv->position.distance_to(me->position));
            for (Enemy* e : w->living_enemies())
              if (e->position.distance_to(sv->position) < 400.0f)
                std::printf(" %s@%.0f", e->kind.c_str(), e->position.distance_to(sv->position));
            std::printf("\n");
          }
          was = sv->hp;
        }
      }
      if (o.trace && s % 120 == 0) {
        const Json st = w->objective_status();
        const Pilot* me = w->local_pilot();
        const Vec2 goal = w->objective_point();
        std::printf("t=%.0f %s | %s | hp=%.0f at=(%.0f,%.0f) goal=(%.0f,%.0f) rooted=%d enemies=%zu\n", w->elapsed,
                    json::get_text(st, "detail", "").c_str(), json::get_text(st, "line", "").c_str(),
                    me ? me->hp : 0.0f, me ? me->position.x : 0.0f, me ? me->position.y : 0.0f, goal.x, goal.y,
                    me ? static_cast<int>(me->rooted) : 0,
                    w->living_enemies().size());
        if (me)
          for (Enemy* e : w->living_enemies())
            if (e->alerted && e->position.distance_to(me->position) < 300.0f)
              std::printf("   near %s d=%.0f\n", e->kind.c_str(), e->position.distance_to(me->position));
      }
    }
    tree.advance(SceneTree::FIXED_STEP);
  }
  bot.release_all();
  if (!over) {
    std::printf("TIMEOUT map=%s seconds=%.1f\n", o.map.c_str(), seconds);
    return 1;
  }
  // On to the debrief, as a player would see it.
  for (int i = 0; i < static_cast<int>((Main::DEBRIEF_DELAY + 0.5) * 60); ++i) tree.advance(SceneTree::FIXED_STEP);

  const bool won = json::get_bool(result, "victory", false);
  bot.report(o.map, result);

  // The profile on disk must hold the mission.
  const std::optional<std::string> text = FileSystem::read_text(save_path);
  const Json saved = text ? Json::parse(*text, nullptr, false) : Json();
  if (!saved.is_object()) {
    std::fprintf(stderr, "playthrough: the profile was not saved\n");
    return 1;
  }
  if (training) {
    // Every lesson passed, the ship lifted the pilot out, and the profile knows it.
    const bool done = won && last_lesson == static_cast<int>(Tutorial::STEPS.size()) - 1 &&
                      json::get_bool(saved, "tutorial_done", false);
    if (!done) std::fprintf(stderr, "playthrough: the training was not completed (lesson %d)\n", last_lesson);
    return done ? 0 : 1;
  }
  const Json* life = json::find(saved, "lifetime");
  const Json* best = json::find(saved, "best");
  bool booked = life && json::get_int(*life, "missions", 0) == 1 &&
                json::get_int(saved, "credits", 0) >= json::get_int(result, "credits", 0);
  if (won) booked = booked && json::get_int(*life, "wins", 0) == 1 && best && json::get_int(*best, o.map, 0) == o.level;
  if (!booked) {
    std::fprintf(stderr, "playthrough: the profile did not book the mission\n");
    return 1;
  }
  return won == !o.lose ? 0 : 1;
}
