#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Signal.hpp"
#include "engine/math/Rect2.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/ui/Theme.hpp"

namespace zorvat {

class Gui;
class InputEvent;

// A rectangle of the interface. Its rectangle comes from anchors (fractions of the parent's
// size) plus offsets in pixels, or from the container it sits in, and never gets smaller than
// its combined minimum size. Layout runs through the Gui once per frame and only after
// something changed: setters below queue it, and layout_now() runs it at once.
//
// The position field of CanvasItem is the rectangle's top-left; tweens may move it freely, and
// the next layout puts it back.
class Control : public CanvasItem {
 public:
  enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
  // Size flag bits: no bit means shrink to the minimum at the start.
  static constexpr int SIZE_SHRINK_BEGIN = 0;
  static constexpr int SIZE_FILL = 1;
  static constexpr int SIZE_EXPAND = 2;
  static constexpr int SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND;
  static constexpr int SIZE_SHRINK_CENTER = 4;
  static constexpr int SIZE_SHRINK_END = 8;

  enum class MouseFilter { STOP, PASS, IGNORE };
  enum class FocusMode { NONE, CLICK, ALL };
  // Which way a control grows when its minimum is larger than its anchored rectangle.
  enum class Grow { BEGIN, END, BOTH };
  enum class Preset {
    TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER_LEFT, CENTER_TOP, CENTER_RIGHT, CENTER_BOTTOM,
    CENTER, LEFT_WIDE, TOP_WIDE, RIGHT_WIDE, BOTTOM_WIDE, VCENTER_WIDE, HCENTER_WIDE, FULL_RECT
  };

  Control();
  explicit Control(std::string name);
  ~Control() override;

  // Anchors and offsets.
  void set_anchor(Side side, float value);
  void set_offset(Side side, float value);
  float get_anchor(Side side) const { return _anchor[side]; }
  float get_offset(Side side) const { return _offset[side]; }
  void set_anchors(float left, float top, float right, float bottom);
  void set_offsets(float left, float top, float right, float bottom);
  void set_anchors_preset(Preset preset);
  // Anchors to the preset and sizes the control to its minimum there, `margin` px off the edges.
  void set_anchors_and_offsets_preset(Preset preset, float margin = 0.0f);
  void set_grow(Grow horizontal, Grow vertical);
  // Moves or sizes the rectangle by rewriting the offsets against the parent's current size.
  void set_position(Vec2 p);
  void set_size(Vec2 s);

  // The rectangle in the parent's space (size in the control's own pixels).
  Rect2 get_rect() const { return {_rect_position, _size}; }
  Vec2 get_size() const { return _size; }
  Vec2 get_position() const { return _rect_position; }
  // The rectangle in its layer's space, without rotation (scale applies to the size).
  Rect2 get_global_rect() const;
  // Whether a point of the control's own space lies inside it.
  virtual bool has_point(Vec2 local) const { return Rect2{{}, _size}.has_point(local); }

  // Minimum sizes: the control's own (text, children, textures) and the one that layout uses.
  virtual Vec2 get_minimum_size() const { return {}; }
  Vec2 get_combined_minimum_size() const;
  void set_custom_minimum_size(Vec2 s);
  Vec2 get_custom_minimum_size() const { return _custom_min; }
  // Call when what get_minimum_size() reads has changed.
  void update_minimum_size();

  // How a container sizes this control.
  void set_h_size_flags(int flags);
  void set_v_size_flags(int flags);
  int get_h_size_flags() const { return _h_flags; }
  int get_v_size_flags() const { return _v_flags; }
  void set_stretch_ratio(float r);
  float get_stretch_ratio() const { return _stretch_ratio; }

  // Shown or hidden; containers skip hidden children. Use this rather than the field, so the
  // layout hears of it.
  void set_visible(bool on);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

  // Scales the control by `s` around pivot_offset (a point of its own rectangle).
  void set_visual_scale(Vec2 s);
  Vec2 pivot_offset;

  MouseFilter mouse_filter = MouseFilter::STOP;
  std::string tooltip_text;
  // Crops the control's drawing and its children's to its rectangle, and clicks outside it
  // never reach the children.
  bool clip_contents = false;
  // The control's rectangle while clip_contents is on, else CanvasItem's own clip.
  bool get_clip(Rect2& out) const override;

  // Focus.
  FocusMode focus_mode = FocusMode::NONE;
  bool has_focus() const;
  // Takes the focus now, or as soon as the control is inside a tree with a Gui.
  void grab_focus();
  void release_focus();
  // Whether the focus may move here: shown, focus mode ALL and not switched off.
  bool can_take_focus() const;
  bool is_hovered() const;

  // The theme: the nearest one set on this control or an ancestor, else the default.
  std::shared_ptr<Theme> theme;
  const Theme& get_theme() const;
  // The Gui of the tree this control is in, or null.
  Gui* gui() const;

  // Layout: queues one for the control's top-level ancestor; layout_now runs it at once.
  void queue_layout();
  void layout_now();
  bool is_layout_queued() const;
  // The nearest ancestor that is a Control, or null.
  Control* parent_control() const;
  // The outermost Control of this one's chain (itself when its parent is none).
  Control* top_level_control();

  // Signals.
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> resized;
  Signal<InputEvent&> gui_input;

  // Entry points the Gui calls.
  void _gui_event(InputEvent& event);
  void _gui_focus_changed(bool focused);
  void _gui_hover_changed(bool hovered);
  // The press that started on this control was taken over (by a scroll drag).
  virtual void _gui_press_cancelled() {}
  // A press that started on a descendant has travelled this far: true takes it over as a drag.
  virtual bool _gui_wants_drag(Vec2) { return false; }
  // A descendant got the focus (scroll areas bring it into view).
  virtual void _gui_descendant_focused(Control*) {}

 protected:
  void enter_tree() override;
  void exit_tree() override;

  // Events sent to this control: mouse ones in the control's own space, keys and pad while it
  // has the focus. Set event.handled to stop it.
  virtual void on_gui_input(InputEvent&) {}
  virtual void on_focus_changed(bool) { queue_redraw(); }
  virtual void on_hover_changed(bool) {}
  virtual void on_resized() {}
  // Places the children; the default follows each child's anchors inside this rectangle.
  virtual void sort_children();
  // Overridden by controls that refuse the focus for a while (a disabled button).
  virtual bool is_focus_blocked() const { return false; }

  // Gives a child its rectangle and lays it out in turn.
  void fit_child_in_rect(Control* child, const Rect2& rect);
  // The size the anchors are measured against: the parent's rectangle or the Gui's viewport.
  Vec2 parent_area_size() const;

 private:
  friend class Gui;
  void _set_rect(Vec2 position, Vec2 size);
  Rect2 _anchored_rect() const;
  void _set_anchored_rect(const Rect2& r);
  void _apply_anchors(Vec2 area);
  void _layout_children();
  void _invalidate_minimum();

  std::array<float, 4> _anchor{};
  std::array<float, 4> _offset{};
  Grow _grow_h = Grow::END;
  Grow _grow_v = Grow::END;
  Vec2 _rect_position;
  Vec2 _size;
  Vec2 _custom_min;
  Vec2 _visual_scale{1.0f, 1.0f};
  mutable Vec2 _min_cache;
  mutable bool _min_valid = false;
  int _h_flags = SIZE_FILL;
  int _v_flags = SIZE_FILL;
  float _stretch_ratio = 1.0f;
  bool _layout_dirty = true;
  bool _wants_focus = false;
};

}  // namespace zorvat
