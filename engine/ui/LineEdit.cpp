/*
 * A single-line text field with a caret and one selection. Editing works on _chars, which holds
 * code points, so caret, selection and length limit count characters rather than UTF-8 bytes;
 * _text is the encoded copy used for drawing and signals. After a change to _chars, _sync_text
 * must run before _text is used. Typed text arrives as InputEventText and goes through
 * insert_text, while key events handle deletion, caret moves and submitting. Gaining or losing the
 * focus tells the Gui to start or stop text entry.
 */
#include "engine/ui/LineEdit.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputBinding.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Utf8.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/input/InputEventText.hpp"
#include "engine/ui/TextPainter.hpp"

namespace zorvat {

namespace {
std::u32string decode(std::string_view s) {
  auto v = Utf8::decode(s);
  return {v.begin(), v.end()};
}

std::string encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) Utf8::append(out, c);
  return out;
}
}  // namespace

LineEdit::LineEdit() {
  focus_mode = FocusMode::ALL;
  mouse_filter = MouseFilter::STOP;
}

void LineEdit::_sync_text() {
  _text = encode(_chars);
  queue_redraw();
}

// Puts the caret at the end and clears the selection. text_changed is not emitted here; it is kept
// for edits through insert_text and the keys.
void LineEdit::set_text(const std::string& text) {
  _chars = decode(text);
  if (_max_length > 0 && static_cast<int>(_chars.size()) > _max_length) _chars.resize(_max_length);
  _caret = static_cast<int>(_chars.size());
  deselect();
  _sync_text();
}

void LineEdit::set_placeholder(std::string text) {
  _placeholder = std::move(text);
  queue_redraw();
}

// Zero or less means no limit. A shorter limit cuts the present text at once and pulls the caret
// back inside it.
void LineEdit::set_max_length(int n) {
  _max_length = std::max(0, n);
  if (_max_length > 0 && static_cast<int>(_chars.size()) > _max_length) {
    _chars.resize(_max_length);
    _caret = std::min(_caret, _max_length);
    deselect();
    _sync_text();
  }
}

// Clamps, so callers may pass _caret - 1 at the start or _caret + 1 at the end. The selection
// stays as it was; callers that want it gone call deselect afterwards.
void LineEdit::set_caret(int index) {
  _caret = std::clamp(index, 0, static_cast<int>(_chars.size()));
  queue_redraw();
}

void LineEdit::select_all() {
  _sel_from = 0;
  _sel_to = static_cast<int>(_chars.size());
  _caret = _sel_to;
  queue_redraw();
}

void LineEdit::deselect() {
  // An empty selection sits at the caret, so the caret must be set before this is called.
  _sel_from = _sel_to = _caret;
  queue_redraw();
}

std::string LineEdit::get_selected_text() const {
  return encode(std::u32string_view(_chars).substr(_sel_from, _sel_to - _sel_from));
}

void LineEdit::set_font(std::shared_ptr<CanvasFont> font) {
  _font = std::move(font);
  update_minimum_size();
  queue_redraw();
}

void LineEdit::set_font_size(int size) {
  _font_size = size;
  update_minimum_size();
  queue_redraw();
}

void LineEdit::set_style(std::shared_ptr<StyleBoxFlat> normal, std::shared_ptr<StyleBoxFlat> focused) {
  _normal = std::move(normal);
  _focused = std::move(focused);
  update_minimum_size();
  queue_redraw();
}

CanvasFont* LineEdit::_font_ptr() const { return _font ? _font.get() : get_theme().font.get(); }
int LineEdit::_size() const { return _font_size > 0 ? _font_size : get_theme().font_size; }

// A style set on the field wins over the theme's, separately for each state.
const StyleBoxFlat& LineEdit::_style(bool focused) const {
  if (focused && _focused) return *_focused;
  if (!focused && _normal) return *_normal;
  return focused ? get_theme().line_edit_focus : get_theme().line_edit_normal;
}

Vec2 LineEdit::get_minimum_size() const {
  CanvasFont* f = _font_ptr();
  // Room for four wide letters, whatever the text is, so typing does not change the layout.
  Vec2 text{f ? TextPainter::width(f, "MMMM", _size()) : 0.0f, TextPainter::line_height(f, _size())};
  return _style(false).minimum_size() + text;
}

// Changes only _chars, the caret and the selection. The caller has to run _sync_text and emit
// text_changed, so one edit made of several steps is reported once.
void LineEdit::_erase(int from, int to) {
  _chars.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  _caret = from;
  _sel_from = _sel_to = from;
}

bool LineEdit::_delete_selection() {
  if (!has_selection()) return false;
  _erase(_sel_from, _sel_to);
  return true;
}

void LineEdit::insert_text(std::string_view text) {
  if (!editable) return;
  std::u32string add;
  for (char32_t c : decode(text))
    if (c >= 0x20 && c != 0x7F) add.push_back(c);  // one line: no newlines or control codes
  // The selection goes first, so its room counts towards the limit: with a limit of 5, "hello" and
  // "ell" selected, up to three characters fit. Deleting it is a change even when nothing is left
  // to insert.
  bool changed = _delete_selection();
  if (_max_length > 0) {
    int room = std::max(0, _max_length - static_cast<int>(_chars.size()));
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<std::size_t>(room));
  }
  if (!add.empty()) {
    _chars.insert(static_cast<std::size_t>(_caret), add);
    _caret += static_cast<int>(add.size());
    // The empty selection moves along with the caret; left behind, it would no longer match it.
    _sel_from = _sel_to = _caret;
    changed = true;
  }
  if (!changed) return;
  _sync_text();
  text_changed.emit(_text);
}

// Events that are not marked handled here go on to the parents and then to focus navigation.
void LineEdit::on_gui_input(InputEvent& event) {
  if (auto* t = dynamic_cast<InputEventText*>(&event)) {
    insert_text(t->text);
    event.handled = true;
    return;
  }
  if (auto* b = dynamic_cast<InputEventMouseButton*>(&event)) {
    if (b->pressed && b->button == SDL_BUTTON_LEFT) {
      set_caret(_caret_at(b->position.x));
      deselect();
    }
    // Other buttons and releases are taken too, though they change nothing.
    event.handled = true;
    return;
  }
  auto* k = dynamic_cast<InputEventKey*>(&event);
  if (!k || !k->pressed) return;
  bool ctrl = (k->mods & InputBinding::MOD_CTRL) != 0;
  int n = static_cast<int>(_chars.size());
  bool changed = false;
  // Editing keys by their place; select-all by the letter the layout gives (its place when unknown).
  bool letter_a = k->keycode == SDLK_a || (k->keycode == SDLK_UNKNOWN && k->scancode == SDL_SCANCODE_A);
  switch (k->scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // Key repeat is ignored here, so holding Enter submits once.
      if (!k->echo) text_submitted.emit(_text);
      break;
    case SDL_SCANCODE_BACKSPACE:
      if (!editable) break;
      changed = _delete_selection();
      // With a selection, Backspace and Delete remove just that; the single character goes only
      // when nothing was selected.
      if (!changed && _caret > 0) {
        _erase(_caret - 1, _caret);
        changed = true;
      }
      break;
    case SDL_SCANCODE_DELETE:
      if (!editable) break;
      changed = _delete_selection();
      if (!changed && _caret < n) {
        _erase(_caret, _caret + 1);
        changed = true;
      }
      break;
    case SDL_SCANCODE_LEFT:
      // With a selection, the caret jumps to its left edge instead of moving one character. If 2
      // to 5 is selected, Left goes to 2 and Right to 5.
      set_caret(has_selection() ? _sel_from : _caret - 1);
      deselect();
      break;
    case SDL_SCANCODE_RIGHT:
      set_caret(has_selection() ? _sel_to : _caret + 1);
      deselect();
      break;
    case SDL_SCANCODE_HOME:
      set_caret(0);
      deselect();
      break;
    case SDL_SCANCODE_END:
      set_caret(n);
      deselect();
      break;
    default:
      if (!(ctrl && letter_a)) return;  // Tab, arrows up and down, Escape: navigation and the game
      select_all();
      break;
  }
  event.handled = true;
  if (changed) {
    _sync_text();
    text_changed.emit(_text);
  }
}

// Text entry starts only for an editable field. Losing the focus sends an inactive request, which
// stops it, and also clears the selection.
void LineEdit::on_focus_changed(bool focused) {
  queue_redraw();
  Gui* g = gui();
  if (!g) return;
  if (!focused) deselect();
  Gui::TextInputRequest req;
  req.active = focused && editable;
  req.numeric = numeric_keypad;
  req.rect = get_global_rect();
  g->request_text_input(req);
}

float LineEdit::_x_of(int index) const {
  CanvasFont* f = _font_ptr();
  if (!f || index <= 0) return 0.0f;
  // Measures the whole text before the index instead of adding up single letters, so the caret
  // matches the width of the text as a run.
  return TextPainter::width(f, encode(std::u32string_view(_chars).substr(0, static_cast<std::size_t>(index))),
                            _size());
}

int LineEdit::_caret_at(float x) const {
  float local = x - _style(has_focus()).content_offset().x;
  int n = static_cast<int>(_chars.size());
  for (int i = 0; i < n; ++i) {
    // The caret goes to the nearer side of a letter. With letters 10 wide, 14 lies past the first
    // middle (5) but before the second (15), giving index 1.
    float mid = (_x_of(i) + _x_of(i + 1)) * 0.5f;
    if (local < mid) return i;
  }
  return n;
}

void LineEdit::draw(Canvas& canvas) {
  bool focused = has_focus();
  Rect2 box{{}, get_size()};
  const StyleBoxFlat& style = _style(focused);
  style.draw(canvas, box);
  Rect2 inner = style.content_rect(box);
  CanvasFont* f = _font_ptr();
  if (!f) return;
  int size = _size();
  const Theme& t = get_theme();
  float lh = TextPainter::line_height(f, size);
  float y = inner.position.y + std::floor((inner.size.y - lh) * 0.5f);
  // Long text slides left so the caret stays in the field.
  float caret_x = _x_of(_caret);
  // The extra 2 is the caret's own width. With the caret at 150 in a field 100 wide, the text
  // shifts by 52 and the caret is drawn from 98 to 100.
  float shift = std::max(0.0f, caret_x - inner.size.x + 2.0f);
  float x = inner.position.x - shift;
  if (_chars.empty()) {
    if (!_placeholder.empty())
      TextPainter::draw_clipped(canvas, *f, {x, y}, _placeholder, size, t.font_placeholder_color, inner);
  } else {
    if (focused && has_selection()) {
      float a = _x_of(_sel_from), b = _x_of(_sel_to);
      // Cut to the inner rectangle, since a selection in shifted text can reach beyond the field.
      // It is drawn before the text so that the letters stay on top.
      Rect2 sel = Rect2{{x + a, y}, {b - a, lh}}.intersection(inner);
      if (sel.size.x > 0) canvas.draw_rect(sel, t.selection_color);
    }
    TextPainter::draw_clipped(canvas, *f, {x, y}, _text, size, t.font_color, inner);
  }
  if (focused && editable) canvas.draw_rect({{x + caret_x, y}, {2.0f, lh}}, t.caret_color);
}

}  // namespace zorvat
