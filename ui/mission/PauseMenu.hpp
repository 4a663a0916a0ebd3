#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "ui/mission/ControlsHelpRow.hpp"
#include "ui/mission/StarProgressRow.hpp"

namespace zorvat {

class Game;
class Settings;
class World;

// The in-mission menu: resume, the quick toggles, the settings overlay, restarting the
// training and leaving, beside a panel with the mission, its objective, this run's stars and
// the controls. In solo play it pauses the game; in co-op the mission runs on under it.
class PauseMenu : public Control {
 public:
  static constexpr float VEIL_ALPHA = 0.88f;
  static constexpr float LEFT_OF_CENTRE = 450.0f;
  static constexpr float ABOVE_CENTRE = 270.0f;
  static constexpr float ROW_GAP = 36.0f;
  static constexpr float COLUMN_W = 360.0f;
  static constexpr float BUTTON_GAP = 12.0f;
  static constexpr float INFO_W = 504.0f;
  static constexpr float INFO_H = 540.0f;

  static constexpr std::array<ControlsHelpRow, 7> KEY_ROWS = {{
      {"WASD", "Move"},
      {"MOUSE", "Aim and shoot (T: auto-aim)"},
      {"SPACE", "Dash"},
      {"F / R-CLICK", "Melee (from behind = takedown)"},
      {"E", "Grenade (hold to aim)"},
      {"Q", "Overdrive"},
      {"1 2 3", "Call-ins (hold, point, let go)"},
  }};
  static constexpr std::array<ControlsHelpRow, 7> TOUCH_ROWS = {{
      {"LEFT THUMB", "Move"},
      {"RIGHT THUMB", "Drag to aim (IKO shoots)"},
      {"DASH", "Dash, safe from hits"},
      {"MELEE", "From behind = takedown"},
      {"GRENADE", "Hold and drag to aim"},
      {"OVERDRIVE", "Your big power"},
      {"TOP RIGHT", "Call-ins: hold, drag, let go"},
  }};

  PauseMenu();

  // Builds the menu hidden, for one mission.
  void setup(World& world, Game& game, bool touch_mode);
  // Opens or closes the menu; pauses the game while open in solo play.
  void toggle();
  bool is_open() const { return visible; }
  // Only in the training mission, while it runs, and never in co-op.
  bool can_restart() const;
  std::array<StarProgressRow, 3> star_progress() const;

  // RESTART's press: the first one asks again, the second restarts the training.
  void restart_pressed();
  // Leaves at once: a co-op client goes home with nothing booked, anyone else loses the mission.
  void leave();
  void open_settings();

  const std::vector<ControlsHelpRow> controls() const;
  std::string title_line() const;
  std::string level_line() const;
  std::array<bool, 3> best_stars() const;

  // The objective the panel shows: the last one announced, title and detail. Its owner keeps it.
  std::array<std::string, 2> objective;
  bool touch_mode = false;

  Game* game() const;
  World* world() const;
  Button* resume_button() const { return _resume.get(); }
  Button* restart_button() const { return _restart.get(); }
  Button* aim_button() const { return _aim.get(); }
  Button* sound_button() const { return _sound.get(); }
  Button* music_button() const { return _music.get(); }
  Button* settings_button() const { return _settings_button.get(); }
  Button* leave_button() const { return _leave.get(); }
  Settings* settings_overlay() const;
  bool restart_armed() const { return _confirm; }

 protected:
  void draw(Canvas& canvas) override;
  void on_gui_input(InputEvent& event) override;

 private:
  void _refresh();
  void _flip(const char* key);
  bool _coop() const;
  void _unpause();

  Handle<World> _world;
  Handle<Game> _game;
  Handle<Button> _resume, _restart, _aim, _sound, _music, _settings_button, _leave;
  Handle<Settings> _settings;
  bool _confirm = false;
};

}  // namespace zorvat
