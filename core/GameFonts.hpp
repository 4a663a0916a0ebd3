#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace zorvat {

class Font;
class Theme;

// The game's three faces, each falling back to the symbol font for the marks the texts use
// (★ × · ‹ →), and the default face and size of every control.
class GameFonts {
 public:
  static constexpr std::string_view DISPLAY_FILE = "rajdhani-latin-700-normal.woff2";
  static constexpr std::string_view BODY_FILE = "rajdhani-latin-600-normal.woff2";
  static constexpr std::string_view MONO_FILE = "share-tech-mono-latin-400-normal.woff2";
  static constexpr std::string_view SYMBOLS_FILE = "symbols.ttf";
  static constexpr int DEFAULT_SIZE = 22;

  // Loads the faces from `fonts_dir`. False when a face or the symbol font is missing; each
  // missing file is reported on standard error and its field stays null.
  bool load(const std::string& fonts_dir);

  // The theme's default: every control without a face of its own.
  const std::shared_ptr<Font>& default_font() const { return body; }
  int default_font_size() const { return DEFAULT_SIZE; }
  // A theme with that default face and size.
  std::shared_ptr<Theme> make_theme() const;

  std::shared_ptr<Font> display;
  std::shared_ptr<Font> body;
  std::shared_ptr<Font> mono;
};

}  // namespace zorvat
