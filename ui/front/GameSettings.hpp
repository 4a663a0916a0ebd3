#pragma once
#include <array>
#include <string_view>

namespace zorvat {

// The settings keys of the profile, in the order of the settings screen's rows.
class GameSettings {
 public:
  enum class Kind { SLIDER, TOGGLE, CHOICE };
  struct Row {
    std::string_view label;
    std::string_view key;
    Kind kind;
    double fallback;  // what a profile without the key reads (1 is on for a toggle)
    // The profile's own defaults already hold the key, so get_setting supplies nothing for it.
    bool in_profile_defaults;
  };

  static constexpr std::array<Row, 6> ROWS = {{
      {"SOUND", "sfx_vol", Kind::SLIDER, 1.0, false},
      {"MUSIC", "music_vol", Kind::SLIDER, 1.0, false},
      {"SCREEN SHAKE", "shake", Kind::TOGGLE, 1.0, false},
      {"PHONE BUTTONS", "button_scale", Kind::CHOICE, 1.0, false},
      {"AUTO-AIM", "auto_aim", Kind::TOGGLE, 1.0, true},
      {"MISSION INTRO", "intro", Kind::TOGGLE, 1.0, false},
  }};

  static constexpr const Row* find(std::string_view key) {
    for (const Row& r : ROWS)
      if (r.key == key) return &r;
    return nullptr;
  }
};

}  // namespace zorvat
