/*
 * Picks the asset folder by testing a fixed list of candidates, built from the program's
 * directory, until one holds every required part.
 */
#include "core/AssetRoot.hpp"

#include <SDL.h>

#include <filesystem>

#include "engine/io/FileSystem.hpp"

namespace zorvat {

bool AssetRoot::complete(const std::string& folder) {
  for (const char* part : {"art", "sfx", "music", "fonts"})
    if (!FileSystem::exists(FileSystem::join(folder, part))) return false;
  return true;
}

std::vector<std::string> AssetRoot::candidates(const std::string& program_dir) {
  std::vector<std::string> out;
  // An empty directory, as when SDL gives no base path, leaves out both program-relative folders.
  if (!program_dir.empty()) {
    std::filesystem::path dir(program_dir);
    out.push_back((dir / "assets").lexically_normal().string());
    // /game/build/../assets becomes /game/assets without touching the disk.
    out.push_back((dir / ".." / "assets").lexically_normal().string());
  }
  const std::string installed = ZORVAT_DATA_DIR;
  if (!installed.empty()) out.push_back(FileSystem::join(installed, "assets"));
  out.push_back("assets");
  return out;
}

std::string AssetRoot::find(const std::string& program_dir) {
  for (const std::string& folder : candidates(program_dir))
    if (complete(folder)) return folder;
  return "assets";
}

std::string AssetRoot::find() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    // SDL hands over ownership of this string.
    SDL_free(base);
  }
  return find(dir);
}

}  // namespace zorvat
