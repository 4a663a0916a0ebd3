#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

namespace zorvat {

class Control;
class Game;
class SaveData;
class WebBridge;

// The poster of the last mission, over the debrief: the player's callsign, the outcome, the best
// moment, three stat tiles and the lifetime totals beside the painted mech. It can draw a new
// callsign, save itself as a PNG (a download in the web build) or hide its buttons for a
// screenshot. The callsign functions serve the co-op lobby as well.
class ShareCard : public Control {
 public:
  static constexpr std::array<std::string_view, 20> FIRST = {
      "IRON",  "STORM", "NEON",   "SILENT", "ROCKET", "THUNDER", "GHOST",  "COBALT",  "BLAZE",   "FROST",
      "TITAN", "SHADOW", "COMET", "RAPID",  "STEEL",  "NOVA",    "VOLT",   "ATOMIC",  "CRIMSON", "LUCKY"};
  static constexpr std::array<std::string_view, 20> SECOND = {
      "FALCON", "WOLF", "VIPER",  "TIGER", "HAWK", "RAVEN",  "LYNX",   "COBRA", "PANTHER", "SHARK",
      "DRAGON", "FOX",  "BADGER", "ORCA",  "BOLT", "RANGER", "KNIGHT", "COMET", "JAGUAR",  "BEAR"};

  // A fresh callsign from a generator seeded at random for this call; not stored.
  static std::string new_callsign();
  // The same from a given seed: first draw the first word, second draw the second.
  static std::string callsign_from_seed(std::uint64_t seed);
  // The stored callsign; an empty one is first replaced by a new one, without saving.
  static std::string callsign(SaveData& profile);

  ShareCard();

  // Set by the opener before the card enters the tree.
  Handle<Game> game;
  Json result = Json::object();
  Signal<> closed;
  // After SAVE PICTURE: the file's full path (in the web build its name), or "" when it failed.
  Signal<const std::string&> picture_saved;

  // The line the card makes of a mission.
  static std::string best_moment(const Json& r);
  static std::string outcome_line(const Json& r);
  static std::string time_text(const Json& r);
  // "ZORVAT_2076-05-04T13-07-09.png" for that local time.
  static std::string picture_name(const std::tm& local);
  // The path in `dir` for a picture taken at `local`: the plain name, or "ZORVAT_... (2).png" and
  // on when a picture of that second is already there; "" when no free name is found.
  static std::string free_picture_path(const std::string& dir, const std::tm& local);
  // Writes (or in the web build downloads) the PNG of those pixels under the name for `local`;
  // the full path (or the name), "" on failure. Plays "objective" on success.
  static std::string store_picture(Game& game, int width, int height, const std::vector<std::uint8_t>& rgba,
                                   const std::tm& local);
  // A phone: a mobile build, or the web build on Android or iOS.
  static bool is_phone(const WebBridge& page);
  static bool is_web(const WebBridge& page);
  static std::string hint_text(const WebBridge& page);

  // Hides the buttons and the hint, takes the next drawn frame, shows them again and stores the
  // picture; picture_saved tells the outcome. A press while one is under way does nothing.
  void save_picture();
  void new_name();
  void close();
  // Shows or hides the buttons row and the hint together.
  void set_chrome_shown(bool on);
  bool chrome_shown() const { return _chrome_shown; }
  bool saving() const { return _saving; }

  Control* buttons_row() const { return _buttons.get(); }
  Label* hint_label() const { return _hint.get(); }
  Label* callsign_label() const { return _callsign.get(); }
  Button* close_button() const { return _close.get(); }

 protected:
  void ready() override;
  void on_gui_input(InputEvent& event) override;

 private:
  void _picture_taken(int width, int height, const std::vector<std::uint8_t>& rgba);

  Handle<Control> _buttons;
  Handle<Label> _hint;
  Handle<Label> _callsign;
  Handle<Button> _close;
  Handle<Control> _focus_before;
  bool _chrome_shown = true;
  bool _saving = false;
  bool _closed = false;
};

}  // namespace zorvat
