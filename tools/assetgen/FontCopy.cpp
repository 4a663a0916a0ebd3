/*
 * Installs the interface fonts: one list pairs each packaged file with the name it gets in the
 * output, and a second step copies that list. copy_fonts joins the two and picks the fonts folder
 * under the output directory. File system errors arrive through an error_code, so they become
 * messages and a false result.
 */
#include "tools/assetgen/FontCopy.hpp"

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/Generators.hpp"

namespace zorvat::assetgen {

namespace fs = std::filesystem;

std::vector<FontCopy::Source> FontCopy::sources(const std::string& node_modules_dir) {
  std::string rajdhani = node_modules_dir + "/@fontsource/rajdhani/files/";
  std::string mono = node_modules_dir + "/@fontsource/share-tech-mono/files/";
  return {
      {rajdhani + "rajdhani-latin-700-normal.woff2", "rajdhani-latin-700-normal.woff2"},
      {rajdhani + "rajdhani-latin-600-normal.woff2", "rajdhani-latin-600-normal.woff2"},
      {mono + "share-tech-mono-latin-400-normal.woff2", "share-tech-mono-latin-400-normal.woff2"},
      // DejaVu Sans carries the interface symbols (stars, crosses, arrows) the faces lack.
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "symbols.ttf"},
  };
}

bool FontCopy::copy_all(const std::vector<Source>& list, const std::string& fonts_dir) {
  std::error_code ec;
  fs::create_directories(fonts_dir, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", fonts_dir.c_str());
    return false;
  }
  bool ok = true;
  for (const Source& s : list) {
    if (!fs::is_regular_file(s.from, ec)) {
      std::fprintf(stderr, "assetgen: font missing: %s\n", s.from.c_str());
      ok = false;
      continue;
    }
    fs::path dest = fs::path(fonts_dir) / s.to;
    // The data goes to a .part file in the same folder and is renamed once complete, so a copy
    // that fails midway leaves an earlier font in place.
    fs::path part = dest;
    part += ".part";
    fs::copy_file(s.from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, dest, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", s.from.c_str(), ec.message().c_str());
      // Runs after the message because it overwrites ec; removing a file that is not there is no
      // error.
      fs::remove(part, ec);
      ok = false;
    }
  }
  return ok;
}

bool copy_fonts(const std::string& out_dir, const std::string& node_modules_dir) {
  return FontCopy::copy_all(FontCopy::sources(node_modules_dir), out_dir + "/fonts");
}

}  // namespace zorvat::assetgen
