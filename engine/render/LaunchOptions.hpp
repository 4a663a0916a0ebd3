#pragma once
#include <string>
#include <vector>

namespace zorvat {

// The command line: engine options first, then the game's own arguments.
//   --headless         no display or sound card (dummy drivers, software renderer, no vsync)
//   --fast             no pacing: every frame advances exactly 1/60 s, as fast as it can
//   --frames N         quit after N frames
//   --screenshot PATH  save the last frame as a PNG
// The first argument that is no option, or everything after "--", belongs to the game.
struct LaunchOptions {
  bool headless = false;
  bool fast = false;
  int frames = 0;  // 0: run until asked to quit
  std::string screenshot;
  std::vector<std::string> game_args;
  std::string error;  // set when the command line is wrong

  static LaunchOptions parse(const std::vector<std::string>& args);
  static LaunchOptions parse(int argc, char** argv);
  static const char* usage();
};

}  // namespace zorvat
