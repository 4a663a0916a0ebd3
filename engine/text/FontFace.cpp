#include "engine/text/FontFace.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zorvat {

namespace {
std::map<std::string, std::weak_ptr<FontFace>>& faces() {
  static std::map<std::string, std::weak_ptr<FontFace>> m;
  return m;
}
constexpr int MAX_SIZE = 512;
}  // namespace

std::shared_ptr<FontFace> FontFace::open(const std::string& path) {
  auto& m = faces();
  auto it = m.find(path);
  if (it != m.end()) {
    if (auto live = it->second.lock()) return live;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::shared_ptr<FontFace> face(new FontFace(path));
  if (!face->at(16)) return nullptr;  // not a font FreeType can read
  m[path] = face;
  return face;
}

FontFace::~FontFace() {
  // TTF_Quit may already have run at exit; the fonts went with it then.
  if (!TTF_WasInit()) return;
  for (auto& [key, s] : _sizes)
    if (s->font) TTF_CloseFont(s->font);
}

FontFace::Sized* FontFace::at(int size, int outline) {
  size = std::clamp(size, 1, MAX_SIZE);
  outline = std::clamp(outline, 0, 64);
  auto key = std::make_pair(size, outline);
  auto it = _sizes.find(key);
  if (it != _sizes.end()) return it->second->font ? it->second.get() : nullptr;
  auto s = std::make_unique<Sized>();
  s->font = TTF_OpenFont(_path.c_str(), size);
  if (s->font) {
    s->outline = outline;
    if (outline > 0) TTF_SetFontOutline(s->font, outline);
    // Metrics of the plain face: an outline is drawn around the same line box.
    Sized* base = outline > 0 ? at(size, 0) : nullptr;
    TTF_Font* plain = base ? base->font : s->font;
    s->ascent = TTF_FontAscent(plain);
    s->descent = -TTF_FontDescent(plain);
    s->height = TTF_FontHeight(plain);
  }
  Sized* raw = s.get();
  _sizes[key] = std::move(s);
  return raw->font ? raw : nullptr;
}

bool FontFace::has_glyph(char32_t cp) {
  auto it = _provided.find(cp);
  if (it != _provided.end()) return it->second;
  Sized* s = at(16);
  bool yes = s && TTF_GlyphIsProvided32(s->font, static_cast<Uint32>(cp)) != 0;
  _provided[cp] = yes;
  return yes;
}

int FontFace::kerning(Sized& s, char32_t prev, char32_t cp) {
  return TTF_GetFontKerningSizeGlyphs32(s.font, static_cast<Uint32>(prev), static_cast<Uint32>(cp));
}

const FontFace::Glyph& FontFace::glyph(Sized& s, char32_t cp, bool picture) {
  if (s.atlas.reset_if_device_changed()) {
    for (auto& [c, g] : s.glyphs) g.picture_made = false;
  }
  auto [it, fresh] = s.glyphs.try_emplace(cp);
  Glyph& g = it->second;
  if (fresh) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // An outline leaves the advance as it is, so outlined and plain text line up.
    if (TTF_GlyphMetrics32(s.font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
      g.advance = advance;
  }
  if (picture && !g.picture_made) make_picture(s, cp, g);
  return g;
}

void FontFace::make_picture(Sized& s, char32_t cp, Glyph& g) {
  const int outline = s.outline;
  g.picture_made = true;
  g.has_picture = false;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(s.font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
  // White, so the canvas colours it by modulation.
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(s.font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
  if (!raw) return;
  SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!px) return;
  SDL_LockSurface(px);
  const auto* base = static_cast<const std::uint8_t*>(px->pixels);
  // Only the inked part goes on the atlas.
  int x0 = px->w, y0 = px->h, x1 = -1, y1 = -1;
  for (int y = 0; y < px->h; ++y) {
    const std::uint8_t* row = base + static_cast<std::size_t>(y) * static_cast<std::size_t>(px->pitch);
    for (int x = 0; x < px->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= x0 && y1 >= y0) {
    const std::uint8_t* first = base + static_cast<std::size_t>(y0) * static_cast<std::size_t>(px->pitch) +
                                static_cast<std::size_t>(x0) * 4;
    auto slot = s.atlas.add(first, x1 - x0 + 1, y1 - y0 + 1, px->pitch);
    if (slot.texture) {
      g.has_picture = true;
      g.texture = slot.texture;
      g.source = slot.source;
      // SDL_ttf starts the picture at the pen, or left of it by a negative bearing; an outline
      // grows it by its width on every side.
      g.offset = {static_cast<float>(std::min(minx, 0) - outline + x0), static_cast<float>(-outline + y0)};
    }
  }
  SDL_UnlockSurface(px);
  SDL_FreeSurface(px);
}

}  // namespace zorvat
