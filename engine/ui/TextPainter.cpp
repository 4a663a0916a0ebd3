/*
 * Measures, wraps and draws text through the font it is handed, keeping no state between calls.
 * Wrapping is greedy: each paragraph grows a line word by word, measuring the whole candidate each
 * time, and closes it when the next word would overflow. Clipped drawing works glyph by glyph on
 * the shaped line.
 */
#include "engine/ui/TextPainter.hpp"

#include <algorithm>

#include "engine/render/Canvas.hpp"
#include "engine/text/Utf8.hpp"

namespace zorvat {

float TextPainter::line_height(CanvasFont* font, int size) { return font ? font->measure("Ag", size).y : 0.0f; }

float TextPainter::width(CanvasFont* font, std::string_view text, int size) {
  return font && !text.empty() ? font->measure(text, size).x : 0.0f;
}

std::vector<std::string> TextPainter::wrap(CanvasFont& font, std::string_view text, int size, float max_width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound is inclusive so that empty text gives one empty line and "a\n" gives "a" and an
  // empty line.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    std::string line;
    std::size_t i = 0;
    while (i <= para.size()) {
      std::size_t sp = para.find(' ', i);
      std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // An empty line takes the next word whatever its width; the loop below cuts it if needed.
      // Spaces at the start of a paragraph vanish here, since nothing is joined to an empty line.
      if (line.empty() || font.measure(candidate, size).x <= max_width) {
        line = std::move(candidate);
      } else {
        lines.push_back(line);
        line = std::string(word);
      }
      // A word wider than the line is cut where it overflows.
      while (font.measure(line, size).x > max_width) {
        // Both are byte offsets that advance by whole characters, so a cut never splits a UTF-8
        // sequence. With 10-pixel characters and a limit of 25, "abcde" gives "ab" and "cd", and
        // "e" stays open for the next word.
        std::size_t k = 0, fit = 0;
        while (k < line.size()) {
          std::size_t next = k;
          Utf8::next(line, next);
          if (font.measure(std::string_view(line).substr(0, next), size).x > max_width) break;
          fit = k = next;
        }
        if (fit == 0) {  // not even one character fits: give it its own line
          Utf8::next(line, fit);
        }
        // A lone character wider than the limit stays as the line; without this exit the loop
        // would keep adding lines forever.
        if (fit >= line.size()) break;
        lines.push_back(line.substr(0, fit));
        line = line.substr(fit);
      }
      if (sp == std::string_view::npos) break;
      i = sp + 1;
    }
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void TextPainter::draw_clipped(Canvas& canvas, CanvasFont& font, Vec2 position, std::string_view text, int size,
                               Color color, const Rect2& clip) {
  std::vector<CanvasFont::Glyph> glyphs;
  font.shape(text, size, glyphs);
  for (const auto& g : glyphs) {
    if (!g.texture) continue;
    Rect2 r{position + g.rect.position, g.rect.size};
    Rect2 cut = r.intersection(clip);
    if (cut.size.x <= 0.0f || cut.size.y <= 0.0f) continue;
    // The same share of the source as of the glyph's box.
    Vec2 k{r.size.x > 0 ? g.source.size.x / r.size.x : 0.0f, r.size.y > 0 ? g.source.size.y / r.size.y : 0.0f};
    // A glyph 10 wide with a source 20 wide has k.x = 2; losing 3 pixels on the left moves the
    // source by 6 and leaves it 14 wide.
    Rect2 src{g.source.position + (cut.position - r.position) * k, cut.size * k};
    canvas.draw_texture_rect_region(*g.texture, cut, src, color);
  }
}

}  // namespace zorvat
