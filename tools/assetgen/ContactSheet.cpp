// The contact sheet: every picture of the catalogue on one page, each sheet with a grid over
// its frames, so the whole art set can be checked at a glance.
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <thread>

#include "tools/assetgen/ArtCatalog.hpp"
#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/Palette.hpp"

namespace zorvat::assetgen {

// A failure in one tile does not stop the rest: an unreadable picture leaves a red tile, a wrong
// size a red bar. The result is true only if all pictures were read with the size the catalogue
// gives and the page itself was written.
bool write_contact_sheet(const std::string& assets_dir, const std::string& png_path) {
  const std::vector<ArtEntry>& all = ArtCatalog::all();
  const int TILE = 320, PAD = 12, COLS = 10;
  // Rounds up so a part-filled last row still gets its space: 41 pictures give (41 + 9) / 10 = 5
  // rows.
  int rows = static_cast<int>((all.size() + COLS - 1) / COLS);
  Canvas page(COLS * (TILE + PAD) + PAD, rows * (TILE + PAD) + PAD);
  page.clear(Color::hex("#1A222A"));
  // Decoding the big sheets is the slow part: each picture is read and shrunk on its own thread.
  struct Thumb {
    Canvas img;
    int w = 0, h = 0;
    bool read = false;
  };
  // Sized in full before a thread starts: each worker then fills only the elements whose index it
  // drew, so no lock is needed and nothing moves the storage.
  std::vector<Thumb> thumbs(all.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < all.size(); i = next++) {
      std::string path = assets_dir + "/art/" + all[i].path;
      int w = 0, h = 0, n = 0;
      unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
      if (!data) continue;
      Canvas full = Canvas::from_rgba8(w, h, data, 4);
      stbi_image_free(data);
      // The smaller ratio keeps the whole picture inside the tile: 640 x 160 gives k = 0.5 and a
      // 320 x 80 thumbnail. Pictures smaller than a tile are enlarged.
      float k = std::min(static_cast<float>(TILE) / w, static_cast<float>(TILE) / h);
      Canvas small(std::max(1, static_cast<int>(w * k)), std::max(1, static_cast<int>(h * k)));
      small.draw_image_scaled(full, 0, 0, static_cast<float>(small.width()), static_cast<float>(small.height()));
      thumbs[i] = {std::move(small), w, h, true};
    }
  };
  // hardware_concurrency may return 0, hence the floor of 1. The calling thread works too, so the
  // pool holds nt - 1 threads.
  unsigned nt = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < nt; ++t) pool.emplace_back(worker);
  worker();
  // The thumbs may only be read once all workers have ended.
  for (std::thread& t : pool) t.join();

  bool ok = true;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ArtEntry& e = all[i];
    float x0 = static_cast<float>(PAD + static_cast<int>(i % COLS) * (TILE + PAD));
    float y0 = static_cast<float>(PAD + static_cast<int>(i / COLS) * (TILE + PAD));
    // A checker behind, so transparent pixels read as such.
    for (int cy = 0; cy < TILE; cy += 16)
      for (int cx = 0; cx < TILE; cx += 16)
        page.rect(x0 + cx, y0 + cy, 16, 16, ((cx + cy) / 16) % 2 ? Color::hex("#2A343D") : Color::hex("#222B33"));
    const Thumb& t = thumbs[i];
    if (!t.read) {
      std::fprintf(stderr, "assetgen: cannot read %s/art/%s\n", assets_dir.c_str(), e.path.c_str());
      page.rect(x0, y0, TILE, TILE, pal::RED.with_alpha(0.6f));
      ok = false;
      continue;
    }
    float dw = static_cast<float>(t.img.width()), dh = static_cast<float>(t.img.height());
    float dx = std::floor(x0 + (TILE - dw) * 0.5f), dy = std::floor(y0 + (TILE - dh) * 0.5f);
    page.draw_image(t.img, dx, dy);
    Color grid = pal::CYAN.with_alpha(0.35f);
    if (e.columns > 1 || e.rows > 1) {
      for (int c = 0; c <= e.columns; ++c) page.rect(dx + dw * c / e.columns - 0.5f, dy, 1, dh, grid);
      for (int r = 0; r <= e.rows; ++r) page.rect(dx, dy + dh * r / e.rows - 0.5f, dw, 1, grid);
    }
    // Compares the size read from the file, not that of the thumbnail.
    bool size_ok = t.w == e.width() && t.h == e.height();
    page.rect(x0, y0 + TILE - 4, TILE, 4, size_ok ? pal::GREEN : pal::RED);
    ok = ok && size_ok;
  }
  // write_png comes first so the page is written even when ok is already false.
  return page.write_png(png_path) && ok;
}

}  // namespace zorvat::assetgen
