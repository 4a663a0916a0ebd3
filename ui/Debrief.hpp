#pragma once
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Button;
class Main;

// The results screen after a mission. For now it shows the outcome, the level and map, and the
// mission's numbers from `last_result`, and CONTINUE; the count-ups, stars, news lines and the
// salvage and share overlays are not built yet.
class Debrief : public Control {
 public:
  Debrief();

  Handle<Main> main;

  // Back to the co-op lobby while a co-op game is active, otherwise to the hub; once.
  void close();
  Button* continue_button() const { return _continue.get(); }

 protected:
  void ready() override;

 private:
  Handle<Button> _continue;
  bool _closed = false;
};

}  // namespace zorvat
