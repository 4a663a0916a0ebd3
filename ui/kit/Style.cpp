/*
 * Builds the interface's shared pieces in one look: buttons, labels, panels, chips, titles and the
 * backdrop, along with text drawn straight to a canvas. The makers hand back a unique_ptr, so the
 * caller owns the piece and adds it to its own layout. The framed pieces start from box, and some
 * then change the margins of the box they got. The larger ones are put together from label, mono
 * and Glyph, while button gets its sound and motion from _add_press_feedback.
 */
#include "ui/kit/Style.hpp"

#include <cmath>
#include <cstdio>

#include "core/Art.hpp"
#include "core/Game.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/Glyph.hpp"

namespace zorvat {

namespace {

// Fully transparent fill for the focus boxes, which leaves them as a frame alone.
const Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
// The secondary button: dark blue-grey, framed grey-blue, cyan once the pointer is on it.
const Color SECONDARY_BG = Color::hex("#16222C");
const Color SECONDARY_BORDER = Color::hex("#4A6373");
const Color SECONDARY_PRESSED_BG = Color::hex("#123A40");
const Color DISABLED_BG = Color::hex("#0E161D");
const Color DISABLED_BORDER = Color::hex("#26343E");
const Color DISABLED_TEXT = Color::hex("#5B6B75");

using State = Button::State;

void set_font_all(Button& b, Color c) {
  for (State s : {State::NORMAL, State::HOVER, State::PRESSED, State::FOCUS, State::DISABLED}) b.set_font_color(s, c);
}

}  // namespace

// Makes a new box on each call, so a caller can change the margins of its own without touching
// another piece.
std::shared_ptr<StyleBoxFlat> Style::box(Color bg, Color border, float width, float radius) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->bg_color = bg;
  b->border_color = border;
  b->set_border_width_all(width);
  // The cast to int drops the fraction, so the corner cut is a whole number of pixels.
  b->set_chamfer_all(static_cast<float>(static_cast<int>(radius * CHAMFER_PER_RADIUS)));
  b->anti_aliased = true;
  b->set_content_margins(18.0f, 10.0f, 18.0f, 10.0f);
  return b;
}

std::unique_ptr<Button> Style::button(Game& game, std::string text, bool primary, int font_size) {
  auto b = std::make_unique<Button>(std::move(text));
  b->focus_mode = Control::FocusMode::ALL;
  b->set_font(game.font_display);
  b->set_font_size(font_size);
  b->set_custom_minimum_size({0.0f, BUTTON_MIN_HEIGHT});
  if (primary) {
    b->set_style(State::NORMAL, box(Palette::AMBER, Palette::AMBER));
    b->set_style(State::HOVER, box(Palette::AMBER.lightened(0.15f), Palette::AMBER));
    b->set_style(State::PRESSED, box(Palette::AMBER.darkened(0.2f), Palette::AMBER));
    b->set_style(State::FOCUS, box(CLEAR, Palette::INK, 3.0f));
    // Dimmed but still amber, so the dark text reads on it.
    b->set_style(State::DISABLED, box(Palette::AMBER.darkened(0.45f), Palette::AMBER.darkened(0.3f)));
    set_font_all(*b, DARK_TEXT);
  } else {
    b->set_style(State::NORMAL, box(SECONDARY_BG, SECONDARY_BORDER));
    b->set_style(State::HOVER, box(SECONDARY_BG, Palette::CYAN));
    b->set_style(State::PRESSED, box(SECONDARY_PRESSED_BG, Palette::CYAN));
    b->set_style(State::FOCUS, box(CLEAR, Palette::CYAN, 2.0f));
    b->set_style(State::DISABLED, box(DISABLED_BG, DISABLED_BORDER));
    b->set_font_color(State::NORMAL, Palette::INK);
    b->set_font_color(State::HOVER, Palette::INK);
    b->set_font_color(State::FOCUS, Palette::INK);
    b->set_font_color(State::PRESSED, Palette::CYAN);
    b->set_font_color(State::DISABLED, DISABLED_TEXT);
  }
  _add_press_feedback(game, *b);
  return b;
}

// The handlers hold plain pointers to the button and the game, so the game has to live for as long
// as the button can still send signals.
void Style::_add_press_feedback(Game& game, Button& button) {
  Button* b = &button;
  Game* g = &game;
  b->pressed.connect(b, [g] { g->play("click"); });

  // Scale around the middle, wherever layout puts the button.
  b->resized.connect(b, [b] {
    // The size isn't settled when the button is made, so the pivot follows each resize. Setting
    // the current scale again keeps a press that is under way at the size it has reached.
    b->pivot_offset = b->get_size() * 0.5f;
    b->set_visual_scale(b->scale);
  });

  // The slot is shared through an outer pointer so that the handler can replace the tween inside
  // it and the next press can find the one still running.
  auto press = std::make_shared<std::shared_ptr<Tween>>();
  b->button_down.connect(b, [b, press] {
    // Two tweens would both write the scale, so the old one is stopped first. The new one starts
    // from the present scale, which lets a quick second press carry on without a jump. The dip and
    // the return both start from button_down, so the release plays no part.
    if (*press) (*press)->kill();
    SceneTree* tree = b->tree();
    if (!tree) return;
    auto set = [b](double s) {
      float f = static_cast<float>(s);
      b->set_visual_scale({f, f});
    };
    *press = tree->create_tween(b);
    (*press)->tween_method(set, b->scale.x, PRESS_SCALE, PRESS_IN_S);
    (*press)->tween_method(set, PRESS_SCALE, 1.0, PRESS_OUT_S).with(Trans::BACK, Ease::OUT);
  });

  // brighten is copied into both pointer handlers below, and the shared slot lets the fade out
  // stop a fade in that is still running.
  auto hover = std::make_shared<std::shared_ptr<Tween>>();
  auto brighten = [b, hover](float to, double seconds) {
    if (*hover) (*hover)->kill();
    SceneTree* tree = b->tree();
    if (!tree) return;
    *hover = tree->create_tween(b);
    (*hover)->tween_method(
        [b](double v) {
          float f = static_cast<float>(v);
          // The three channels get the same value, which is why red alone can serve as the
          // starting point. Alpha is kept, so a button that is partly faded stays so.
          b->modulate = Color{f, f, f, b->modulate.a};
        },
        b->modulate.r, to, seconds);
  };
  b->mouse_entered.connect(b, [b, brighten] {
    if (!b->is_disabled()) brighten(HOVER_BRIGHTNESS, HOVER_IN_S);
  });
  // There is no check for disabled here, so a button that was disabled under the pointer still
  // returns to normal brightness.
  b->mouse_exited.connect(b, [brighten] { brighten(1.0f, HOVER_OUT_S); });
}

std::unique_ptr<Label> Style::label(Game& game, std::string text, int size, Color colour, bool display) {
  auto l = std::make_unique<Label>(std::move(text));
  l->set_font(display ? game.font_display : game.font_body);
  l->set_font_size(size);
  l->set_font_color(colour);
  return l;
}

std::unique_ptr<Label> Style::mono(Game& game, std::string text, int size, Color colour) {
  auto l = std::make_unique<Label>(std::move(text));
  l->set_font(game.font_mono);
  l->set_font_size(size);
  l->set_font_color(colour);
  return l;
}

std::unique_ptr<Panel> Style::panel(Color bg, Color border) {
  auto p = std::make_unique<Panel>();
  p->set_style(box(bg, border, 2.0f, 14.0f));
  return p;
}

// Falls back to the display font when none is given and draws nothing if that is null too. The
// width matters just for alignment: text is neither cut nor wrapped, and without a width it starts
// at the position whatever the alignment.
void Style::text(Game& game, Canvas& canvas, Vec2 position, std::string_view text, int size, Color colour,
                 Align align, std::optional<float> width, Font* font) {
  Font* f = font ? font : game.font_display.get();
  if (!f) return;
  Vec2 at = position;
  if (width && align != Align::LEFT) {
    // With a width of 100 and text 63 wide, room is 37 and centred text moves 18 px, floored to a
    // whole pixel. Text 130 wide gives -30, so when centred it sticks out by 15 on both sides.
    float room = *width - f->measure(text, size).x;
    at.x += align == Align::CENTER ? std::floor(room * 0.5f) : room;
  }
  f->draw(canvas, at, text, size, colour);
}

std::unique_ptr<Panel> Style::chip(Game& game, std::string text, Color colour, int size, bool filled) {
  auto p = std::make_unique<Panel>();
  auto look = box(colour.with_alpha(filled ? 0.95f : 0.14f), colour, 1.0f, 6.0f);
  // Replaces the wider margins from box, which would make a small tag as roomy as a button.
  look->set_content_margins(10.0f, 2.0f, 10.0f, 2.0f);
  p->set_style(look);
  p->mouse_filter = Control::MouseFilter::IGNORE;
  auto l = label(game, std::move(text), size, filled ? DARK_TEXT : colour, true);
  l->set_h_align(Label::HAlign::CENTER);
  l->set_v_align(Label::VAlign::CENTER);
  p->add_child(std::move(l));
  return p;
}

std::unique_ptr<HBox> Style::credits(Game& game, std::int64_t amount, int size) {
  auto row = std::make_unique<HBox>();
  row->set_separation(8.0f);
  row->mouse_filter = Control::MouseFilter::IGNORE;
  // add_child takes over the child and returns a pointer to it, through which it is still
  // adjusted. The coin and the number differ in height, so both are centred vertically in the row.
  auto* coin = row->add_child(Glyph::make("coin", static_cast<float>(size) * 1.05f, Palette::AMBER));
  coin->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  auto* n = row->add_child(mono(game, commas(amount), size, Palette::AMBER));
  n->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  return row;
}

std::unique_ptr<Panel> Style::pill(std::unique_ptr<Control> content) {
  auto p = std::make_unique<Panel>();
  auto look = box(PILL_BG, PANEL_BORDER, 1.0f, 10.0f);
  // Just the top and bottom change; the side margins stay as box set them.
  look->content_margin[StyleBoxFlat::TOP] = 6.0f;
  look->content_margin[StyleBoxFlat::BOTTOM] = 6.0f;
  p->set_style(look);
  p->mouse_filter = Control::MouseFilter::IGNORE;
  if (content) p->add_child(std::move(content));
  return p;
}

std::unique_ptr<HBox> Style::title(Game& game, std::string text, std::string sub, Color colour) {
  auto row = std::make_unique<HBox>();
  row->set_separation(14.0f);
  auto* bar = row->make_child<Panel>();
  auto fill = std::make_shared<StyleBoxFlat>();
  fill->bg_color = colour;
  bar->set_style(fill);
  bar->mouse_filter = Control::MouseFilter::IGNORE;
  bar->set_custom_minimum_size({6.0f, 46.0f});
  bar->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  auto* column = row->make_child<VBox>();
  // The negative gap pulls the small line up towards the large title.
  column->set_separation(-6.0f);
  column->add_child(label(game, std::move(text), 40, Palette::INK, true));
  if (!sub.empty()) column->add_child(mono(game, std::move(sub), 14, Palette::DIM));
  return row;
}

// Works on the printed digits instead of negating the number, so the lowest 64-bit value works
// too; its 20 characters fit in the buffer.
std::string Style::commas(std::int64_t n) {
  // A negative amount keeps its sign in front of the grouped digits.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
  std::string digits = buf;
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::string out;
  // Groups are cut from the right: 1234567 leaves 1234 and ",567", then 1 and ",234,567". Stopping
  // at three digits keeps 100 from becoming ",100".
  while (digits.size() > 3) {
    out = "," + digits.substr(digits.size() - 3) + out;
    digits.resize(digits.size() - 3);
  }
  return sign + digits + out;
}

std::unique_ptr<Control> Style::backdrop(float darken) {
  auto layer = std::make_unique<Control>("Backdrop");
  layer->set_anchors_preset(Control::Preset::FULL_RECT);
  layer->mouse_filter = Control::MouseFilter::IGNORE;
  auto* art = layer->make_child<CoverArt>();
  art->texture = Art::tex("title_bg_blur");
  art->flip_h = true;
  art->set_anchors_preset(Control::Preset::FULL_RECT);
  float d = darken;
  // Red drops fastest and blue slowest, so a darker backdrop also turns bluer: 0.6 gives 0.4, 0.43
  // and 0.46, while 0 leaves the picture's colours unchanged.
  art->modulate = Color{1.0f - d, 1.0f - 0.95f * d, 1.0f - 0.9f * d, 1.0f};
  return layer;
}

}  // namespace zorvat
