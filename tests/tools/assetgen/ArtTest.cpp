// The art generator: every picture the game loads exists with the layout the game cuts it by,
// flash twins match their sheets, masks mark the paint areas, and two runs agree byte for byte.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/assetgen/ArtCatalog.hpp"
#include "tools/assetgen/BotArt.hpp"
#include "tools/assetgen/Canvas.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/ScreenArt.hpp"
#include "tools/assetgen/TerrainArt.hpp"

using namespace zorvat;
using namespace zorvat::assetgen;
namespace fs = std::filesystem;

namespace {

// Pixels lie row by row, four bytes each. A file that cannot be opened leaves w and h at 0, so
// tests assert on the size before they sample.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  // In a picture 10 wide, at(3, 2) points to byte (2 * 10 + 3) * 4 = 92. Nothing checks the range,
  // so callers keep x and y inside the picture.
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Image load(const fs::path& p) {
  Image img;
  int n = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds, which the stride in at() relies
  // on; n receives the file's own channel count.
  unsigned char* d = stbi_load(p.string().c_str(), &img.w, &img.h, &n, 4);
  if (d) {
    img.rgba.assign(d, d + static_cast<std::size_t>(img.w) * img.h * 4);
    stbi_image_free(d);
  }
  return img;
}

// Reads the header without decoding the pixels, which is enough for the layout checks.
bool size_of(const fs::path& p, int& w, int& h) {
  int n = 0;
  return stbi_info(p.string().c_str(), &w, &h, &n) != 0;
}

// A file that cannot be opened reads as an empty string, so two missing files would compare equal;
// callers assert the writes first.
std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How the game cuts each registry picture: frames across, and whether the rows are square cells
// of the frame width (sheet_sprite) or the picture is a single strip.
struct RegistryImage {
  const char* path;
  int frames;  // columns; 0 for a plain picture
  bool square_rows;
};

const RegistryImage REGISTRY[] = {
    {"hero/dropship.png", 0, false},         {"hero/mech_hero.png", 0, false},
    {"bots/queen_sheet.png", 16, true},      {"bots/crawler_sheet.png", 16, true},
    {"bots/wrecker_sheet.png", 16, true},    {"bots/wreckera_sheet.png", 16, true},
    {"bots/jugg_sheet.png", 16, true},       {"bots/roller_sheet.png", 16, true},
    {"bots/pouncer_sheet.png", 16, true},    {"bots/gunner_sheet.png", 16, true},
    {"bots/sniper_sheet.png", 16, true},     {"bots/mortar_sheet.png", 16, true},
    {"bots/titan_sheet.png", 16, true},      {"bots/drone_sheet.png", 16, true},
    {"bots/sentry_sheet.png", 1, true},      {"bots/sentryg_sheet.png", 16, true},
    {"bots/tower_sheet.png", 1, true},       {"bots/towerh_sheet.png", 16, true},
    {"bots/hive_sheet.png", 4, true},        {"fx/explosion_5f.png", 5, true},
    {"fx/hit_spark_3f.png", 3, true},        {"fx/muzzle_flash_3f.png", 3, true},
    {"fx/glow_soft.png", 0, false},          {"terrain/megacity_tiles.png", 0, false},
    {"terrain/industrial_tiles.png", 0, false}, {"terrain/megacity_decal_rubble_4f.png", 4, true},
    {"terrain/megacity_decal_scorch_4f.png", 4, true}, {"terrain/hive_decal_growth_4f.png", 4, true},
    {"ui/title_bg.jpg", 0, false},           {"ui/title_bg_blur.jpg", 0, false},
    {"ui/title_word.png", 0, false},         {"ui/city_map.jpg", 0, false},
    {"ui/bay_landscape.jpg", 0, false},
};

// Stems, completed to bots/<stem>_sheet.png and bots/<stem>_flash_sheet.png. The hive sheet is not
// listed, so the flash and per-frame checks pass it by.
const char* ROBOT_SHEETS[] = {"queen", "crawler", "wrecker", "wreckera", "jugg",    "roller", "pouncer", "gunner",
                              "sniper", "mortar", "titan",   "drone",    "sentry", "sentryg", "tower",  "towerh"};

// Generates the whole art set once for the suite; the tests then read the shared folder. The
// members are static because the suite's set-up runs before any test object exists.
class ArtOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Its own folder per run: two checkouts testing at once must not share one.
    dir = fs::temp_directory_path() / ("zorvat_art_test_" + std::to_string(getpid()));
    // Process ids come round again, and a picture left by an earlier run could hide one that is no
    // longer generated.
    fs::remove_all(dir);
    ok = generate_art(dir.string());
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
  static fs::path art(const std::string& rel) { return dir / "art" / rel; }
  static inline fs::path dir;
  static inline bool ok = false;
};

TEST_F(ArtOutput, EveryRegistryPictureExistsWithItsLayout) {
  ASSERT_TRUE(ok);
  for (const RegistryImage& r : REGISTRY) {
    SCOPED_TRACE(r.path);
    int w = 0, h = 0;
    ASSERT_TRUE(size_of(art(r.path), w, h));
    if (r.frames > 0) {
      // The cell size rests on this division being exact, so a failure stops here. A 16-column
      // sheet 1536 wide gives cells of 96, and its height must then be a multiple of 96. Plain
      // pictures, with 0 frames, need only exist and have a readable header.
      ASSERT_EQ(w % r.frames, 0);
      int cell = w / r.frames;
      EXPECT_EQ(h % cell, 0) << "rows are square cells of the frame width";
    }
  }
  // The 4-frame strips are one row; the effects strips too.
  for (const char* p : {"bots/hive_sheet.png", "terrain/megacity_decal_rubble_4f.png", "fx/explosion_5f.png",
                        "fx/hit_spark_3f.png"}) {
    int w = 0, h = 0;
    ASSERT_TRUE(size_of(art(p), w, h));
    // With square cells, width over height is columns over rows: four cells in one row give 4,
    // while a second row would give 2. The path is compared as a std::string because == on two
    // char pointers compares addresses.
    EXPECT_EQ(w / h, p == std::string("fx/explosion_5f.png") ? 5 : (p == std::string("fx/hit_spark_3f.png") ? 3 : 4)) << p;
  }
}

TEST_F(ArtOutput, PosterPicturesKeepInsideTheirFrame) {
  // Shown whole and scaled, a picture whose drawing runs off its edge shows a cut mech.
  for (const char* rel : {"hero/mech_hero.png", "hero/dropship.png"}) {
    const Image img = load(art(rel));
    ASSERT_GT(img.w, 0) << rel;
    // Counts border pixels with alpha above 24 of 255, so a faint soft edge is let through.
    // Corners are counted twice, which is harmless when the expected count is 0.
    int touching = 0;
    for (int x = 0; x < img.w; ++x)
      for (int y : {0, img.h - 1}) touching += img.at(x, y)[3] > 24;
    for (int y = 0; y < img.h; ++y)
      for (int x : {0, img.w - 1}) touching += img.at(x, y)[3] > 24;
    EXPECT_EQ(touching, 0) << rel;
  }
}

TEST_F(ArtOutput, TileSheetsHoldTheCalmTilesAndFeatureBlocks) {
  // The renderer reads plain tiles up to column 15 of row 1 and 2 x 2 blocks at columns 8 and
  // 10 of row 2, all in 96 px tiles.
  for (const char* p : {"terrain/megacity_tiles.png", "terrain/industrial_tiles.png"}) {
    Image img = load(art(p));
    // Both sizes are asserted before sampling because at() does not check its range. The farthest
    // sample, tile 15 of row 3, is at (1488, 336), inside the 1536 x 384 demanded here.
    ASSERT_EQ(img.w, 16 * 96) << p;
    ASSERT_GE(img.h, 4 * 96) << p;
    for (int ty = 0; ty < 4; ++ty)
      for (int tx = 0; tx < 16; ++tx) EXPECT_EQ(img.at(tx * 96 + 48, ty * 96 + 48)[3], 255) << p << " tile " << tx << "," << ty;
  }
}

// Samples every third pixel both ways. The alpha must equal the sheet's, so the flash has the same
// outline, and the red channel stands for white.
TEST_F(ArtOutput, FlashTwinsAreWhiteCopiesOfTheirSheets) {
  for (const char* stem : ROBOT_SHEETS) {
    SCOPED_TRACE(stem);
    Image sheet = load(art(std::string("bots/") + stem + "_sheet.png"));
    Image flash = load(art(std::string("bots/") + stem + "_flash_sheet.png"));
    ASSERT_GT(sheet.w, 0);
    ASSERT_EQ(flash.w, sheet.w);
    ASSERT_EQ(flash.h, sheet.h);
    int drawn = 0;
    for (int y = 0; y < sheet.h; y += 3)
      for (int x = 0; x < sheet.w; x += 3) {
        EXPECT_EQ(flash.at(x, y)[3], sheet.at(x, y)[3]);
        if (flash.at(x, y)[3] > 0) {
          ++drawn;
          // ASSERT ends the test at the first tinted pixel instead of reporting each one.
          ASSERT_EQ(flash.at(x, y)[0], 255);
        }
      }
    // Two blank sheets would pass the comparisons above, so something must have been drawn.
    EXPECT_GT(drawn, 0) << "the sheet shows something";
  }
}

// Holds the catalogue to the files in both size and content: first each entry's dimensions, then
// the mech row counts, then the pixels inside the enemy frames.
TEST_F(ArtOutput, CatalogueMatchesTheFilesAndEveryFrameIsDrawn) {
  for (const ArtEntry& e : ArtCatalog::all()) {
    SCOPED_TRACE(e.path);
    int w = 0, h = 0;
    ASSERT_TRUE(size_of(art(e.path), w, h));
    EXPECT_EQ(w, e.width());
    EXPECT_EQ(h, e.height());
  }
  // Mech sheets: 16 facings, 22 or 11 rows on the first sheet and 13 on the second, masks alike.
  for (const std::string& part : {std::string("legs"), std::string("torso"), std::string("w_saber")}) {
    // The legs have 11 rows on their first sheet, the torso and w_saber 22.
    int rows1 = part == "legs" ? 11 : 22;
    const ArtEntry* first = ArtCatalog::find("hero/mech_" + part + "_sheet.png");
    const ArtEntry* second = ArtCatalog::find("hero/mech_" + part + "2_sheet.png");
    // Both pointers are dereferenced next, so a missing entry has to stop the test here.
    ASSERT_TRUE(first && second) << part;
    EXPECT_EQ(first->columns, 16);
    EXPECT_EQ(first->rows, rows1);
    EXPECT_EQ(second->rows, 13);
  }
  // A layer L needs three files: mech_L_sheet.png, mech_L2_sheet.png and mech_show_L.png.
  for (const std::string& layer : ArtCatalog::mech_layers()) {
    EXPECT_TRUE(fs::exists(art("hero/mech_" + layer + "_sheet.png"))) << layer;
    EXPECT_TRUE(fs::exists(art("hero/mech_" + layer + "2_sheet.png"))) << layer;
    EXPECT_TRUE(fs::exists(art("hero/mech_show_" + layer + ".png"))) << layer;
  }
  // Every frame of every walking enemy sheet has a body in it.
  for (const char* stem : ROBOT_SHEETS) {
    const ArtEntry* e = ArtCatalog::find(std::string("bots/") + stem + "_sheet.png");
    ASSERT_TRUE(e);
    Image img = load(art(e->path));
    for (int r = 0; r < e->rows; ++r)
      for (int c = 0; c < e->columns; ++c) {
        // One pixel in four is sampled, so more than 10 hits means roughly 44 solid pixels or
        // more. Alpha of 128 or less does not count, so a faint shadow alone is no body.
        int opaque = 0;
        for (int y = 0; y < e->frame_h; y += 2)
          for (int x = 0; x < e->frame_w; x += 2) opaque += img.at(c * e->frame_w + x, r * e->frame_h + y)[3] > 128;
        EXPECT_GT(opaque, 10) << stem << " frame " << c << "," << r;
      }
  }
}

// In a mask, red marks armour, green the visor and blue the glow. The mask must match its sheet in
// size, since the two are compared at the same coordinates.
TEST_F(ArtOutput, MasksMarkArmourVisorAndGlowWhereTheSheetIsDrawn) {
  for (const char* part : {"torso", "torso2", "legs"}) {
    SCOPED_TRACE(part);
    Image sheet = load(art(std::string("hero/mech_") + part + "_sheet.png"));
    Image mask = load(art(std::string("hero/mech_") + part + "_mask.png"));
    ASSERT_EQ(mask.w, sheet.w);
    ASSERT_EQ(mask.h, sheet.h);
    int armour = 0, visor = 0, glow = 0, stray = 0;
    for (int y = 0; y < mask.h; y += 2)
      for (int x = 0; x < mask.w; x += 2) {
        const unsigned char* m = mask.at(x, y);
        // Weaker mask pixels, such as soft borders, are neither classed nor tested for straying.
        if (m[3] < 200) continue;
        armour += m[0] > 200;
        visor += m[1] > 200;
        glow += m[2] > 200;
        // A stray is a firm mask pixel over a fully transparent sheet pixel; paint there would
        // show outside the drawing.
        stray += sheet.at(x, y)[3] == 0;
      }
    EXPECT_GT(armour, 1000);
    EXPECT_EQ(stray, 0) << "the mask covers nothing the sheet leaves empty";
    // The legs are held to the armour count and the stray check alone.
    if (std::string(part) != "legs") {
      EXPECT_GT(visor, 50);
      EXPECT_GT(glow, 50);
    }
  }
}

TEST_F(ArtOutput, ContactSheetCoversTheCatalogue) {
  // The page lies beside the art folder, not in it, and goes when the suite removes the directory.
  fs::path page = dir / "contact.png";
  ASSERT_TRUE(write_contact_sheet(dir.string(), page.string()));
  int w = 0, h = 0;
  ASSERT_TRUE(size_of(page, w, h));
  EXPECT_GT(w, 1000);
}

// Makes each picture twice in one process, so state carried over from the first render shows up as
// well as unseeded randomness.
TEST(ArtDeterminism, TwoRendersGiveTheSameBytes) {
  fs::path dir = fs::temp_directory_path() / ("zorvat_art_det_" + std::to_string(getpid()));
  // The folder is removed and not made again, so the test also needs write_png to create missing
  // parents.
  fs::remove_all(dir);
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    Canvas (*make)();
  };
  const Case cases[] = {
      {"crawler", [] { return BotArt::sheet("crawler"); }},
      {"rubble", [] { return TerrainArt::decal("rubble"); }},
      {"tiles", [] { return TerrainArt::tiles(false); }},
      {"word", [] { return ScreenArt::title_word(); }},
  };
  for (const Case& c : cases) {
    fs::path a = dir / (std::string(c.name) + "_a.png"), b = dir / (std::string(c.name) + "_b.png");
    ASSERT_TRUE(c.make().write_png(a.string()));
    ASSERT_TRUE(c.make().write_png(b.string()));
    EXPECT_EQ(bytes_of(a), bytes_of(b)) << c.name;
  }
  fs::remove_all(dir);
}

TEST(Rasterizer, CoverageIsBoxFilteredAndCompositingPremultiplied) {
  Canvas cv(4, 2);
  // Covers pixel 0 whole and half of pixel 1.
  cv.rect(0, 0, 1.5f, 1, Color{1, 0, 0, 1});
  EXPECT_FLOAT_EQ(cv.pixel(0, 0)[3], 1.0f);
  // Pixel 1 spans x from 1 to 2 and the rectangle ends at 1.5, so coverage is 0.5; premultiplied
  // red is then 1 * 0.5.
  EXPECT_FLOAT_EQ(cv.pixel(1, 0)[3], 0.5f);
  EXPECT_FLOAT_EQ(cv.pixel(1, 0)[0], 0.5f) << "premultiplied red";
  EXPECT_FLOAT_EQ(cv.pixel(2, 0)[3], 0.0f);
  EXPECT_FLOAT_EQ(cv.pixel(0, 1)[3], 0.0f);
  // Half-transparent blue over opaque red.
  cv.rect(0, 0, 1, 1, Color{0, 0, 1, 0.5f});
  // Source over: red keeps 1 * (1 - 0.5) = 0.5, blue adds 1 * 0.5, and alpha is 0.5 + 1 * 0.5 = 1.
  EXPECT_FLOAT_EQ(cv.pixel(0, 0)[0], 0.5f);
  EXPECT_FLOAT_EQ(cv.pixel(0, 0)[2], 0.5f);
  EXPECT_FLOAT_EQ(cv.pixel(0, 0)[3], 1.0f);
  // Overlapping pieces of one stroke do not darken where they meet.
  Canvas st(40, 10);
  // Two segments meet at (20, 5). Composited one after the other they would give 0.5 + 0.5 * 0.5 =
  // 0.75 there, so the stroke has to gather its coverage before it blends.
  st.stroke({{5, 5}, {20, 5}, {35, 5}}, 4, Color{1, 1, 1, 0.5f});
  EXPECT_NEAR(st.pixel(20, 5)[3], 0.5f, 1e-5f);
  // Unpremultiplied on the way out.
  std::vector<unsigned char> out = cv.rgba8();
  // Bytes 4 to 7 are pixel 1, untouched by the blue. Red 0.5 divided by alpha 0.5 is 1, hence 255;
  // alpha 0.5 * 255 = 127.5 rounds up to 128.
  EXPECT_EQ(out[4 + 0], 255);
  EXPECT_EQ(out[4 + 3], 128);
}

}  // namespace
