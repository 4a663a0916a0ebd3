#pragma once
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Rect2.hpp"
#include "engine/text/GlyphAtlas.hpp"

namespace zorvat {

class Texture;

// One font file (.ttf or .woff2), opened once per size and outline width it is asked for,
// each with its own glyph atlas.
class FontFace {
 public:
  // What a glyph needs for layout and drawing; `offset` places the picture relative to the pen
  // on the line's top edge, in this face's own line box.
  struct Glyph {
    int advance = 0;
    bool has_picture = false;  // false for spaces, and until first drawn
    bool picture_made = false;
    Rect2 source;
    Vec2 offset;
    const Texture* texture = nullptr;
  };
  struct Sized {
    TTF_Font* font = nullptr;
    int outline = 0;
    int ascent = 0;
    int descent = 0;  // below the baseline, positive
    int height = 0;
    GlyphAtlas atlas;
    std::map<char32_t, Glyph> glyphs;
  };

  // Null when the file is missing or is no font. Faces are shared by path.
  static std::shared_ptr<FontFace> open(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return _path; }
  // Null when the face cannot be opened at that size.
  Sized* at(int size, int outline = 0);
  bool has_glyph(char32_t cp);
  // Metrics of a glyph, with its picture when `picture` is set (made on first use).
  const Glyph& glyph(Sized& s, char32_t cp, bool picture);
  int kerning(Sized& s, char32_t prev, char32_t cp);

 private:
  explicit FontFace(std::string path) : _path(std::move(path)) {}
  void make_picture(Sized& s, char32_t cp, Glyph& g);

  std::string _path;
  std::map<std::pair<int, int>, std::unique_ptr<Sized>> _sizes;  // by (size, outline)
  std::map<char32_t, bool> _provided;
};

}  // namespace zorvat
