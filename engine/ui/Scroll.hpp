#pragma once
#include "engine/core/Handle.hpp"
#include "engine/ui/Container.hpp"

namespace zorvat {

// A vertical scroll area over one child, the content: as wide as the area (or its own minimum)
// and as tall as its minimum. The offset stays within 0..content height - area height. The wheel,
// a drag (also one that starts on a button inside, once it has travelled a little) and the focus
// moving onto a control inside all scroll it. The content is drawn cut to the area (rows wholly
// outside are not drawn at all). Its minimum height is none: give it a custom one.
class Scroll : public Container {
 public:
  Scroll();

  void set_scroll(float y);
  float get_scroll() const { return _scroll; }
  float get_max_scroll() const;
  // Scrolls the least that shows the whole of `c` (a descendant), or its top when it is taller.
  void ensure_control_visible(Control* c);
  Control* get_content() const;

  float wheel_step = 48.0f;
  bool follow_focus = true;

  Vec2 get_minimum_size() const override;
  bool _gui_wants_drag(Vec2 travel) override;
  void _gui_descendant_focused(Control* c) override;

 protected:
  void sort_children() override;
  void on_gui_input(InputEvent& event) override;

 private:
  void _apply();

  float _scroll = 0.0f;
  float _content_height = 0.0f;
  Handle<Control> _pending_follow;
};

}  // namespace zorvat
