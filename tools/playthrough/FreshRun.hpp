#pragma once
#include <string>
#include <utility>

#include "data/Json.hpp"

namespace zorvat {

class App;
class Bot;

// A new player's way into the game: from an empty data folder through the title, the story and
// the training (every lesson played by the bot, out on the ship), the debrief and the hub, the city map and the loadout, into the
// first campaign mission, which the bot plays to the debrief and back to the hub. Menus are
// walked with key events through the real event loop; each screen reached is printed.
class FreshRun {
 public:
  FreshRun(App& app, int seed, std::string save_path, std::string pictures_dir)
      : _app(app), _seed(seed), _save_path(std::move(save_path)), _pictures_dir(std::move(pictures_dir)) {}

  // 0 when the training and the first mission were won and booked and the hub was reached again.
  int run();

 private:
  bool _frames(int n);
  void _key(int scancode);
  std::string _focused() const;
  // Presses `scancode` until the focused button's text holds `text`.
  bool _focus(int scancode, const std::string& text);
  // Runs frames until `reached` holds or `seconds` of game have passed.
  template <class F>
  bool _until(F reached, double seconds);
  // Plays the current mission with `bot` until `over` or `minutes` of game; `each` sees every
  // step's world. Whether the mission ended.
  template <class F>
  bool _play(Bot& bot, double minutes, const bool& over, F each);
  Json _saved() const;
  // Whether the current screen shows a button reading `text`.
  bool _has_button(const std::string& text) const;
  // Says why the run stopped; 1, the exit code.
  int _fail(const std::string& why);
  void _screen(const std::string& name);

  App& _app;
  int _seed;
  std::string _save_path;
  std::string _pictures_dir;
  std::string _last;
};

}  // namespace zorvat
