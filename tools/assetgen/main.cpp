/*
 * Reads the command line and runs one job: map previews take precedence over the contact sheet,
 * and with neither the full asset set is generated. The exit code is 0 on success, 1 when a job
 * fails and 2 for bad usage.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/Generators.hpp"

using namespace zorvat::assetgen;

namespace {
void usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DIR [--fonts NODE_MODULES]   write every asset\n"
               "       assetgen --preview OUT.png [--out DIR]       contact sheet of the art in DIR\n"
               "       assetgen --map-previews DIR                  one picture per map\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::string out = "assets", fonts = ".deps/node_modules", preview, map_dir;
  for (int i = 1; i < argc; ++i) {
    // A flag matches only when a value follows it, so a trailing "--out" ends in the usage text.
    auto arg = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
    if (arg("--out")) out = argv[++i];
    else if (arg("--fonts")) fonts = argv[++i];
    else if (arg("--preview")) preview = argv[++i];
    else if (arg("--map-previews")) map_dir = argv[++i];
    else { usage(); return 2; }
  }
  if (!map_dir.empty()) return write_map_previews(map_dir) ? 0 : 1;
  if (!preview.empty()) return write_contact_sheet(out, preview) ? 0 : 1;
  bool ok = generate_art(out);
  // The call stands before && so that later steps still run after an earlier failure.
  ok = generate_sounds(out) && ok;
  ok = generate_music(out) && ok;
  ok = copy_fonts(out, fonts) && ok;
  return ok ? 0 : 1;
}
