#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class InputEvent;

// The first screen. Until its buttons and story are built it shows the city backdrop under
// the game's name, and any key answers with a click.
class Title : public PlaceholderScreen {
 public:
  Title() : PlaceholderScreen("Title", "ZORVAT") {}

 protected:
  void ready() override;
  void draw(Canvas&) override {}
  void unhandled_input(InputEvent& event) override;
};

}  // namespace zorvat
