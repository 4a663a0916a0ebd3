/*
 * Builds one upgrade card as a button and paints its picture. The constructor stacks the labels
 * below an empty strip, and draw later puts the disc and icon into that strip, so the insets and
 * disc sizes have to agree. The static text functions work from an id and a level alone and need
 * no card. The chip's colour is looked up once and shared by the borders, the labels and the disc.
 */
#include "ui/mission/ChipPickCard.hpp"

#include <algorithm>
#include <cctype>

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/Kit.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/StyleBoxFlat.hpp"
#include "engine/ui/VBox.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/kit/Style.hpp"
#include "ui/kit/TextFormat.hpp"

namespace zorvat {

namespace {
// The filter is set node by node, so the whole subtree is walked; a label left out could catch the
// pointer in place of the button.
void let_through(Control& c) {
  c.mouse_filter = Control::MouseFilter::IGNORE;
  for (const auto& child : c.children())
    if (auto* ctl = dynamic_cast<Control*>(child.get())) let_through(*ctl);
}
}  // namespace

// _color is looked up from the member id, not from the parameter, which has been moved from by
// then. This relies on id being declared before _color.
ChipPickCard::ChipPickCard(Game& game, std::string chip, int level, bool narrow)
    : Button(""), id(std::move(chip)), have(level), _color(Color::hex(Kit::chip_color(id))) {
  set_name("ChipPickCard");
  set_custom_minimum_size({narrow ? NARROW_W : W, H});
  const Color dark = Palette::BG.with_alpha(0.96f);
  set_style(State::NORMAL, Style::box(dark, Palette::DIM.with_alpha(0.7f), 2.0f, 18.0f));
  set_style(State::HOVER, Style::box(dark, _color, 3.0f, 18.0f));
  set_style(State::FOCUS, Style::box(Color{0, 0, 0, 0}, _color, 3.0f, 18.0f));
  set_style(State::PRESSED, Style::box(dark, _color, 4.0f, 18.0f));

  auto* margin = make_child<Margin>(INSET_SIDE, INSET_TOP, INSET_SIDE, INSET_BOTTOM);
  margin->set_anchors_preset(Preset::FULL_RECT);
  auto* column = margin->make_child<VBox>();
  column->set_separation(ROW_GAP);
  // Holds the space for the picture, which is no child node but painted by draw.
  auto* pic = column->make_child<Control>();
  pic->set_custom_minimum_size({0.0f, PIC_H});
  auto add = [&](std::unique_ptr<Label> l) {
    l->set_h_align(Label::HAlign::CENTER);
    return column->add_child(std::move(l));
  };
  add(Style::label(game, category(id), 18, _color, true));
  // Names the level this pick would reach: a chip not yet held shows its title for level 1.
  add(Style::label(game, Kit::chip_title(id, have + 1), 32, Palette::INK, true));
  auto* body = add(Style::label(game, text(id, have), 22, BODY_GREY));
  body->set_autowrap(true);
  if (have > 0) add(Style::mono(game, level_line(have), 16, _color));
  // Must follow the last label, as it reaches only the children present now.
  let_through(*margin);
  _content = margin;
}

// Only the height follows the contents; the width stays what Button reports. _content is null
// until the end of the constructor, and the base size stands until then.
Vec2 ChipPickCard::get_minimum_size() const {
  Vec2 own = Button::get_minimum_size();
  if (const Control* c = _content.get()) own.y = std::max(own.y, c->get_minimum_size().y);
  return own;
}

std::string ChipPickCard::category(std::string_view chip) {
  const RunUpgradeDef* def = Kit::find_chip(chip);
  if (!def) return "";
  if (def->touches == "special") return "GRENADE";
  std::string out(def->touches);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// For a held chip the note replaces the promise, so the id is not even looked up.
std::string ChipPickCard::text(std::string_view chip, int level) {
  if (level > 0) return "You have this one. Take it again to make it stronger.";
  const RunUpgradeDef* def = Kit::find_chip(chip);
  return def ? std::string(def->line) : "";
}

std::string ChipPickCard::level_line(int level) {
  return level > 0 ? text::fmt("LEVEL %d → %d", level, level + 1) : "";
}

void ChipPickCard::draw(Canvas& canvas) {
  Button::draw(canvas);
  // The centre lies 30 + 50 = 80 down, so a disc of radius 46 spans 34 to 126, inside the strip
  // from 30 to 140.
  const Vec2 centre{get_size().x / 2.0f, INSET_TOP + DISC_Y};
  canvas.draw_circle(centre, DISC_R, _color.with_alpha(0.12f));
  canvas.draw_arc(centre, DISC_R - 2.0f, 0.0f, 6.2831853f, 48, _color, 4.0f);
  // A chip without a picture category keeps the bare disc.
  const Kit::ChipPic pic = Kit::chip_pic(id);
  if (!pic.cat.empty()) Icon::paint(canvas, pic.cat, pic.id, _color, centre, PIC_SCALE);
}

}  // namespace zorvat
