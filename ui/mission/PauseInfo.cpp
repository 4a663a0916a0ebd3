/*
 * Paints the pause menu's text panel from top to bottom, asking the `PauseMenu` behind `menu` for
 * each line as it draws. It keeps no copy of the mission's state, so a change shows at the next
 * redraw. A running `y` carries the layout, and whatever moves it shifts everything below. Without
 * a menu or a game, nothing is drawn.
 */
#include "ui/mission/PauseInfo.hpp"

#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "ui/kit/StarRow.hpp"
#include "ui/kit/Style.hpp"
#include "ui/mission/PauseMenu.hpp"

namespace zorvat {

PauseInfo::PauseInfo() : Control("PauseInfo") {
  // The menu pauses the tree in solo play; without this mode `process` would stop there and
  // request no more redraws.
  set_process_mode(ProcessMode::ALWAYS);
  mouse_filter = MouseFilter::IGNORE;
}

void PauseInfo::process(double) {
  if (is_visible_in_tree()) queue_redraw();
}

void PauseInfo::draw(Canvas& canvas) {
  PauseMenu* m = menu.get();
  Game* game = m ? m->game() : nullptr;
  if (!game) return;
  const Vec2 size = get_size();
  Style::box(Style::PANEL_BG, Style::PANEL_BORDER, 2.0f, 12.0f)->draw(canvas, {{}, size});
  Font* mono = game->font_mono.get();
  const float right_w = size.x - 2 * PAD;
  using A = Style::Align;

  float y = 44.0f;
  Style::text(*game, canvas, {PAD, y}, m->title_line(), 28, Palette::INK);
  Style::text(*game, canvas, {PAD, y}, m->level_line(), 18, Palette::AMBER, A::RIGHT, right_w, mono);
  y += 30.0f;
  Style::text(*game, canvas, {PAD, y}, m->objective[0], 20, Palette::CYAN, A::LEFT, right_w);
  // An empty detail takes no space; a present one pushes the stars and controls down by
  // `DETAIL_STEP`.
  if (!m->objective[1].empty()) {
    y += DETAIL_STEP;
    Style::text(*game, canvas, {PAD, y}, m->objective[1], 16, Palette::DIM, A::LEFT, right_w);
  }
  y += 44.0f;
  Style::text(*game, canvas, {PAD, y}, "STARS THIS RUN", 16, Palette::DIM, A::LEFT, std::nullopt, mono);
  y += 12.0f;
  const auto rows = m->star_progress();
  const auto best = m->best_stars();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Star centres are 38 apart: 22, 60 and 98 below `y`.
    const float cy = y + 22.0f + 38.0f * static_cast<float>(i);
    const auto pts = StarRow::star_points({40.0f, cy}, STAR_R);
    if (rows[i].met)
      canvas.draw_polygon(pts, Palette::AMBER);
    else
      canvas.draw_polyline(pts, Palette::AMBER.with_alpha(0.6f), 2.0f, true);
    Style::text(*game, canvas, {66.0f, cy + 7.0f}, rows[i].text, 19, rows[i].met ? Palette::INK : Palette::DIM);
    // `best` is indexed like `rows`, so both must list the stars in the same order.
    if (best[i]) Style::text(*game, canvas, {PAD, cy + 6.0f}, "GOT IT", 14, Palette::GREEN, A::RIGHT, right_w, mono);
  }
  // Steps past the three star rows; a fourth would run into the line drawn here.
  y += 150.0f;
  canvas.draw_line({PAD, y - 16.0f}, {size.x - PAD, y - 16.0f}, Style::PANEL_BORDER, 1.0f);
  Style::text(*game, canvas, {PAD, y}, "CONTROLS", 16, Palette::DIM, A::LEFT, std::nullopt, mono);
  const auto help = m->controls();
  for (std::size_t i = 0; i < help.size(); ++i) {
    const float by = y + 30.0f + 26.0f * static_cast<float>(i);
    Style::text(*game, canvas, {PAD, by}, help[i].key, 17, Palette::CYAN, A::LEFT, std::nullopt, mono);
    Style::text(*game, canvas, {170.0f, by}, help[i].meaning, 17, Palette::INK);
  }
}

}  // namespace zorvat
