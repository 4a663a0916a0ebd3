/*
 * Turns a map's text rows into a small centred picture with one square per character. cell_size
 * picks the largest square that fits, grid_origin centres the grid with it, and draw uses both,
 * looking the map up by map_id each time it paints. Ground is laid first, then markers, then the
 * lock cover when dim is set.
 */
#include "ui/hub/MapThumb.hpp"

#include <algorithm>
#include <cmath>

#include "core/Palette.hpp"
#include "data/maps/Maps.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/CanvasFont.hpp"

namespace zorvat {

namespace {
const Color BACKING = Color::hex("#0A1117");
const Color WALL = Color::hex("#3A4E5C");
const Color ROUGH = Color::hex("#24343F");
const Color FLOOR = Color::hex("#1B2730");
const Color OUTLINE = Color::hex("#2A3D49");
const Color LOCK_COVER{0.02f, 0.03f, 0.05f, 0.7f};
constexpr int LOCKED_SIZE = 16;

// These characters share one AMBER dot, so the thumbnail does not tell them apart.
bool is_objective(char c) {
  return c == '1' || c == '2' || c == '3' || c == 'N' || c == 'c' || c == 'V' || c == 'T';
}
}  // namespace

MapThumb::MapThumb() : Control("MapThumb") { mouse_filter = MouseFilter::IGNORE; }

void MapThumb::set_map(std::string id, bool locked) {
  map_id = std::move(id);
  dim = locked;
  queue_redraw();
}

float MapThumb::cell_size() const {
  const MapDef& m = Maps::get_map(map_id);
  // An empty map would divide by zero; the 0 returned makes draw stop before it paints anything.
  if (m.cols() == 0 || m.lines() == 0) return 0.0f;
  Vec2 s = get_size();
  // A 300 by 200 control with a map of 40 columns and 20 lines gives min(7.5, 10) = 7.5; the grid
  // is then 300 by 150 and grid_origin returns (0, 25).
  return std::min(s.x / static_cast<float>(m.cols()), s.y / static_cast<float>(m.lines()));
}

Vec2 MapThumb::grid_origin() const {
  const MapDef& m = Maps::get_map(map_id);
  float k = cell_size();
  Vec2 grid{k * static_cast<float>(m.cols()), k * static_cast<float>(m.lines())};
  return (get_size() - grid) * 0.5f;
}

void MapThumb::draw(Canvas& canvas) {
  const MapDef& m = Maps::get_map(map_id);
  const float k = cell_size();
  if (k <= 0.0f) return;
  const Vec2 o = grid_origin();
  const Rect2 backing{o - Vec2{4, 4}, Vec2{k * m.cols() + 8.0f, k * m.lines() + 8.0f}};
  canvas.draw_rect(backing, BACKING);
  for (int y = 0; y < m.lines(); ++y) {
    std::string_view row = m.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      char c = row[static_cast<std::size_t>(x)];
      Color fill = c == '#' ? WALL : (c == ',' ? ROUGH : FLOOR);
      // The extra half pixel overlaps the neighbouring squares, so fractional cell sizes leave no
      // gaps between them.
      canvas.draw_rect({o + Vec2{x * k, y * k}, {k + 0.5f, k + 0.5f}}, fill);
    }
  }
  // Markers need their own pass: with a radius of up to 0.9 cells they reach past their square,
  // and ground painted later would cut into them.
  for (int y = 0; y < m.lines(); ++y) {
    std::string_view row = m.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      char c = row[static_cast<std::size_t>(x)];
      Vec2 centre = o + Vec2{(x + 0.5f) * k, (y + 0.5f) * k};
      if (c == 'P') {
        canvas.draw_circle(centre, 0.9f * k, Palette::CYAN);
      } else if (c == 'E') {
        canvas.draw_circle(centre, 0.9f * k, Palette::GREEN);
      } else if (is_objective(c)) {
        canvas.draw_circle(centre, 0.8f * k, Palette::AMBER);
      } else if (c == 'W') {
        Vec2 tri[3] = {centre + Vec2{0, -k}, centre + Vec2{0.9f * k, 0.7f * k}, centre + Vec2{-0.9f * k, 0.7f * k}};
        canvas.draw_polygon(tri, Palette::RED);
      }
    }
  }
  canvas.draw_rect_outline(backing, OUTLINE, 2.0f);
  if (!dim) return;
  // The cover spans the whole control, not just the grid, and the word comes after it so that it
  // is not darkened.
  canvas.draw_rect({{}, get_size()}, LOCK_COVER);
  CanvasFont* f = font ? font.get() : get_theme().font.get();
  if (!f) return;
  float w = f->measure("LOCKED", LOCKED_SIZE).x;
  canvas.draw_string(*f, {std::floor((get_size().x - w) * 0.5f), get_size().y * 0.5f + 10.0f - LOCKED_SIZE * 0.75f}, "LOCKED",
                     LOCKED_SIZE, Palette::DIM);
}

}  // namespace zorvat
