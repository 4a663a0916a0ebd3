#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/SceneTree.hpp"
#include "engine/render/LaunchOptions.hpp"
#include "engine/render/MainLoop.hpp"

namespace zorvat {

class Game;
class Gui;
class Input;
class Main;
class Net;

// The whole program short of its frame pacing: the window, the input and interface roots, the
// two global services and the router, fed by the real event loop. main() runs one; tests run
// one headless and push SDL events into it.
class App {
 public:
  explicit App(LaunchOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and builds the services; false with a message in error(). `asset_root`
  // empty: found beside the program (AssetRoot).
  bool open(const std::string& asset_root = {});
  // One frame; false once the program should stop.
  bool iterate();
  void pace() { _loop.pace(); }

  const std::string& error() const { return _loop.error(); }
  int exit_code() const { return _loop.exit_code(); }
  SceneTree& tree() { return _tree; }
  MainLoop& loop() { return _loop; }
  Game* game() const { return _game; }
  Main* main() const { return _main; }
  Gui* gui() const { return _gui; }

 private:
  LaunchOptions _options;
  SceneTree _tree;
  MainLoop _loop;
  bool _pads_started = false;
  Game* _game = nullptr;
  Net* _net = nullptr;
  Main* _main = nullptr;
  Gui* _gui = nullptr;
};

}  // namespace zorvat
