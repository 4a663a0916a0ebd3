/*
 * Checks how art names become files, textures and sprite sheets: the angle and row arithmetic, the
 * naming rules of the path table, and the loading, sharing and dropping of textures. The
 * arithmetic and path tests need no files. The fixture tests write images into a folder of their
 * own and point Art at it; since the root and the texture cache are shared by the whole process,
 * both are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Art.hpp"
#include "core/Sprite.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Texture.hpp"

using namespace zorvat;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// An art folder of its own per test, with images written on request.
class ArtFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id keep parallel runs out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-art-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Art::set_root(dir.string());
    // Clearing follows the change of root, so a texture loaded from another folder cannot answer
    // for the same name here.
    Texture::clear_cache();
  }
  void TearDown() override {
    Art::set_root("assets/art");
    Texture::clear_cache();
    std::filesystem::remove_all(dir);
  }
  // The file goes where Art will look for that name, so the name has to be in the path table. Four
  // bytes a pixel, all of the same value.
  void write_image(std::string_view name, int w, int h) {
    std::filesystem::path p = dir / std::string(Art::path_of(name));
    std::filesystem::create_directories(p.parent_path());
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 200);
    ASSERT_TRUE(PngWriter::write(p.string(), px.data(), w, h));
  }
  std::filesystem::path dir;
};

}  // namespace

TEST(ArtFacing, SixteenthsOfATurnClockwiseFromPlusX) {
  struct Case { float angle; int index; };
  const float step = 2.0f * PI / 16.0f;
  // The angle is rounded to the nearest sixteenth and wrapped into 0 to 15. So 15.6 steps round to
  // 16 and wrap to 0, while -16.6 round to -17 and wrap to 15.
  const Case cases[] = {
      {0.0f, 0},         {PI / 2.0f, 4},     {PI, 8},          {-PI / 2.0f, 12},  {2.0f * PI, 0},
      {0.49f * step, 0}, {0.51f * step, 1},  {-0.51f * step, 15}, {15.6f * step, 0}, {-PI, 8},
      {-16.6f * step, 15}, {5.0f * PI, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(Art::facing(c.angle), c.index) << c.angle;
}

TEST(ArtSheet, RowsAreSquareCellsThatFitTheHeight) {
  struct Case { int w, h, frames, rows; };
  // A cell is as wide as the sheet divided by its frames, and the rows are the height over that
  // width, rounded, at least 1. For 1024 by 512 with 16 frames, 512 / 64 = 8; for 100 by 160 with
  // one, 1.6 rounds to 2. Zero frames also gives 1.
  const Case cases[] = {
      {1024, 512, 16, 8}, {100, 30, 1, 1}, {100, 160, 1, 2}, {100, 140, 1, 1}, {64, 64, 4, 4}, {64, 64, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Art::sheet_rows(c.w, c.h, c.frames), c.rows) << c.w << "x" << c.h;
}

TEST(ArtPaths, FlashSheetsSitBesideTheirSheets) {
  std::set<std::string_view> names;
  for (const ArtPath& p : Art::PATHS) {
    EXPECT_TRUE(names.insert(p.name).second) << "twice: " << p.name;
    std::string_view n = p.name;
    if (!n.ends_with("_flash")) continue;
    // Dropping the six characters of "_flash" gives the base name, which must be in the table too.
    std::string base(Art::path_of(n.substr(0, n.size() - 6)));
    ASSERT_FALSE(base.empty()) << n;
    std::string expected = base.substr(0, base.find("_sheet")) + "_flash_sheet.png";
    EXPECT_EQ(p.file, expected);
  }
  EXPECT_EQ(Art::path_of("wreckera"), "bots/wreckera_sheet.png");
  EXPECT_EQ(Art::path_of("bay"), "ui/bay_landscape.jpg");
  EXPECT_TRUE(Art::path_of("nothing").empty());
}

TEST_F(ArtFixture, TexLoadsTheFileOnce) {
  write_image("glow", 32, 16);
  auto first = Art::tex("glow");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 32);
  // With the folder gone, a second read would fail and be reported, so silence and the same
  // pointer prove the reuse.
  std::filesystem::remove_all(dir);
  ::testing::internal::CaptureStderr();
  auto second = Art::tex("glow");
  EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(first.get(), second.get());
}

TEST_F(ArtFixture, MissingImageIsReportedOnceAndDrawnAsAPlaceholder) {
  ::testing::internal::CaptureStderr();
  auto a = Art::tex("hero");
  auto b = Art::tex("hero");
  auto unknown = Art::tex("not_an_art_name");
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(a);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->width(), Art::PLACEHOLDER_SIZE);
  EXPECT_EQ(a->height(), Art::PLACEHOLDER_SIZE);
  // First and last match at the same place means a single report. Two failed searches would also
  // be equal, hence the next check.
  EXPECT_EQ(err.find("art missing: hero "), err.rfind("art missing: hero ")) << err;
  EXPECT_NE(err.find("art missing: hero "), std::string::npos) << err;
  EXPECT_NE(err.find("not_an_art_name"), std::string::npos) << err;

  auto s = Art::sheet_sprite("crawler", 16);  // a missing sheet still gives a sprite
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hframes(), 16);
}

TEST_F(ArtFixture, SheetSpriteCutsTheImageIntoSquareCells) {
  write_image("crawler", 1024, 512);
  write_image("glow", 100, 30);
  auto sheet = Art::sheet_sprite("crawler", 16, 0.5f);
  EXPECT_EQ(sheet->hframes(), 16);
  EXPECT_EQ(sheet->vframes(), 8);
  EXPECT_EQ(sheet->scale.x, 0.5f);
  EXPECT_EQ(sheet->scale.y, 0.5f);
  // 17 = 1 * 16 + 1, and cells are 64 wide, so the region starts at (64, 64).
  sheet->set_frame(17);  // second row, second column
  Rect2 r = sheet->frame_region();
  EXPECT_EQ(r.position.x, 64.0f);
  EXPECT_EQ(r.position.y, 64.0f);
  EXPECT_EQ(r.size.x, 64.0f);

  auto one = Art::sheet_sprite("glow", 1);
  EXPECT_EQ(one->vframes(), 1);
  EXPECT_EQ(one->scale.x, 1.0f);
  EXPECT_EQ(one->frame_size().y, 30.0f);
}

// A mission's pictures go when their last holder does, once newer pictures have filled the
// few kept for screens that rebuild; a picture still held stays whatever the budget.
TEST_F(ArtFixture, PicturesGoWithTheirLastHolderBeyondTheRecentOnes) {
  const int side = 1100;  // about 4.6 MiB each: two fill the recent budget
  for (std::string_view name : {"hero", "tiles_city", "tiles_metal", "glow"}) write_image(name, side, side);
  // A weak pointer does not keep the picture alive, so until newer ones push it out only Art's
  // recent list can be holding it.
  std::weak_ptr<Texture> hero = Art::tex("hero");
  EXPECT_FALSE(hero.expired()) << "just asked for: kept a while";
  auto glow = Art::tex("glow");
  auto city = Art::tex("tiles_city");
  auto metal = Art::tex("tiles_metal");
  city.reset();
  metal.reset();
  EXPECT_TRUE(hero.expired()) << "nobody holds it and newer pictures filled the budget";
  // The newest picture may take the list over its budget, so one picture's bytes are allowed on
  // top.
  EXPECT_LE(Art::recent_bytes(), Art::RECENT_BYTES + std::size_t{side} * side * 4);
  EXPECT_EQ(Art::tex("glow").get(), glow.get()) << "a held picture is shared, not read again";
  ASSERT_TRUE(Art::tex("hero"));
  EXPECT_EQ(Art::tex("hero")->width(), side) << "a dropped picture is read again when asked for";
}
