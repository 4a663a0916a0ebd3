#pragma once
#include <memory>
#include <string>

#include "engine/ui/Control.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

// A one-line text field. Typing comes as InputEventText while it has the focus; the editing keys
// (Backspace, Delete, Left, Right, Home, End, Ctrl+A) and Enter (submits) work on key events.
// max_length counts characters, not bytes; 0 means no limit. While focused it asks the Gui for
// the platform's text entry, with a number keypad when `numeric_keypad` is on.
class LineEdit : public Control {
 public:
  LineEdit();

  // Sets the text (cut to max_length) without text_changed; the caret goes to the end.
  void set_text(const std::string& text);
  const std::string& get_text() const { return _text; }
  void set_placeholder(std::string text);
  const std::string& get_placeholder() const { return _placeholder; }
  void set_max_length(int n);
  int get_max_length() const { return _max_length; }
  void set_caret(int index);
  int get_caret() const { return _caret; }
  void select_all();
  void deselect();
  bool has_selection() const { return _sel_from != _sel_to; }
  std::string get_selected_text() const;
  bool editable = true;
  bool numeric_keypad = false;

  void set_font(std::shared_ptr<CanvasFont> font);
  void set_font_size(int size);
  void set_style(std::shared_ptr<StyleBoxFlat> normal, std::shared_ptr<StyleBoxFlat> focused);

  // Types text at the caret as the keyboard would (replacing a selection, within the limit).
  void insert_text(std::string_view text);

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;

  Vec2 get_minimum_size() const override;

 protected:
  void on_gui_input(InputEvent& event) override;
  void on_focus_changed(bool focused) override;
  void draw(Canvas& canvas) override;

 private:
  CanvasFont* _font_ptr() const;
  int _size() const;
  const StyleBoxFlat& _style(bool focused) const;
  void _sync_text();
  void _erase(int from, int to);
  bool _delete_selection();
  int _caret_at(float x) const;
  float _x_of(int index) const;

  std::u32string _chars;
  std::string _text;
  std::string _placeholder;
  int _max_length = 0;
  int _caret = 0;
  int _sel_from = 0;
  int _sel_to = 0;
  std::shared_ptr<CanvasFont> _font;
  int _font_size = 0;
  std::shared_ptr<StyleBoxFlat> _normal, _focused;
};

}  // namespace zorvat
