#pragma once
#include <array>
#include <string>
#include <vector>

namespace zorvat {

class Game;
class Main;
class Node;

// Test support: renders one screen of the game headless to a PNG, with a fixed profile built
// here (never the player's), so every screen can be looked at at any window size.
//   shot SCREEN WxH out.png
class Shot {
 public:
  // One screen the tool can show. `open` is called on the router once the title is up;
  // `then`, when set, a few frames later on the screen `open` made current (an overlay on
  // the hub, the story on the title). `settle` is how long the screen runs before the picture.
  struct Screen {
    const char* name;
    const char* arg;  // what follows "name:", or null when the screen takes none
    bool (*valid)(const std::string& arg);
    void (*open)(Main& main, const std::string& arg);
    void (*then)(Node* current, Game& game, const std::string& arg);
    double settle;
  };
  static const std::array<Screen, 25> SCREENS;

  static constexpr int MIN_SIDE = 64;
  static constexpr int MAX_SIDE = 8192;

  // The whole tool: 0 when the picture was written, 1 when the game could not run or the
  // file could not be written, 2 (with the usage line) for a bad command line.
  static int run(const std::vector<std::string>& args);
  static std::string usage();

  // The profile every picture is taken with: the training won, the first two missions
  // cleared with some stars, a few items bought, credits to spend.
  static void fill_profile(Game& game);

  // The screen named by `spec` ("hub", "armory:gun"), or null; `arg` gets what follows ':'.
  static const Screen* find(const std::string& spec, std::string& arg);
  // "WxH" within MIN_SIDE..MAX_SIDE; false otherwise.
  static bool parse_size(const std::string& text, int& w, int& h);
};

}  // namespace zorvat
