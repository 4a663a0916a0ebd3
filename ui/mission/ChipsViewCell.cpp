/*
 * Lays out one cell of the chip list and paints its frame and picture. The full constructor puts
 * the texts in a row beside an empty square, and draw fills that square with a disc or a chip
 * shape. The note constructor makes a lower cell with one centred line and no picture. Both ignore
 * the pointer, and pic, fixed at construction, decides which path draw takes.
 */
#include "ui/mission/ChipsViewCell.hpp"

#include <algorithm>

#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/kit/Style.hpp"

namespace zorvat {

ChipsViewCell::ChipsViewCell(Game& game, Pic p, const std::string& t, const std::string& tag, const std::string& line,
                             Color color, std::string pic_cat, std::string pic_id)
    : Control("ChipsViewCell"), pic(p), title(t), _color(color), _pic_cat(std::move(pic_cat)), _pic_id(std::move(pic_id)) {
  mouse_filter = MouseFilter::IGNORE;
  set_custom_minimum_size({MIN_W, MIN_H});
  auto* margin = make_child<Margin>(PAD, PAD, PAD, PAD);
  margin->set_anchors_preset(Preset::FULL_RECT);
  auto* row = margin->make_child<HBox>();
  row->set_separation(GAP);
  // Reserves the 64 by 64 space that draw paints into. It is centred vertically, as the picture
  // is, so both stay in line when the cell grows.
  auto* room = row->make_child<Control>();
  room->set_custom_minimum_size({PIC, PIC});
  room->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* column = row->make_child<VBox>();
  column->set_separation(0.0f);
  column->set_h_size_flags(SIZE_EXPAND_FILL);
  column->add_child(Style::label(game, t, 22, color, true));
  // Run upgrades come with an empty tag and get no label for it, which saves the row.
  if (!tag.empty()) column->add_child(Style::mono(game, tag, 12, color.with_alpha(0.85f)));
  auto* body = column->add_child(Style::label(game, line, 17, Palette::INK));
  body->set_autowrap(true);
  _content = margin;
}

// Only the height can grow with the contents. A note cell never sets _content and keeps the base
// size.
Vec2 ChipsViewCell::get_minimum_size() const {
  Vec2 own = Control::get_minimum_size();
  if (const Control* c = _content.get()) own.y = std::max(own.y, c->get_minimum_size().y);
  return own;
}

// title and _content stay empty here; the label is a direct child over the whole cell.
ChipsViewCell::ChipsViewCell(Game& game, const std::string& note)
    : Control("ChipsViewCell"), pic(Pic::NONE), _color(Palette::DIM) {
  mouse_filter = MouseFilter::IGNORE;
  set_custom_minimum_size({MIN_W, EMPTY_H});
  auto* l = add_child(Style::mono(game, note, 15, Palette::DIM.with_alpha(0.8f)));
  l->set_anchors_preset(Preset::FULL_RECT);
  l->set_h_align(Label::HAlign::CENTER);
  l->set_v_align(Label::VAlign::CENTER);
}

void ChipsViewCell::draw(Canvas& canvas) {
  const Rect2 r{{}, get_size()};
  if (pic == Pic::NONE) {
    Style::box(Color{0, 0, 0, 0}, Palette::DIM.with_alpha(0.6f), 1.0f, 10.0f)->draw(canvas, r);
    return;
  }
  Style::box(_color.with_alpha(0.08f), _color.with_alpha(0.6f), 2.0f, 10.0f)->draw(canvas, r);
  // The centre is 10 + 32 = 42 from the left and halfway down whatever height the cell was given.
  const Vec2 c{PAD + PIC / 2.0f, get_size().y / 2.0f};
  if (pic == Pic::DISC) {
    canvas.draw_circle(c, DISC_R, _color.with_alpha(0.16f));
    canvas.draw_arc(c, DISC_R, 0.0f, 6.2831853f, 40, _color, 2.5f);
    if (!_pic_cat.empty()) Icon::paint(canvas, _pic_cat, _pic_id, _color, c, DISC_PIC);
    return;
  }
  // Half the body is 22, and the pins reach 6 further to 28 from the centre. That is also the
  // disc's radius, so both pictures are 56 across and fit the 64 reserved.
  const float h = SQUARE / 2.0f;
  // Three pins per side, at -12, 0 and 12 from the middle. Each pass draws one on the left, right,
  // top and bottom; taking off half of PIN_W centres the pin on its position.
  for (float along : {-PIN_STEP, 0.0f, PIN_STEP}) {
    canvas.draw_rect({c + Vec2{-h - PIN_LEN, along - PIN_W / 2}, {PIN_LEN, PIN_W}}, _color);
    canvas.draw_rect({c + Vec2{h, along - PIN_W / 2}, {PIN_LEN, PIN_W}}, _color);
    canvas.draw_rect({c + Vec2{along - PIN_W / 2, -h - PIN_LEN}, {PIN_W, PIN_LEN}}, _color);
    canvas.draw_rect({c + Vec2{along - PIN_W / 2, h}, {PIN_W, PIN_LEN}}, _color);
  }
  // Painted after the pins, so the outline covers their inner ends.
  const Rect2 sq{c - Vec2{h, h}, {SQUARE, SQUARE}};
  canvas.draw_rect(sq, _color.with_alpha(0.18f));
  canvas.draw_rect_outline(sq, _color, 2.5f);
  canvas.draw_rect({c - Vec2{CORE / 2, CORE / 2}, {CORE, CORE}}, _color);
}

}  // namespace zorvat
