#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MissionSetup.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Tween.hpp"

namespace zorvat {

class FadeCover;
class Game;
class Net;
class CanvasLayer;
class SceneTreeTimer;

// The program's root node: one current screen at a time, swapped with a short fade; every
// kind of mission start; the debrief after a mission; and the smoke run.
class Main : public Node {
 public:
  static constexpr double FADE_TIME = 0.28;
  static constexpr double DEBRIEF_DELAY = 1.2;
  static constexpr int FADE_LAYER = 50;

  // How the screens are made. The router only knows them as nodes: the game's screen and
  // mission classes live in later layers, and the app fills these in.
  struct Screens {
    std::function<std::unique_ptr<Node>(Main&)> title, settings, hangar, coop, debrief;
    // Makes a mission world, sets its fields and calls its setup.
    std::function<std::unique_ptr<Node>(Main&, const MissionSetup&)> world;
    std::function<bool(Node*)> is_world;
    std::function<void(Node*)> finish_world;   // marks a world finished (the host left)
    std::function<int(Node*)> training_step;   // -1 when the world runs no training
    std::function<int()> enemy_count;          // nodes in the group "enemies"
    bool worlds_place_pilots = false;          // the smoke run then requires a pilot per mission
  };

  Main(Game& game, Net& net, Screens screens, std::vector<std::string> args);
  ~Main() override;

  void show_title();
  void show_settings();
  void show_hangar();
  void show_coop();
  void start_mission(const std::string& map_id);
  void start_daily();
  void start_net_mission(const std::string& map_id, int threat, std::int64_t seed);
  void start_training();

  Node* current() const { return _current.get(); }
  const MissionSetup& last_setup() const { return _last_setup; }
  Game& game() const;
  // The co-op service; none only while the router is being torn down.
  Net* net() const;
  float fade_alpha() const;

 protected:
  void enter_tree() override;

 private:
  void _swap(std::unique_ptr<Node> screen);
  void _start_world(MissionSetup setup, const std::string& track);
  std::unique_ptr<Node> _make(const std::function<std::unique_ptr<Node>(Main&)>& factory);
  void _on_mission_over();
  void _on_left_game();
  void _smoke_step(int step);
  void _smoke_line(const std::string& line, bool ok);
  void _after(double seconds, std::function<void()> fn);

  Handle<Game> _game;
  Handle<Net> _net;
  Screens _screens;
  std::vector<std::string> _args;
  Handle<Node> _current;
  Handle<CanvasLayer> _fade_layer;
  Handle<FadeCover> _cover;
  std::shared_ptr<Tween> _fade;
  std::shared_ptr<SceneTreeTimer> _debrief_timer;
  MissionSetup _last_setup;
  bool _smoke_failed = false;
};

}  // namespace zorvat
