// Map previews: one picture per map with every marked cell coloured and a legend, so a layout
// can be read at a glance while it is being designed.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/maps/MapValidator.hpp"
#include "data/maps/Maps.hpp"
#include "tools/assetgen/Generators.hpp"

namespace zorvat::assetgen {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// Each cast keeps the low 8 bits: 0x5CFF8A gives r 0x5C, g 0xFF and b 0x8A.
constexpr Rgb rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
}

// An opaque image of three bytes per pixel, row by row from the top with no padding, which is the
// layout the PNG writer is given. rect and disc draw through plot, which clips, so shapes may hang
// over the edge.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> px;

  Picture(int pw, int ph, Rgb fill) : w(pw), h(ph), px(static_cast<std::size_t>(pw) * ph * 3) {
    for (int i = 0; i < pw * ph; ++i) set_index(i, fill, 1.0f);
  }
  // Mixes c over the pixel by weight a and drops the fraction: 18 towards 232 at 0.12 gives 43.
  // The index is not checked here, and a must stay within 0 to 1 to keep the result in a byte.
  void set_index(int i, Rgb c, float a) {
    auto* p = &px[static_cast<std::size_t>(i) * 3];
    p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
  }
  void plot(int x, int y, Rgb c, float a = 1.0f) {
    // Testing x on its own matters: with x == w the index could still be valid but would name the
    // first pixel of the next row.
    if (x >= 0 && y >= 0 && x < w && y < h) set_index(y * w + x, c, a);
  }
  void rect(int x, int y, int rw, int rh, Rgb c, float a = 1.0f) {
    for (int yy = y; yy < y + rh; ++yy)
      for (int xx = x; xx < x + rw; ++xx) plot(xx, yy, c, a);
  }
  // A disc (or a ring when inner > 0) with a soft edge.
  void disc(float cx, float cy, float r, Rgb c, float a = 1.0f, float inner = 0.0f) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // Coverage falls from 1 to 0 across one pixel around the rim: with r = 8 a distance of 7.5
        // gives 1, 8 gives 0.5 and 8.5 gives 0.
        float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        if (inner > 0) cover = std::min(cover, std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
        if (cover > 0) plot(x, y, c, a * cover);
      }
  }
};

// A 5 x 7 font: each glyph is seven rows of five pixels, '#' set.
struct Glyph {
  char ch;
  std::array<const char*, 7> rows;
};

const std::vector<Glyph>& font() {
  static const std::vector<Glyph> glyphs = {
      {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
      {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
      {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
      {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
      {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
      {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
      {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
      {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
      {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
      {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
      {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
      {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
      {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
      {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
      {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
      {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
      {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
      {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
      {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
      {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
      {'c', {"     ", "     ", " ### ", "#    ", "#    ", "#    ", " ### "}},
      {'k', {"#    ", "#    ", "#  # ", "# #  ", "##   ", "# #  ", "#  # "}},
      {'p', {"     ", "     ", "#### ", "#   #", "#### ", "#    ", "#    "}},
      {'x', {"     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"}},
      {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
      {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
      {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
      {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
      {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
      {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
      {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
      {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
      {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
      {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
      {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
      {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
      {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
      {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
      {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
      {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
      {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
      {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
  };
  return glyphs;
}

// Looks for an exact match first, so c, k, p and x keep their small forms. The capitals all have a
// glyph, so the second look-up succeeds and the recursion ends after one step. Null means the font
// lacks the character, a space for instance.
const Glyph* glyph_of(char ch) {
  for (const auto& g : font())
    if (g.ch == ch) return &g;
  // Lower case letters without a glyph of their own borrow the capital.
  if (ch >= 'a' && ch <= 'z') return glyph_of(static_cast<char>(ch - 'a' + 'A'));
  return nullptr;
}

constexpr int GLYPH_ADVANCE = 6;

// Draws one line from its top left corner, without wrapping. A character with no glyph still moves
// x on, which is how spaces work. At scale 2 a character takes 12 pixels, so 23 fit between the
// legend's left margin and the picture's edge; plot drops what runs over.
void text(Picture& pic, int x, int y, std::string_view s, Rgb c, int scale) {
  for (char ch : s) {
    if (const Glyph* g = glyph_of(ch))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[static_cast<std::size_t>(row)][col] == '#') pic.rect(x + col * scale, y + row * scale, scale, scale, c);
    x += GLYPH_ADVANCE * scale;
  }
}

struct Mark {
  char ch;
  std::uint32_t color;
  std::string_view name;
};

// The order here is the order of the legend. Case matters: c is a power cell and C a cache, and p
// and P differ likewise. The array length is part of the type, so a new entry needs a new count.
constexpr std::array<Mark, 17> MARKS = {{
    {'P', 0x3FE0FF, "DROP POINT"},  {'E', 0x5CFF8A, "EVAC ZONE"},    {'1', 0xFFB340, "RELAY 1"},
    {'2', 0xFFB340, "RELAY 2"},     {'3', 0xFFB340, "RELAY 3"},      {'N', 0xC77DFF, "HIVE"},
    {'c', 0x7FF0FF, "POWER CELL"},  {'V', 0xFF9A3D, "SURVIVOR"},     {'T', 0xFF4FD8, "QUEEN"},
    {'X', 0xFF3B3B, "TITAN"},       {'C', 0xFFE066, "CACHE"},        {'D', 0x7FB2FF, "DRONE PAIR"},
    {'S', 0xFF7A7A, "SENTRY"},      {'W', 0xFFF7C0, "SEARCHLIGHT"},  {'k', 0xB8FF4F, "SKITTER PACK"},
    {'p', 0xFF5FA2, "RANGED POST"}, {'B', 0xD03030, "HEAVY POST"},
}};

const Mark* mark_of(char ch) {
  for (const auto& m : MARKS)
    if (m.ch == ch) return &m;
  return nullptr;
}

constexpr int PANEL_W = 300;
constexpr Rgb BACK = rgb(0x12161B);
constexpr Rgb INK = rgb(0xE8EEF2);
constexpr Rgb DIM = rgb(0x8A96A0);

struct Terrain {
  Rgb wall, wall_edge, ground, road, road_line;
};

Terrain terrain_for(const MapDef& m) {
  if (m.ground == "metal") return {rgb(0x23272E), rgb(0x3A414B), rgb(0x596068), rgb(0x474C52), rgb(0x6E737A)};
  return {rgb(0x262B33), rgb(0x3E4652), rgb(0x6B7568), rgb(0x4A4E55), rgb(0x8C8A70)};
}

// Everything outside the map, including the missing end of a short row, counts as wall. Callers
// can therefore ask for the neighbours of edge cells without checks of their own.
char cell(const MapDef& m, int x, int y) {
  if (y < 0 || y >= m.lines() || x < 0) return '#';
  auto row = m.rows[static_cast<std::size_t>(y)];
  return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '#';
}

// Paints in layers, each over the one before: terrain, grid, evacuation zone, lesson cells, marks,
// then the legend to the right of the map. Another order would let the zone's tint or a lesson
// ring cover the mark letters.
Picture draw_map(const MapDef& m) {
  // Small maps get bigger cells so every preview reads at a similar size.
  const int CELL_PX = m.cols() <= 32 ? 24 : 16;
  const Terrain t = terrain_for(m);
  const int gw = m.cols() * CELL_PX, gh = m.lines() * CELL_PX;
  // The legend needs height of its own: a map of 10 lines at 24 pixels is 240 high, yet its
  // picture is 420, with BACK below the map.
  Picture pic(gw + PANEL_W, std::max(gh, 420), BACK);

  for (int y = 0; y < m.lines(); ++y)
    for (int x = 0; x < m.cols(); ++x) {
      char ch = cell(m, x, y);
      int px = x * CELL_PX, py = y * CELL_PX;
      if (ch == '#') {
        pic.rect(px, py, CELL_PX, CELL_PX, t.wall);
        // A lit rim where the wall faces open ground, so building outlines read.
        if (cell(m, x, y + 1) != '#') pic.rect(px, py + CELL_PX - 3, CELL_PX, 3, t.wall_edge);
        // The upper rim is one pixel against three below. Outside the map counts as wall, so the
        // map's outer border gets no rim.
        if (cell(m, x, y - 1) != '#') pic.rect(px, py, CELL_PX, 1, t.wall_edge);
        continue;
      }
      // A marked cell is painted as ground, even in the middle of a road, because its character
      // stands in place of the comma.
      pic.rect(px, py, CELL_PX, CELL_PX, ch == ',' ? t.road : t.ground);
      if (ch == ',') {
        // Lane marks along the road's run.
        bool along_x = cell(m, x - 1, y) == ',' || cell(m, x + 1, y) == ',';
        // Every second cell carries a dash, which makes the line broken. At a crossing the
        // sideways neighbour wins, and a road cell with no road to its left or right gets the
        // upright dash.
        if (along_x && x % 2 == 0) pic.rect(px + 4, py + CELL_PX / 2 - 1, 8, 2, t.road_line);
        if (!along_x && y % 2 == 0) pic.rect(px + CELL_PX / 2 - 1, py + 4, 2, 8, t.road_line);
      }
    }
  // A faint grid every ten cells, to read cell numbers off the picture.
  for (int x = 10; x < m.cols(); x += 10) pic.rect(x * CELL_PX, 0, 1, gh, INK, 0.12f);
  for (int y = 10; y < m.lines(); y += 10) pic.rect(0, y * CELL_PX, gw, 1, INK, 0.12f);

  // The evacuation zone's reach (150 px) around its cell.
  const float zone_r = 150.0f / Maps::CELL * CELL_PX;
  for (int y = 0; y < m.lines(); ++y)
    for (int x = 0; x < m.cols(); ++x) {
      // Each E cell draws its own disc and ring, so where several are close the faint fills add
      // up.
      if (cell(m, x, y) != 'E') continue;
      float cx = (x + 0.5f) * CELL_PX, cy = (y + 0.5f) * CELL_PX;
      pic.disc(cx, cy, zone_r, rgb(0x5CFF8A), 0.18f);
      pic.disc(cx, cy, zone_r, rgb(0x5CFF8A), 0.8f, zone_r - 1.5f);
    }
  // Cells the scripted lessons rely on.
  const auto lessons = MapValidator::rules_for(m.id, m.cols(), m.lines()).ground;
  // The rings lie inside the cell and come before the marks, so a mark on the same cell hides its
  // ring.
  for (const auto& c : lessons)
    pic.disc((c.x + 0.5f) * CELL_PX, (c.y + 0.5f) * CELL_PX, CELL_PX * 0.45f, rgb(0xFFB340), 1.0f, CELL_PX * 0.3f);
  for (int y = 0; y < m.lines(); ++y)
    for (int x = 0; x < m.cols(); ++x) {
      const Mark* mk = mark_of(cell(m, x, y));
      if (!mk) continue;
      float cx = (x + 0.5f) * CELL_PX, cy = (y + 0.5f) * CELL_PX;
      pic.disc(cx, cy, CELL_PX * 0.5f, rgb(0x0A0C10));
      pic.disc(cx, cy, CELL_PX * 0.5f - 1.5f, rgb(mk->color));
      // The view has length 1 because ch is a single character with no terminator; the offsets
      // roughly centre the 5 x 7 glyph.
      text(pic, static_cast<int>(cx) - 3, static_cast<int>(cy) - 4, std::string_view(&mk->ch, 1), rgb(0x0A0C10), 1);
    }

  // Legend.
  int lx = gw + 16, ly = 14;
  std::string title(m.name);
  // Capitals are forced because the font has small forms of c, k, p and x, which would stand out
  // in a title. toupper is undefined for most negative values, hence the cast to unsigned char.
  for (char& ch : title) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  text(pic, lx, ly, title, INK, 2);
  ly += 22;
  // Reused for several text rows; snprintf cuts what does not fit in 96 bytes. The map's texts are
  // passed with their length, so they need no terminating null.
  char line[96];
  std::snprintf(line, sizeof line, "%.*s - %.*s", static_cast<int>(m.id.size()), m.id.data(),
                static_cast<int>(m.type.size()), m.type.data());
  std::string sub(line);
  for (char& ch : sub) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  text(pic, lx, ly, sub, DIM, 2);
  ly += 20;
  std::snprintf(line, sizeof line, "%d x %d - %.*s - %.*s", m.cols(), m.lines(), static_cast<int>(m.time.size()),
                m.time.data(), static_cast<int>(m.ground.size()), m.ground.data());
  sub = line;
  for (char& ch : sub) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  text(pic, lx, ly, sub, DIM, 2);
  ly += 30;

  // ly is captured by reference: each call moves it down 22 pixels, so the order of the calls is
  // the order of the rows.
  auto swatch_row = [&](Rgb c, std::string_view label) {
    pic.rect(lx, ly, 16, 16, rgb(0x0A0C10));
    pic.rect(lx + 1, ly + 1, 14, 14, c);
    text(pic, lx + 26, ly + 1, label, INK, 2);
    ly += 22;
  };
  swatch_row(t.wall, "# WALL");
  swatch_row(t.ground, ". GROUND");
  swatch_row(t.road, ", ROAD");
  ly += 6;
  for (const Mark& mk : MARKS) {
    // Counts the mark over the whole map; one that does not occur gets no legend row.
    int n = 0;
    for (auto row : m.rows)
      for (char ch : row) n += ch == mk.ch;
    if (n == 0) continue;
    pic.disc(lx + 8.0f, ly + 8.0f, 8.0f, rgb(0x0A0C10));
    pic.disc(lx + 8.0f, ly + 8.0f, 6.5f, rgb(mk.color));
    text(pic, lx + 6, ly + 5, std::string_view(&mk.ch, 1), rgb(0x0A0C10), 1);
    std::snprintf(line, sizeof line, "%.*s x%d", static_cast<int>(mk.name.size()), mk.name.data(), n);
    text(pic, lx + 26, ly + 1, line, INK, 2);
    ly += 22;
  }
  if (!lessons.empty()) {
    pic.disc(lx + 8.0f, ly + 8.0f, 8.0f, rgb(0xFFB340), 1.0f, 5.0f);
    std::snprintf(line, sizeof line, "LESSON CELL x%d", static_cast<int>(lessons.size()));
    text(pic, lx + 26, ly + 1, line, INK, 2);
  }
  return pic;
}

}  // namespace

// A map that cannot be written does not stop the others, but makes the result false. Each file is
// named after the map's id, so ids must be distinct or a later picture replaces an earlier one.
bool write_map_previews(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "map previews: cannot make the folder %s\n", dir.c_str());
    return false;
  }
  bool ok = true;
  for (const MapDef& m : Maps::ALL) {
    Picture pic = draw_map(m);
    std::string path = (std::filesystem::path(dir) / (std::string(m.id) + ".png")).string();
    // The last argument is the byte length of a row, w * 3, as the rows have no padding. The
    // writer returns 0 on failure.
    if (!stbi_write_png(path.c_str(), pic.w, pic.h, 3, pic.px.data(), pic.w * 3)) {
      std::fprintf(stderr, "map previews: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace zorvat::assetgen
