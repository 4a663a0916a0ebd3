#pragma once
#include <cstdint>
#include <string>

namespace zorvat {

class App;
class SyncLog;
class World;

// A co-op mission played through by bots in several processes on loopback: the host opens the
// co-op screen, hosts, starts its friends (this same program, each with its own data folder)
// who join by typing the address, presses START when the team is full, and every process plays
// its own mech to the debrief. Each checks that its own profile booked the mission.
class CoopRun {
 public:
  static constexpr double SPEED = 4.0;  // game seconds per wall second at most
  static constexpr double JOIN_WAIT_S = 60.0;
  static constexpr double MINUTES = 12.0;
  static constexpr std::uint64_t SYNC_SEED = 20261231;

  CoopRun(App& app, std::string save_path, std::uint16_t port) : _app(app), _save_path(std::move(save_path)), _port(port) {}

  // Test support: every process logs where the replicated actors stand into `dir` (the host's
  // temporary folder), and the host judges the puppets against its actors after the mission.
  void log_sync(std::string dir) { _sync_dir = std::move(dir); }

  // The host: `players` in all, the friends run as `exe --coop-join PORT`. 0 when every
  // player's profile booked the mission.
  int host(int players, const std::string& exe);
  // A friend: joins the host on this machine and plays; 0 when its profile booked the mission.
  int join();

 private:
  bool _open_lobby();
  bool _press(const std::string& text, bool prefix);
  bool _frames(int n);
  // Plays this process's mech until the debrief; whether the mission ended and was booked.
  bool _play(const char* who, SyncLog* log);
  // Host: the friends' logs set beside its own; whether the puppets kept within bounds.
  bool _judge_sync(const SyncLog& own, int friends) const;
  void _pace();
  static std::string _status_line(World& w);

  App& _app;
  std::string _save_path;
  std::uint16_t _port;
  std::string _sync_dir;
  double _game_s = 0.0;
  std::int64_t _start_ms = -1;
};

}  // namespace zorvat
