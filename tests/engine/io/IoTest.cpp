/*
 * Tests file access and pictures against real files in a temporary folder, and recolouring on
 * small images in memory. IoDir gives each file test an empty folder and clears the rename hook
 * afterwards. The picture tests write files, load them back through Image and compare pixels,
 * exactly for lossless formats and with a margin for JPEG. The MaskRecolor tests build a sheet and
 * a mask pixel by pixel and check what each mask colour does to the paint.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileSystem.hpp"
#include "engine/io/Image.hpp"
#include "engine/io/MaskRecolor.hpp"

using namespace zorvat;

namespace {

class IoDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / "zorvat_io_test").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The hook is set through a static call and outlives the test, so one left in place would stop
    // atomic writes in later tests.
    FileSystem::set_before_rename_hook(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string path(const char* name) const { return FileSystem::join(dir, name); }
  std::string dir;
};

void write_bytes(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

}  // namespace

TEST_F(IoDir, AtomicWriteStoppedBeforeRenameLeavesTheOldFile) {
  const std::string p = path("profile.json");
  ASSERT_TRUE(FileSystem::write_atomic(p, "{\"old\":1}"));
  // The hook runs when the new text is ready but has not yet taken the file's name. Returning
  // false ends the write there.
  FileSystem::set_before_rename_hook([](const std::string&) { return false; });  // the crash
  // Longer than the old text on purpose: if the target were written in place, even in part, the
  // read below would not give back the old content.
  EXPECT_FALSE(FileSystem::write_atomic(p, "{\"new\":2, \"much\": \"longer text\"}"));
  EXPECT_EQ(FileSystem::read_text(p).value_or(""), "{\"old\":1}");
  FileSystem::set_before_rename_hook(nullptr);
  ASSERT_TRUE(FileSystem::write_atomic(p, "{\"new\":2}"));
  EXPECT_EQ(FileSystem::read_text(p).value_or(""), "{\"new\":2}");
}

TEST_F(IoDir, MoveAsideTakesTheFirstFreeNumber) {
  const std::string p = path("profile.json");
  std::vector<std::string> moved;
  for (int i = 0; i < 3; ++i) {
    // The file has to be made anew each round, because move_aside took the last one away. The
    // number in the text shows which round ended up under which name.
    write_bytes(p, "copy " + std::to_string(i));
    moved.push_back(FileSystem::move_aside(p, ".broken").value_or("(failed)"));
  }
  EXPECT_EQ(moved, (std::vector<std::string>{p + ".broken", p + ".broken.1", p + ".broken.2"}));
  EXPECT_FALSE(FileSystem::exists(p));
  EXPECT_EQ(FileSystem::read_text(p + ".broken.1").value_or(""), "copy 1");
  EXPECT_FALSE(FileSystem::move_aside(path("absent.json"), ".broken").has_value());
}

TEST_F(IoDir, PngRoundTripKeepsEveryPixelAndAlpha) {
  // Pixel i sits at (i % 3, i / 3), so i = 4 is the middle of the second row. The values mix full,
  // partial and zero alpha, with four different bytes in 0x12345678, so swapped channels or a lost
  // alpha would show.
  Image img(3, 2);
  const std::uint32_t px[6] = {0xff000000u, 0x00ff00ffu, 0x0000ff80u, 0x12345678u, 0xffffffffu, 0x00000000u};
  for (int i = 0; i < 6; ++i) img.set_rgba32(i % 3, i / 3, px[i]);
  ASSERT_TRUE(img.save_png(path("round.png")));
  auto back = Image::load(path("round.png"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 3);
  ASSERT_EQ(back->height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back->get_rgba32(i % 3, i / 3), px[i]) << i;
  EXPECT_FALSE(Image().save_png(path("empty.png")));
}

TEST_F(IoDir, LoadsJpegAndWebpAndRejectsWhatIsNoPicture) {
  // A JPEG written by SDL_image itself, and a 2x2 lossless WebP: red with a blue corner.
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // JPEG loses detail, so the checks on this file allow 0.03, about 8 of 255 steps. The lossless
    // WebP is compared exactly.
    ASSERT_EQ(IMG_SaveJPG(s, path("backdrop.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
  }
  const unsigned char webp[] = {0x52, 0x49, 0x46, 0x46, 0x22, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
                                0x38, 0x4c, 0x16, 0x00, 0x00, 0x00, 0x2f, 0x01, 0x40, 0x00, 0x00, 0x0f, 0x10, 0xf3,
                                0xbf, 0xff, 0xf3, 0x1f, 0x0e, 0x14, 0x02, 0x08, 0x80, 0x82, 0x26, 0xa2, 0xff, 0xb1};
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  write_bytes(path("map.webp"), std::string(reinterpret_cast<const char*>(webp), sizeof webp));

  auto jpg = Image::load(path("backdrop.jpg"));
  ASSERT_TRUE(jpg);
  Color c = jpg->get_pixel(4, 4);
  EXPECT_NEAR(c.r, 200 / 255.0f, 0.03f);
  EXPECT_NEAR(c.g, 40 / 255.0f, 0.03f);

  auto wp = Image::load(path("map.webp"));
  ASSERT_TRUE(wp);
  EXPECT_EQ(wp->width(), 2);
  EXPECT_EQ(wp->get_rgba32(0, 0), 0xff0000ffu);
  EXPECT_EQ(wp->get_rgba32(1, 1), 0x0000ffffu);

  write_bytes(path("broken.png"), "not a picture at all");
  EXPECT_FALSE(Image::load(path("broken.png")));
  EXPECT_FALSE(Image::load(path("missing.png")));
}

TEST_F(IoDir, LoadAllReadsManyFilesSideBySideEachInItsPlace) {
  // More files than cores, each a different size, with the missing and the broken among them.
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "many" + std::to_string(i) + ".png";
    const std::string p = path(name.c_str());
    // Of the numbers 0 to 39, this makes 5, 18 and 31 broken. The branch below writes nothing for
    // 9, 22 and 35, so those files are missing.
    if (i % 13 == 5) {
      write_bytes(p, "not a picture at all");
    } else if (i % 13 != 9) {
      // The width i + 1 is different for each file, so a picture put in the wrong place is caught
      // by its width alone.
      Image img(i + 1, 2, Color::rgba8(static_cast<std::uint8_t>(i), 7, 9, 255));
      ASSERT_TRUE(img.save_png(p));
    }
    paths.push_back(p);
  }
  const std::vector<std::optional<Image>> all = Image::load_all(paths);
  ASSERT_EQ(all.size(), paths.size());
  for (int i = 0; i < 40; ++i) {
    if (i % 13 == 5 || i % 13 == 9) {
      EXPECT_FALSE(all[static_cast<std::size_t>(i)]) << i << " is missing or broken";
      // Skips the checks below, which look inside a result that is empty here.
      continue;
    }
    const std::optional<Image>& got = all[static_cast<std::size_t>(i)];
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(got->width(), i + 1);
    // Column i is the last one of a picture i + 1 wide. The single load serves as the reference
    // for the parallel one.
    EXPECT_EQ(got->get_rgba32(i, 1), Image::load(paths[static_cast<std::size_t>(i)])->get_rgba32(i, 1));
  }
  EXPECT_TRUE(Image::load_all({}).empty());
}

// The red part of the mask takes the armour colour, green the visor and blue the glow; black
// leaves the pixel alone. Transparent sheet pixels are left alone even under a red mask, as the
// last pixel shows.
TEST(MaskRecolor, TintsEachMaskedAreaAndKeepsShading) {
  // One row of the sheet: grey plates at three shades, a visor, a glow strip, a bare pixel
  // and a transparent one. The mask marks each.
  const std::uint32_t sheet_px[] = {0x808080ffu, 0x404040ffu, 0xc0c0c0ffu, 0x808080ffu, 0x808080ffu, 0x336699ffu,
                                    0x80808000u};
  const std::uint32_t mask_px[] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0x000000ffu,
                                   0xff0000ffu};
  const int n = 7;
  Image sheet(n, 1), mask(n, 1);
  for (int i = 0; i < n; ++i) {
    sheet.set_rgba32(i, 0, sheet_px[i]);
    mask.set_rgba32(i, 0, mask_px[i]);
  }
  MaskRecolor::Paint paint;
  paint.armour = Color::hex("#2080ff");
  paint.visor = Color::hex("#ffcc00");
  // Alpha sets how strongly the glow is added. Red gains 1.0 * 0.5 on top of 0x80 / 255, which
  // just reaches full, while green gains nothing and keeps its grey.
  paint.glow = Color{1.0f, 0.0f, 0.5f, 0.5f};
  auto out = MaskRecolor::apply(sheet, &mask, paint);
  ASSERT_TRUE(out);

  Color mid = out->get_pixel(0, 0), dark = out->get_pixel(1, 0), light = out->get_pixel(2, 0);
  // Mid-grey plates take the armour colour itself; darker and lighter plates stay darker and lighter.
  EXPECT_NEAR(mid.r, 0x20 / 255.0f, 0.01f);
  EXPECT_NEAR(mid.b, 1.0f, 0.01f);
  // Each shade is compared in a channel with room to move: the armour's blue is already full, so a
  // lighter plate could not show there.
  EXPECT_LT(dark.g, mid.g);
  EXPECT_GT(light.r, mid.r);
  EXPECT_NEAR(out->get_pixel(3, 0).r, 1.0f, 0.01f) << "visor";
  EXPECT_NEAR(out->get_pixel(3, 0).g, 0xcc / 255.0f, 0.01f);
  Color glow = out->get_pixel(4, 0);
  EXPECT_NEAR(glow.r, 0x80 / 255.0f + 0.5f, 0.01f) << "glow adds its colour";
  EXPECT_NEAR(glow.g, 0x80 / 255.0f, 0.01f);
  EXPECT_EQ(out->get_rgba32(5, 0), sheet_px[5]) << "unmasked pixels keep their paint";
  EXPECT_EQ(out->get_rgba32(6, 0), sheet_px[6]) << "transparent pixels stay as they are";
}

TEST(MaskRecolor, UnpaintedSheetsWholeArmourAndBadMasks) {
  Image sheet(2, 2, Color::hex("#808080")), mask(2, 2, Color::hex("#ff0000"));
  sheet.set_rgba32(1, 1, 0x80808040u);

  // A default Paint sets no colour, so the result must equal the sheet bit for bit, masked pixels
  // and partial alpha included.
  auto same = MaskRecolor::apply(sheet, &mask, {});
  ASSERT_TRUE(same);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(same->get_rgba32(i % 2, i / 2), sheet.get_rgba32(i % 2, i / 2));

  MaskRecolor::Paint whole;
  whole.armour = Color::hex("#ff0000");
  // Paints the whole sheet as armour, which is the case where no mask is needed and a null one is
  // accepted.
  whole.whole_armour = true;
  auto painted = MaskRecolor::apply(sheet, nullptr, whole);
  ASSERT_TRUE(painted);
  for (Color c : {painted->get_pixel(0, 0), painted->get_pixel(1, 1)}) {
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.g, 0.0f, 0.01f);
  }
  EXPECT_EQ(painted->get_rgba32(1, 1) & 0xffu, 0x40u) << "alpha is the sheet's";

  MaskRecolor::Paint half = whole;
  half.whole_armour = false;
  // The armour's alpha is the blend between the sheet and the full tint. Half of 0x80 / 255 plus
  // half of 1.0 gives about 0.75 in red.
  half.armour.a = 0.5f;
  auto blended = MaskRecolor::apply(sheet, &mask, half);
  ASSERT_TRUE(blended);
  EXPECT_NEAR(blended->get_pixel(0, 0).r, (0x80 / 255.0f + 1.0f) / 2.0f, 0.01f);

  Image small(1, 1, Color::hex("#ff0000"));
  // A mask of another size gives no result, nor does a missing mask when whole_armour is off, nor
  // an empty sheet even when it is on.
  EXPECT_FALSE(MaskRecolor::apply(sheet, &small, half));
  EXPECT_FALSE(MaskRecolor::apply(sheet, nullptr, half));
  EXPECT_FALSE(MaskRecolor::apply(Image(), nullptr, whole));
}
