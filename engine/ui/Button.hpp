#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Control.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// A press-able box with text (one line per '\n'). The mouse presses it on release over it; the
// accept action (Enter, Space, the pad's bottom face button) presses it at once while it has
// the focus. In toggle mode every press flips button_pressed. A disabled button takes no input
// and no focus.
class Button : public Control {
 public:
  enum class State { NORMAL = 0, HOVER = 1, PRESSED = 2, FOCUS = 3, DISABLED = 4 };
  enum class Align { LEFT, CENTER, RIGHT };

  Button();
  explicit Button(std::string text);

  void set_text(std::string text);
  const std::string& get_text() const { return _text; }
  void set_disabled(bool on);
  bool is_disabled() const { return _disabled; }
  void set_toggle_mode(bool on) { _toggle_mode = on; }
  bool is_toggle_mode() const { return _toggle_mode; }
  // Sets the toggle state without a press: no `pressed`, only `toggled` when it changes.
  void set_pressed(bool on);
  bool is_pressed() const { return _toggled; }
  // Whether it is held down by the pointer right now.
  bool is_held() const { return _held; }
  State draw_state() const;

  void set_text_align(Align a);
  // Cut the text to the box instead of growing to fit it.
  void set_clip_text(bool on);
  void set_font(std::shared_ptr<CanvasFont> font);
  void set_font_size(int size);
  // Per-state looks; null (or no colour) falls back to the theme. FOCUS is drawn over the
  // state's own box while the button has the focus.
  void set_style(State state, std::shared_ptr<StyleBoxFlat> style);
  void set_font_color(State state, std::optional<Color> color);
  const StyleBoxFlat& get_style(State state) const;
  Color get_font_color(State state) const;

  // Presses it as a click would (disabled buttons ignore it).
  void press();

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

  Vec2 get_minimum_size() const override;
  void _gui_press_cancelled() override;

 protected:
  void on_gui_input(InputEvent& event) override;
  void on_hover_changed(bool hovered) override;
  void draw(Canvas& canvas) override;
  bool is_focus_blocked() const override { return _disabled; }

 private:
  CanvasFont* _font_ptr() const;
  int _size() const;

  std::string _text;
  bool _disabled = false;
  bool _toggle_mode = false;
  bool _toggled = false;
  bool _held = false;
  Align _align = Align::CENTER;
  bool _clip = false;
  std::shared_ptr<CanvasFont> _font;
  int _font_size = 0;
  std::array<std::shared_ptr<StyleBoxFlat>, 5> _styles{};
  std::array<std::optional<Color>, 5> _colors{};
};

}  // namespace zorvat
