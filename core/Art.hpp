#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/ArtPath.hpp"

namespace zorvat {

class Sprite;
class Texture;

// The art registry: names to image files, one texture cache for the whole program, facing
// indices and sprite sheets.
class Art {
 public:
  static constexpr int FACINGS = 16;
  static constexpr int PLACEHOLDER_SIZE = 64;

  static const std::array<ArtPath, 49> PATHS;
  // The file of a name, relative to the art folder; empty for an unknown name.
  static std::string_view path_of(std::string_view name);

  // The folder the files are read from ("assets/art" unless told otherwise). Drops the cache.
  static void set_root(std::string root);
  static const std::string& root();

  // The image of an art name, loaded on first request and shared while anyone holds it; the
  // most recently asked for stay loaded up to RECENT_BYTES, the rest go with their last holder
  // (a mission's pictures with the mission). A missing or unreadable image is reported once
  // and shows as a magenta and black checker instead.
  static std::shared_ptr<Texture> tex(std::string_view name);
  static constexpr std::size_t RECENT_BYTES = 8u << 20;
  // What the recent pictures take, in bytes.
  static std::size_t recent_bytes();
  static void clear_cache();

  // 0-15 along the angle in radians: 0 faces +x and the index grows clockwise on screen.
  static int facing(float angle);

  // A sprite over the art's image with `frames` columns and as many rows as square cells of
  // that width fit in its height, at a uniform scale, smoothly filtered.
  static std::unique_ptr<Sprite> sheet_sprite(std::string_view name, int frames, float scale = 1.0f);
  // The rows such a sheet has.
  static int sheet_rows(int width, int height, int frames);
};

}  // namespace zorvat
