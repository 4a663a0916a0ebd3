#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/ui/Theme.hpp"

namespace zorvat {

class Control;
class Input;
class InputEvent;

// The interface's root service: one per tree. It takes raw events through the tree's GUI hook
// (between input() and unhandled_input()), picks the top-most control under the pointer with
// the mouse filters, keeps the focus owner and the hovered control, moves the focus with the
// ui_* actions, and lays out the controls that changed, once per frame.
//
// Pointer positions are window pixels; a control's place is its transform plus its CanvasLayer's
// offset (controls outside any layer are taken as screen space, not through the camera).
class Gui : public Node {
 public:
  static constexpr const char* GROUP = "_gui";
  // How far a press may travel before a scroll area under it takes it as a drag.
  static constexpr float DRAG_THRESHOLD = 10.0f;

  // What a text field asks of the platform's text entry while it has the focus.
  struct TextInputRequest {
    bool active = false;
    bool numeric = false;  // a number keypad on touch screens
    Rect2 rect;            // the field, in window pixels
  };

  Gui();
  ~Gui() override;

  void set_viewport_size(Vec2 size);
  Vec2 viewport_size() const { return _viewport; }
  // The actions are read through this Input (the app's current one when unset).
  void set_input(Input* input) { _input = input; }
  Input& actions() const;

  std::shared_ptr<Theme> theme;

  Control* focus_owner() const;
  Control* hovered() const;
  // Moves the focus (null clears it); a control that cannot take it is refused.
  void set_focus(Control* control);
  // The tooltip under the pointer: the hovered control's or its nearest ancestor's.
  std::string tooltip() const;

  // Runs the queued layouts now (the per-frame update does the same).
  void flush_layout();

  // The hook body: true when a control took the event.
  bool handle_event(InputEvent& event);
  // The top-most control under a window point that the pointer can reach, or null.
  Control* control_at(Vec2 point) const;
  // The focus neighbour of `from` in a direction (unit axis), or null when there is none.
  Control* find_focus_neighbor(Control* from, Vec2 direction) const;
  // The next or previous focusable control in tree order, wrapping.
  Control* find_focus_next(Control* from, bool forward) const;

  const TextInputRequest& text_input() const { return _text_input; }
  // Called by text fields; the default also starts or stops SDL's text entry.
  void request_text_input(const TextInputRequest& request);

  Signal<Control*> focus_changed;

  // Kept for Control.
  void _queue_layout(Control* top);
  void _control_hidden(Control* control);
  void _control_leaving(Control* control);
  // A window point in the control's own space.
  Vec2 _to_local(const Control* control, Vec2 point) const;

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void process(double dt) override;

 private:
  struct Root {
    Control* control;
    int layer;
    int z;
    int order;
  };
  void _collect_roots(std::vector<Root>& out) const;
  Control* _pick(Control* c, Vec2 point) const;
  void _collect_focusable(Control* c, std::vector<Control*>& out) const;
  std::vector<Control*> _focus_candidates(Control* from) const;
  void _set_hover(Control* c);
  bool _mouse_event(InputEvent& event);
  bool _key_event(InputEvent& event);
  bool _bubble(Control* target, InputEvent& event, bool only_pass);

  Vec2 _viewport{1280.0f, 720.0f};
  Input* _input = nullptr;
  Handle<Control> _focus;
  Handle<Control> _hover;
  Handle<Control> _pressed;  // receives motion and release until the button goes up
  Vec2 _press_origin;
  std::vector<Handle<Control>> _layout_queue;
  TextInputRequest _text_input;
};

}  // namespace zorvat
