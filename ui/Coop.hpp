#pragma once
#include "engine/core/Handle.hpp"
#include "engine/ui/Control.hpp"

namespace zorvat {

class Button;
class Main;

// The co-op screen. The lobby is not built yet: it shows its heading and a way back to the
// hub, "‹ BACK" or the cancel input.
class Coop : public Control {
 public:
  Coop();

  Handle<Main> main;

  // Back to the hub, once.
  void close();
  Button* back_button() const { return _back.get(); }

 protected:
  void ready() override;
  void unhandled_input(InputEvent& event) override;

 private:
  Handle<Button> _back;
  bool _closed = false;
};

}  // namespace zorvat
