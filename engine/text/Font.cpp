/*
 * Turns UTF-8 text into placed glyphs, widths and wrapped lines. Measuring and shaping share one
 * pass, layout, which picks a face per character, adds kerning and advances to a pen, and emits
 * glyphs only when given a list. Wrapping is built on measuring, and the draw calls turn a
 * baseline into a top edge before handing the font to the canvas. Outlined variants hold the same
 * chain of faces as the font that made them.
 */
#include "engine/text/Font.hpp"

#include <algorithm>

#include "engine/render/Canvas.hpp"
#include "engine/text/Utf8.hpp"

namespace zorvat {

std::shared_ptr<Font> Font::load(const std::string& path) {
  auto face = FontFace::open(path);
  if (!face) return nullptr;
  auto chain = std::make_shared<Chain>();
  chain->push_back(std::move(face));
  return std::shared_ptr<Font>(new Font(std::move(chain), 0));
}

// The chain is searched in the order faces were added, and outlined variants already handed out
// see the new face too.
bool Font::add_fallback(const std::string& path) {
  auto face = FontFace::open(path);
  if (!face) return false;
  _faces->push_back(std::move(face));
  return true;
}

std::shared_ptr<Font> Font::outlined(int px) {
  // Clamped before the lookup, so 80 and 64 share one entry.
  px = std::clamp(px, 0, 64);
  auto it = _outlined.find(px);
  if (it != _outlined.end()) return it->second;
  std::shared_ptr<Font> f(new Font(_faces, px));
  _outlined[px] = f;
  return f;
}

FontFace& Font::face_for(char32_t cp) {
  for (auto& f : *_faces)
    if (f->has_glyph(cp)) return *f;
  // load puts one face in the chain and nothing removes any, so front() exists.
  return *_faces->front();
}

float Font::layout(std::string_view text, int size, std::vector<Glyph>* out) {
  FontFace::Sized* primary = _faces->front()->at(size, 0);
  if (!primary) return 0.0f;
  int pen = 0;
  char32_t prev = 0;
  const FontFace* prev_face = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = Utf8::next(text, i);
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters take no room
    FontFace& face = face_for(cp);
    FontFace::Sized* sized = face.at(size, _outline);
    FontFace::Sized* plain = face.at(size, 0);
    if (!sized || !plain) continue;
    // Kerning needs both characters in one face; the first character has no previous face and gets
    // none.
    if (prev_face == &face) pen += face.kerning(*plain, prev, cp);
    // Measuring asks for no picture, so it costs no rendering or atlas space.
    const FontFace::Glyph& g = face.glyph(*sized, cp, out != nullptr);
    if (out && g.has_picture) {
      // Faces are lined up by ascent: every baseline falls on the primary face's.
      float y = g.offset.y + static_cast<float>(primary->ascent - plain->ascent);
      // With a primary ascent of 20 and a fallback's of 15, y moves down by 5.
      out->push_back({g.texture, g.source, Rect2{Vec2{static_cast<float>(pen) + g.offset.x, y}, g.source.size}});
    }
    pen += g.advance;
    prev = cp;
    prev_face = &face;
  }
  return static_cast<float>(pen);
}

Vec2 Font::measure(std::string_view text, int size) {
  return {layout(text, size, nullptr), static_cast<float>(line_height(size))};
}

void Font::shape(std::string_view text, int size, std::vector<Glyph>& out) { layout(text, size, &out); }

int Font::line_height(int size) {
  FontFace::Sized* s = _faces->front()->at(size, 0);
  return s ? s->height : 0;
}

int Font::ascent(int size) {
  FontFace::Sized* s = _faces->front()->at(size, 0);
  return s ? s->ascent : 0;
}

int Font::descent(int size) {
  FontFace::Sized* s = _faces->front()->at(size, 0);
  return s ? s->descent : 0;
}

// Greedy fill: a run of spaces shrinks to one between words and vanishes at either end of a line.
// Empty text gives one empty line, and a trailing '\n' adds an empty line at the end.
std::vector<std::string> Font::wrap(std::string_view text, int size, float width) {
  std::vector<std::string> lines;
  auto fits = [&](std::string_view s) { return measure(s, size).x <= width; };
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    std::string line;
    std::size_t p = 0;
    while (p < para.size()) {
      while (p < para.size() && para[p] == ' ') ++p;
      if (p >= para.size()) break;
      std::size_t e = para.find(' ', p);
      std::string_view word = para.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
      p = e == std::string_view::npos ? para.size() : e;
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (fits(candidate)) {
        line = std::move(candidate);
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      // A word wider than the line is cut between characters, at least one per line.
      std::string rest(word);
      // If three letters fit, "abcdefgh" gives the lines "abc" and "def", and "gh" stays open for
      // the next word.
      while (!fits(rest)) {
        std::size_t cut = 0, i = 0;
        while (i < rest.size()) {
          std::size_t k = i;
          Utf8::next(rest, k);
          if (cut > 0 && !fits(std::string_view(rest).substr(0, k))) break;
          cut = i = k;
        }
        // A single character too wide for the line stays in rest; pushing it here would leave an
        // empty line after it.
        if (cut >= rest.size()) break;
        lines.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
      }
      line = std::move(rest);
    }
    lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

Vec2 Font::draw(Canvas& canvas, Vec2 baseline, std::string_view text, int size, Color color) {
  return canvas.draw_string(*this, baseline - Vec2{0.0f, static_cast<float>(ascent(size))}, text, size, color);
}

Vec2 Font::draw_outlined(Canvas& canvas, Vec2 baseline, std::string_view text, int size, Color color,
                         Color outline_color, int outline_px) {
  Vec2 top = baseline - Vec2{0.0f, static_cast<float>(ascent(size))};
  // Outline first, so the plain text covers its inside.
  if (outline_px > 0) canvas.draw_string(*outlined(outline_px), top, text, size, outline_color);
  return canvas.draw_string(*this, top, text, size, color);
}

}  // namespace zorvat
