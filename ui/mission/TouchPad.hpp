#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/ui/Control.hpp"
#include "ui/mission/TouchButton.hpp"

namespace zorvat {

class Canvas;
class Game;
class Hud;
class HudPen;
class Pilot;

// The on-screen controls of touch mode: two floating thumb sticks and the round buttons over
// the mission. The buttons press and release the same actions as keys do; the sticks and the
// drags from the call-in and grenade buttons write the local pilot's touch fields. A real
// mouse's left button plays one more finger, so the pad also works from a desktop browser.
// Everything is in HUD units (the window divided by the HUD's scale).
class TouchPad : public Control {
 public:
  static inline const Color MISSILE_COL = Color::hex("#FF6A3D");
  static constexpr float STICK = 90.0f;
  // A touch this far outside a button's edge still presses it.
  static constexpr float HIT_SLACK = 14.0f;
  // The status bar's two pills are grown by this much on every side.
  static constexpr float PILL_SLACK = 10.0f;
  // Touches left of this share of the width start the move stick, the rest the aim stick.
  static constexpr float MOVE_SIDE = 0.45f;
  static constexpr float MIN_BUTTON_SCALE = 0.7f;
  static constexpr float MAX_BUTTON_SCALE = 1.4f;
  // The finger number the mouse's left button takes; touch fingers count up from 0.
  static constexpr int MOUSE_FINGER = -2;

  struct Stick {
    int finger = -1;  // -1: no finger holds it
    Vec2 origin;
    Vec2 point;
  };

  TouchPad();

  Handle<Hud> hud;
  Stick move;
  Stick aim;
  // Which action each finger holds.
  std::map<int, std::string> held;
  // The centre of the call-in or grenade button last pressed.
  Vec2 drag_origin;
  // The action the training wants lit, or "": the running lesson's, unless set before setup.
  std::function<std::string()> highlight;

  // Keeps the HUD, lets the pointer through and shows the pad only in touch mode. Once.
  void setup(Hud& hud);

  // The buttons for a screen, a size setting (clamped here) and the pilot (null: no call-ins,
  // the grenade reads "GADGET").
  static std::vector<TouchButton> buttons(Vec2 screen, float button_scale, const Pilot* pilot);
  // The profile's size setting, 1 when absent, clamped.
  static float button_scale(const Game* game);
  // A button's fill, 0 to 1, from the pilot's cooldowns and charges.
  static float fill(const TouchButton& b, const Pilot& pilot);
  // The line under a button, or "".
  static std::string hint_text(const TouchButton& b, const Pilot& pilot);
  // The label's font size for a radius and a label.
  static int label_size(float r, const std::string& label);

  // The centre of call-in slot i's circle: top right, below the minimap.
  static Vec2 call_spot(Vec2 screen, int i);
  // Missiles held plus the part of the next one, over the pod's capacity.
  static float missile_fill(const Pilot& pilot);
  // The same for grenades.
  static float grenade_fill(const Pilot& pilot);

  // The finger rules, in HUD units; true when the pad took the touch.
  bool finger_down(int finger, Vec2 at);
  bool finger_up(int finger);
  bool finger_drag(int finger, Vec2 at);

 protected:
  void input(InputEvent& event) override;
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  Pilot* _pilot() const;
  bool _paused() const;
  void _hold(int finger, const std::string& action);
  void _let_go(int finger);
  void _write_sticks();
  void _draw_stick(HudPen& pen, const Stick& s, Vec2 home, float knob, Color c, float ring_alpha, float knob_alpha);
  void _draw_button(HudPen& pen, const TouchButton& b, const Pilot& p, const std::string& lit);

  bool _set_up = false;
};

}  // namespace zorvat
