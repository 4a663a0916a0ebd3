#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/PngWriter.hpp"

namespace zorvat::test {

// RGBA pixels of a PNG, empty when it cannot be read.
inline std::vector<std::uint8_t> load_rgba(const std::string& path, int& w, int& h) {
  w = h = 0;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return {};
  w = rgba->w;
  h = rgba->h;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

struct GoldenResult {
  bool updated = false;  // ZORVAT_UPDATE_GOLDENS=1 rewrote the golden
  bool found = false;    // a golden of the same size exists
  int off = 0;           // pixels with a channel further than the tolerance from the golden
};

// Compares a frame with the golden at `rel_path` under the repository. With
// ZORVAT_UPDATE_GOLDENS=1 the frame becomes the golden instead. When more than `max_off`
// pixels differ, the frame is written beside the test's temporary files to look at.
inline GoldenResult compare_golden(const std::vector<std::uint8_t>& px, int w, int h, const std::string& rel_path,
                                   int tolerance, int max_off) {
  GoldenResult r;
  const std::string golden = std::string(ZORVAT_SOURCE_DIR) + "/" + rel_path;
  const char* update = std::getenv("ZORVAT_UPDATE_GOLDENS");
  if (update && std::strcmp(update, "1") == 0) {
    r.updated = PngWriter::write(golden, px.data(), w, h);
    return r;
  }
  int gw = 0, gh = 0;
  auto want = load_rgba(golden, gw, gh);
  r.found = gw == w && gh == h && px.size() == want.size();
  if (!r.found) return r;
  for (std::size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(px[i + c] - want[i + c]) > tolerance) {
        ++r.off;
        break;
      }
  if (r.off > max_off) {
    std::string name = rel_path.substr(rel_path.find_last_of('/') + 1);
    PngWriter::write(::testing::TempDir() + "actual_" + name, px.data(), w, h);
  }
  return r;
}

}  // namespace zorvat::test
