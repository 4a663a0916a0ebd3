/*
 * Loads three faces from one folder, attaches the symbol font to each as a fallback, and wraps the
 * body face in a default theme.
 */
#include "core/GameFonts.hpp"

#include <cstdio>

#include "engine/text/Font.hpp"
#include "engine/ui/Theme.hpp"

namespace zorvat {

namespace {
std::shared_ptr<Font> load_face(const std::string& dir, std::string_view file, bool& ok) {
  std::string path = dir + "/" + std::string(file);
  std::shared_ptr<Font> f = Font::load(path);
  if (!f) {
    std::fprintf(stderr, "font missing: %s\n", path.c_str());
    ok = false;
    return nullptr;
  }
  std::string symbols = dir + "/" + std::string(GameFonts::SYMBOLS_FILE);
  // A missing symbol font clears ok, but the face is still returned, just without the fallback.
  if (!f->add_fallback(symbols)) {
    std::fprintf(stderr, "font missing: %s\n", symbols.c_str());
    ok = false;
  }
  return f;
}
}  // namespace

bool GameFonts::load(const std::string& fonts_dir) {
  // One shared flag: a failure in any face sticks, and the remaining faces are still loaded.
  bool ok = true;
  display = load_face(fonts_dir, DISPLAY_FILE, ok);
  body = load_face(fonts_dir, BODY_FILE, ok);
  mono = load_face(fonts_dir, MONO_FILE, ok);
  return ok;
}

std::shared_ptr<Theme> GameFonts::make_theme() const {
  auto theme = std::make_shared<Theme>();
  theme->font = body;
  theme->font_size = DEFAULT_SIZE;
  return theme;
}

}  // namespace zorvat
