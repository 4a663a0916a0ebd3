#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/render/CanvasFont.hpp"
#include "engine/text/FontFace.hpp"

namespace zorvat {

class Canvas;

// A face with its fallbacks, at any size. Each character is drawn by the first face of the
// chain that has it (the primary face's empty box when none does); the fallbacks are lined up
// on the primary face's baseline. Layout is in whole pixels; text is UTF-8.
class Font : public CanvasFont {
 public:
  // Null when the file is missing or is no font.
  static std::shared_ptr<Font> load(const std::string& path);

  // False (and nothing added) when the file is missing or is no font.
  bool add_fallback(const std::string& path);
  int face_count() const { return static_cast<int>(_faces->size()); }

  // The same faces drawn with an outline `px` wide around each glyph, kept for reuse. Its
  // glyphs are placed so that drawn at the same spot, the plain text sits inside the outline.
  std::shared_ptr<Font> outlined(int px);
  int outline() const { return _outline; }

  Vec2 measure(std::string_view text, int size) override;
  void shape(std::string_view text, int size, std::vector<Glyph>& out) override;

  int line_height(int size);
  int ascent(int size);
  int descent(int size);

  // The text broken into lines no wider than `width`: at spaces where it can, inside a word
  // that is wider than the whole line, and always at '\n'.
  std::vector<std::string> wrap(std::string_view text, int size, float width);

  // One line with its baseline's left end at `baseline`; returns its size.
  Vec2 draw(Canvas& canvas, Vec2 baseline, std::string_view text, int size, Color color = {});
  // The same with an outline of `outline_px` around it in another colour.
  Vec2 draw_outlined(Canvas& canvas, Vec2 baseline, std::string_view text, int size, Color color,
                     Color outline_color, int outline_px);

 private:
  using Chain = std::vector<std::shared_ptr<FontFace>>;
  Font(std::shared_ptr<Chain> faces, int outline) : _faces(std::move(faces)), _outline(outline) {}
  FontFace& face_for(char32_t cp);
  // Lays out one line; glyph pictures are made and appended only when `out` is given.
  float layout(std::string_view text, int size, std::vector<Glyph>* out);

  std::shared_ptr<Chain> _faces;  // shared with the outlined variants
  int _outline = 0;
  std::map<int, std::shared_ptr<Font>> _outlined;
};

}  // namespace zorvat
