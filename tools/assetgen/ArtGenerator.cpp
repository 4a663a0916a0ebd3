// Writes every picture of assets/art/ from the catalogue, on as many threads as the machine has
// and as its memory budget allows.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "tools/assetgen/ArtCatalog.hpp"
#include "tools/assetgen/BotArt.hpp"
#include "tools/assetgen/FxArt.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/MechArt.hpp"
#include "tools/assetgen/Palette.hpp"
#include "tools/assetgen/ScreenArt.hpp"
#include "tools/assetgen/TerrainArt.hpp"

namespace zorvat::assetgen {

namespace {
// A unit of work for one thread. It returns false when a picture could not be written.
struct Job {
  // Each job writes one or more files; a sheet and its mask or flash twin share one job.
  std::function<bool(const std::string& root)> run;
  // These paths serve the memory estimate and are not a list of outputs: a path stands here twice
  // when two pictures of its size are held together.
  std::vector<std::string> files;  // what it holds in memory at its peak
};

// Jobs run side by side only while their pictures fit this much memory together (one job
// alone always runs), so a machine with little memory still builds the game.
constexpr std::size_t MEMORY_BUDGET = std::size_t{700} << 20;
// A 22-row mech sheet of 3072 by 4224 px comes to about 495 MiB at this rate, so two of them
// cannot run together within 700 MiB.
constexpr std::size_t BYTES_PER_PIXEL = 40;

// The two parts are joined without a separator, so root has to end with a slash.
bool png(const std::string& root, const std::string& rel, const Canvas& cv) { return cv.write_png(root + rel); }
bool jpg(const std::string& root, const std::string& rel, const Canvas& cv) {
  return cv.write_jpg(root + rel, 90, pal::BG);
}

// Workers take jobs from the front, so the order here is the order in which they are claimed.
// Paths have to match the catalogue exactly, or the job's memory is counted as zero.
std::vector<Job> jobs() {
  std::vector<Job> out;
  // The mech sheets come first: they are the largest.
  std::vector<std::string> parts = {"torso", "legs"};
  for (const std::string& l : ArtCatalog::mech_layers()) parts.push_back(l);
  for (const std::string& part : parts) {
    bool masked = part == "torso" || part == "legs";
    int rows1 = part == "legs" ? 11 : 22;
    // Torso and legs give four jobs each, two sheets in colour and as a mask. The other layers
    // give two each.
    for (int second = 0; second < 2; ++second)
      for (int mask = 0; mask < (masked ? 2 : 1); ++mask) {
        std::string stem = "hero/mech_" + part + (second ? "2" : "") + (mask ? "_mask.png" : "_sheet.png");
        // Everything is captured by copy, because the loop variables are gone by the time a worker
        // runs the job.
        out.push_back({[=](const std::string& root) {
                         // The second sheet starts at row 22 for legs too, although their first
                         // sheet ends after row 10. It covers rows 22 to 34.
                         int first = second ? 22 : 0, rows = second ? 13 : rows1;
                         return png(root, stem, MechArt::sheet(part, first, rows, mask ? Scene::MASK : Scene::COLOUR));
                       },
                       {stem}});
      }
  }
  out.push_back({[](const std::string& root) {
                   // The && skips the mask when the colour picture could not be written.
                   return png(root, "hero/mech_show.png", MechArt::show("body", Scene::COLOUR)) &&
                          png(root, "hero/mech_show_mask.png", MechArt::show("body", Scene::MASK));
                 },
                 {"hero/mech_show.png"}});
  for (const std::string& l : ArtCatalog::mech_layers())
    out.push_back({[=](const std::string& root) {
                     return png(root, "hero/mech_show_" + l + ".png", MechArt::show(l, Scene::COLOUR));
                   },
                   {"hero/mech_show_" + l + ".png"}});
  out.push_back({[](const std::string& root) {
                   return png(root, "hero/mech_victory.png", MechArt::victory(Scene::COLOUR)) &&
                          png(root, "hero/mech_victory_mask.png", MechArt::victory(Scene::MASK));
                 },
                 {"hero/mech_victory.png"}});
  out.push_back({[](const std::string& root) { return png(root, "hero/mech_hero.png", MechArt::hero()); },
                 {"hero/mech_hero.png"}});
  out.push_back({[](const std::string& root) { return png(root, "hero/dropship.png", ScreenArt::dropship()); },
                 {"hero/dropship.png"}});
  for (const std::string& stem : ArtCatalog::bot_stems()) {
    std::string path = "bots/" + stem + "_sheet.png";
    // The sheet stays alive while its flash twin is made: both count.
    out.push_back({[=](const std::string& root) {
                     // The sheet is kept in a variable because the flash twin is made from the
                     // finished picture instead of being drawn again.
                     Canvas sheet = BotArt::sheet(stem);
                     return png(root, path, sheet) && png(root, ArtCatalog::flash_path(path), sheet.flash_twin());
                   },
                   {path, path}});
  }
  out.push_back({[](const std::string& root) { return png(root, "bots/hive_sheet.png", BotArt::hive()); },
                 {"bots/hive_sheet.png"}});
  out.push_back({[](const std::string& root) {
                   return png(root, "fx/explosion_5f.png", FxArt::explosion()) &&
                          png(root, "fx/hit_spark_3f.png", FxArt::spark()) &&
                          png(root, "fx/muzzle_flash_3f.png", FxArt::muzzle()) &&
                          png(root, "fx/glow_soft.png", FxArt::glow());
                 },
                 {"fx/explosion_5f.png"}});
  for (int metal = 0; metal < 2; ++metal) {
    std::string path = metal ? "terrain/industrial_tiles.png" : "terrain/megacity_tiles.png";
    out.push_back(
        {[=](const std::string& root) { return png(root, path, TerrainArt::tiles(metal != 0)); }, {path}});
  }
  out.push_back({[](const std::string& root) {
                   return png(root, "terrain/megacity_decal_rubble_4f.png", TerrainArt::decal("rubble")) &&
                          png(root, "terrain/megacity_decal_scorch_4f.png", TerrainArt::decal("scorch")) &&
                          png(root, "terrain/hive_decal_growth_4f.png", TerrainArt::decal("growth"));
                 },
                 {"terrain/megacity_decal_rubble_4f.png"}});
  out.push_back({[](const std::string& root) {
                   Canvas bg = ScreenArt::title_bg();
                   bool ok = jpg(root, "ui/title_bg.jpg", bg);
                   // The blurred picture is written first in this expression and ok is tested
                   // after it, so it is still attempted when the sharp one failed.
                   return jpg(root, "ui/title_bg_blur.jpg", ScreenArt::blurred(bg)) && ok;
                 },
                 {"ui/title_bg.jpg", "ui/title_bg.jpg"}});
  out.push_back({[](const std::string& root) { return png(root, "ui/title_word.png", ScreenArt::title_word()); },
                 {"ui/title_word.png"}});
  out.push_back({[](const std::string& root) { return jpg(root, "ui/city_map.jpg", ScreenArt::city_map()); },
                 {"ui/city_map.jpg"}});
  out.push_back({[](const std::string& root) { return jpg(root, "ui/bay_landscape.jpg", ScreenArt::bay()); },
                 {"ui/bay_landscape.jpg"}});
  return out;
}

// What a job may hold at once, from the sizes of the pictures it makes: a float canvas, the
// 8-bit copy written out and the encoder's buffers.
std::size_t bytes_of(const Job& job) {
  std::size_t pixels = 0;
  for (const std::string& f : job.files)
    if (const ArtEntry* e = ArtCatalog::find(f)) pixels += static_cast<std::size_t>(e->width()) * e->height();
  return pixels * BYTES_PER_PIXEL;
}
}  // namespace

// Returns once the whole list has been worked through, and gives true if no job reported a
// failure. One failed picture does not stop the others.
bool generate_art(const std::string& out_dir) {
  std::string root = out_dir + "/art/";
  std::vector<Job> list = jobs();
  // Each fetch hands an index to exactly one worker, so the list needs no lock; it is not changed
  // once the threads run.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex lock;
  std::condition_variable freed;
  std::size_t in_use = 0;
  auto worker = [&] {
    for (std::size_t i = next++; i < list.size(); i = next++) {
      // Capping the need at the budget keeps in_use within MEMORY_BUDGET even while an oversized
      // job runs alone. The same capped amount is given back afterwards.
      const std::size_t need = std::min(bytes_of(list[i]), MEMORY_BUDGET);
      {
        std::unique_lock<std::mutex> hold(lock);
        // While a 495 MiB sheet runs, a 13-row one of about 293 MiB has to wait. The waiting
        // worker keeps its index, and others may go on to later, smaller jobs that still fit.
        freed.wait(hold, [&] { return in_use == 0 || in_use + need <= MEMORY_BUDGET; });
        in_use += need;
      }
      // The drawing runs outside the lock, otherwise the jobs would go one after another. The flag
      // is only ever set to false, so the order of finishing does not matter.
      if (!list[i].run(root)) ok = false;
      {
        std::lock_guard<std::mutex> hold(lock);
        in_use -= need;
      }
      // Waiting workers need different amounts, so all are woken: a single wake-up could go to one
      // whose job still does not fit while another's would.
      freed.notify_all();
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here. A machine
  // with 32 threads uses 16.
  unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works too; with n at 1 no thread is created.
  for (unsigned i = 1; i < n; ++i) pool.emplace_back(worker);
  worker();
  // The workers use this function's locals by reference, so they must have ended before it
  // returns.
  for (std::thread& t : pool) t.join();
  return ok;
}

}  // namespace zorvat::assetgen
