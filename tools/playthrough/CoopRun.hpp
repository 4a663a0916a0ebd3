#pragma once
#include <cstdint>
#include <string>

namespace zorvat {

class App;

// A co-op mission played through by bots in several processes on loopback: the host opens the
// co-op screen, hosts, starts its friends (this same program, each with its own data folder)
// who join by typing the address, presses START when the team is full, and every process plays
// its own mech to the debrief. Each checks that its own profile booked the mission.
class CoopRun {
 public:
  static constexpr double SPEED = 4.0;  // game seconds per wall second at most
  static constexpr double JOIN_WAIT_S = 60.0;
  static constexpr double MINUTES = 12.0;

  CoopRun(App& app, std::string save_path, std::uint16_t port) : _app(app), _save_path(std::move(save_path)), _port(port) {}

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
  bool _play(const char* who);
  void _pace();

  App& _app;
  std::string _save_path;
  std::uint16_t _port;
  double _game_s = 0.0;
  std::int64_t _start_ms = -1;
};

}  // namespace zorvat
