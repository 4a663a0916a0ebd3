/*
 * Shows the mech by drawing one cell from each of a stack of 4 x 4 sheets in the same place, the
 * body at the bottom. enter_tree completes the look from the profile or the defaults, _build turns
 * it into _sheets, and draw picks the cell from facing. The timer in process and a drag both move
 * facing, and _dragging and _spin_t keep them from working against each other. Once inside the
 * tree, a new look has to go through preview, because changing the fields alone doesn't rebuild
 * the sheets.
 */
#include "ui/kit/MechShowcase.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <map>
#include <optional>

#include "actors/pilot/MechLook.hpp"
#include "data/gear/LoadoutRecord.hpp"
#include "data/cosmetics/Paint.hpp"
#include "data/profile/SaveData.hpp"
#include "engine/io/Image.hpp"
#include "engine/io/MaskRecolor.hpp"
#include "engine/render/Texture.hpp"
#include "data/cosmetics/Parts.hpp"
#include "engine/input/InputEventDrag.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventTouch.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

MechShowcase::MechShowcase() : Control("MechShowcase") { mouse_filter = MouseFilter::IGNORE; }

namespace {
// Painted sheets by picture, paint and visor, kept as pixels: thumbnails of one list share
// the work, and each turntable makes its own texture for the renderer of the moment.
std::shared_ptr<Texture> painted(const std::string& file, std::string_view paint, std::string_view visor, bool whole) {
  static std::map<std::string, std::shared_ptr<const Image>> seen;
  // The suffix keeps the whole-armour version of a sheet apart from the masked one with the same
  // paint and visor.
  const std::string key = file + "|" + std::string(paint) + "|" + std::string(visor) + (whole ? "|w" : "");
  auto it = seen.find(key);
  if (it == seen.end()) {
    std::shared_ptr<const Image> out;
    if (std::shared_ptr<const Image> sheet = MechLook::image(file)) {
      MechLook::Material look = MechLook::look_material(file + "_mask", paint, visor);
      std::shared_ptr<const Image> mask;
      if (whole)
        look.paint.whole_armour = true;
      else
        mask = MechLook::image(look.mask);
      // If the recolour gives nothing, out stays null and is stored all the same, so the attempt
      // isn't repeated and the unpainted picture is used below.
      if (std::optional<Image> done = MaskRecolor::apply(*sheet, mask.get(), look.paint))
        out = std::make_shared<const Image>(std::move(*done));
    }
    it = seen.emplace(key, out).first;
  }
  std::shared_ptr<Texture> tex;
  if (it->second) tex = Texture::from_pixels(it->second->data(), it->second->width(), it->second->height());
  if (!tex) tex = MechLook::tex(file);
  if (tex) tex->set_linear_filter(true);
  return tex;
}
}  // namespace

void MechShowcase::preview(std::string paint, const FittedParts& fitted) {
  paint_id = std::move(paint);
  parts = fitted;
  // Before the tree is entered the values are just kept, and enter_tree builds from them after
  // filling an empty paint or an empty set of parts. Inside the tree they are used as passed.
  if (is_inside_tree()) _build();
  queue_redraw();
}

void MechShowcase::_build() {
  _sheets.clear();
  const std::string visor = parts.visor.empty() ? "vi_cyan" : parts.visor;
  auto body = painted("mech_show", paint_id, visor, false);
  // _sheets is already cleared here, so without a body no layer is kept either and draw returns at
  // once.
  if (!body) return;
  _sheets.push_back(body);
  for (const std::string& entry : MechLook::layers_for(
           melee_id.empty() ? std::string(LoadoutRecord::default_of("melee")) : melee_id, parts,
           missile_id.empty() ? std::string(LoadoutRecord::default_of("missile")) : missile_id)) {
    // Shoulder plates are armour all over; a missing layer picture is left out.
    const bool whole = entry.rfind("p_sh", 0) == 0;
    const std::string file = "mech_show_" + entry;
    if (!MechLook::image(file) && !MechLook::tex(file)) continue;
    if (auto tex = whole ? painted(file, paint_id, visor, true) : MechLook::tex(file)) _sheets.push_back(tex);
  }
}

void MechShowcase::enter_tree() {
  Control::enter_tree();
  if (thumb) {
    clip_contents = true;
    spin = false;
    mouse_filter = MouseFilter::IGNORE;
  } else {
    // Takes the drag but lets the pointer on to what lies below.
    mouse_filter = MouseFilter::PASS;
  }
  // The parts count as one set: with just an antenna chosen, nothing is taken from the profile or
  // the defaults, the shoulders stay empty and _build uses vi_cyan for the visor.
  const bool no_parts = parts.shoulders.empty() && parts.antenna.empty() && parts.visor.empty();
  if (profile) {
    const Json* lo = profile->find("loadout");
    const Json loadout = lo ? *lo : Json::object();
    if (paint_id.empty()) paint_id = Paint::current(*profile);
    if (no_parts) parts = Parts::current(*profile);
    if (melee_id.empty()) melee_id = LoadoutRecord::item(loadout, "melee");
    if (missile_id.empty()) missile_id = LoadoutRecord::item(loadout, "missile");
  } else if (no_parts) {
    parts = Parts::defaults();
  }
  _build();
}

void MechShowcase::process(double dt) {
  if (!spin || _dragging || !is_visible_in_tree()) return;
  _spin_t += dt;
  if (_spin_t < SPIN_STEP) return;
  _spin_t = 0.0;
  facing = (facing + 1) % FRAMES;
  queue_redraw();
}

// In C++ % keeps the sign of its left side, so FRAMES is added before wrapping again: turned(2, 5)
// goes from -3 to 13.
int MechShowcase::turned(int f, int steps) { return ((f - steps) % FRAMES + FRAMES) % FRAMES; }

void MechShowcase::press(float x) {
  if (thumb) return;
  _dragging = true;
  _drag_x = x;
  _spin_t = -DRAG_HOLD;
}

void MechShowcase::release(float x) {
  if (thumb) return;
  _dragging = false;
  _drag_x = x;
  // The timer counts up from -1.5 to SPIN_STEP, so the next step of the spin comes 1.82 s after
  // the release.
  _spin_t = -DRAG_HOLD;
}

void MechShowcase::drag_to(float x) {
  if (thumb || !_dragging) return;
  const float dx = x - _drag_x;
  if (std::fabs(dx) < DRAG_STEP) return;
  const int steps = static_cast<int>(dx / DRAG_STEP);
  facing = turned(facing, steps);
  // Just the whole steps are used up: a drag of 60 px gives 2 steps and moves _drag_x by 52, and
  // the other 8 px count towards the next step.
  _drag_x += static_cast<float>(steps) * DRAG_STEP;
  queue_redraw();
}

void MechShowcase::on_gui_input(InputEvent& event) {
  if (auto* mb = dynamic_cast<InputEventMouseButton*>(&event); mb && mb->button == 1) {  // the left button
    mb->pressed ? press(mb->position.x) : release(mb->position.x);
  } else if (auto* t = dynamic_cast<InputEventTouch*>(&event)) {
    t->pressed ? press(t->position.x) : release(t->position.x);
  } else if (auto* mm = dynamic_cast<InputEventMouseMotion*>(&event)) {
    drag_to(mm->position.x);
  } else if (auto* d = dynamic_cast<InputEventDrag*>(&event)) {
    drag_to(d->position.x);
  }
}

void MechShowcase::draw(Canvas& canvas) {
  if (_sheets.empty()) return;
  const Vec2 size = get_size();
  const float cell = static_cast<float>(_sheets.front()->height()) / 4.0f;
  if (cell <= 0.0f || size.y <= 0.0f) return;
  const float k = size.y / cell * 1.3f * zoom;
  const float span = cell * k;
  // The point focus x span below the top of the frame lands on the middle of the control. At
  // height 200 and zoom 1 span is 260, so a focus of 0.3 moves the frame down by 52 px.
  const Vec2 at{size.x * 0.5f, size.y * 0.5f + (0.5f - focus) * span};
  if (!thumb) {
    // The floor ring, squashed to 28 % high, under the mech's feet.
    const Vec2 c{at.x, at.y + span * 0.4f};
    const float r = span * 0.22f;
    const Color blue{0.25f, 0.85f, 1.0f, 1.0f};
    auto oval = [&](float rad, Color col, float width) {
      std::vector<Vec2> pts;
      for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        pts.push_back({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad * 0.28f});
      }
      if (width > 0.0f)
        canvas.draw_polyline(pts, col, width, true);
      else
        canvas.draw_polygon(pts, col);
    };
    oval(1.1f * r, blue.with_alpha(0.07f), 0.0f);
    oval(r, blue.with_alpha(0.45f), 3.0f);
    oval(0.7f * r, Color{0.0f, 0.0f, 0.0f, 0.35f}, 0.0f);
  }
  const int f = ((facing % FRAMES) + FRAMES) % FRAMES;
  for (const auto& sheet : _sheets) {
    const float cw = static_cast<float>(sheet->width()) / 4.0f;
    const float ch = static_cast<float>(sheet->height()) / 4.0f;
    // Facing 6 is column 2 of row 1. The cell is measured per sheet, so a layer of another
    // resolution still fills the same square as the body.
    const Rect2 src{{cw * static_cast<float>(f % 4), ch * static_cast<float>(f / 4)}, {cw, ch}};
    canvas.draw_texture_rect_region(*sheet, {at - Vec2{span, span} * 0.5f, {span, span}}, src);
  }
}

}  // namespace zorvat
