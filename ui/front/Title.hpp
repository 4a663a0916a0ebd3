#pragma once
#include <array>

#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Button;
class Main;

// The first screen: the city art, the game's name and START. A player who has never seen the
// story gets it first, four rows fading in one after another, and LET'S GO.
class Title : public Control {
 public:
  static constexpr const char* CAPTION = "2076 · CALTHORN CITY";
  static constexpr const char* TAGLINE = "Sneak. Strike. Break the hack. Take the city back.";
  static constexpr const char* START_TEXT = "   START   ";
  static constexpr const char* LETS_GO_TEXT = "LET'S GO";
  static constexpr std::array<const char*, 4> STORY_TAGS = {"2051", "2076", "ONE EXCEPTION", "YOU"};
  static const std::array<const char*, 4> STORY;
  static constexpr double ROW_FADE_S = 0.7;
  static constexpr double FIRST_ROW_DELAY_S = 0.5;
  static constexpr double ROW_DELAY_S = 1.1;

  Title();

  Handle<Main> main;

  // START, and LET'S GO once it has marked the story seen: the story for a player who has not
  // seen it, then the training until it is won (always for a web guest), else the hub.
  void start();

  bool story_shown() const { return _story_shown; }
  // The primary button of the page on show: START, or LET'S GO on the story page.
  Button* action_button() const { return _button.get(); }
  // A row of the story page (a tag and its paragraph), null before the story shows.
  Control* story_row(int i) const;
  // How far a story row has faded in, `t` seconds after the page opened.
  static float story_row_alpha(int row, double t);

 protected:
  void ready() override;
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _build();
  void _build_title(Control& page);
  void _build_story(Control& page);
  void _lets_go();
  void _fade_rows();

  Handle<Control> _page;
  Handle<Button> _button;
  std::array<Handle<Control>, 4> _rows;
  bool _story_shown = false;
  bool _routed = false;
  double _story_time = 0.0;
};

}  // namespace zorvat
