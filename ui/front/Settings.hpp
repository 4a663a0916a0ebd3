#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "data/Json.hpp"
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"
#include "ui/front/GameSettings.hpp"

namespace zorvat {

class Button;
class Game;
class HBox;
class HSlider;
class Label;
class Main;
class VBox;

// The settings: a full screen opened from the hub (with `main`), or an overlay over a paused
// mission (with `on_close` and `game`, no `main`). Every change is saved the moment it is made.
class Settings : public Control {
 public:
  struct ButtonSize {
    const char* label;
    double value;
  };
  static constexpr std::array<ButtonSize, 3> BUTTON_SIZES = {{{"SMALL", 0.85}, {"NORMAL", 1.0}, {"BIG", 1.2}}};
  // A stored button size this close to a choice counts as that choice.
  static constexpr double SIZE_TOLERANCE = 0.001;
  static constexpr double VOLUME_STEP = 0.05;

  Settings();

  Handle<Main> main;                // screen mode
  std::function<void()> on_close;   // overlay mode
  Handle<Game> game;                // overlay mode; screen mode reaches it through main

  // The stored value of a key; a profile without it reads the default of its row, and any
  // other missing key reads null.
  static Json get_setting(const Game& game, std::string_view key);
  // Stores a value, applies a new music volume at once, and saves the profile.
  static void set_value(Game& game, std::string_view key, Json value);

  // BACK: saves, then back to the pause menu (overlay) or the hub (screen).
  void close();

  bool overlay() const { return !main; }

 protected:
  void ready() override;

 private:
  Game* _game() const;
  void _build();
  HBox* _row(VBox& column, std::string_view label);
  void _slider_row(VBox& column, const GameSettings::Row& row);
  void _toggle_row(VBox& column, const GameSettings::Row& row);
  void _choice_row(VBox& column, const GameSettings::Row& row);
  void _bottom_row(VBox& column);
  void _mark_sizes();
  void _account();

  Handle<Control> _page;
  std::array<Handle<Button>, 3> _size_buttons;
  bool _closed = false;
};

}  // namespace zorvat
