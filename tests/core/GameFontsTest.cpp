/*
 * Loads the game's fonts from the source tree and checks the faces and the theme made from them,
 * then checks that an empty-handed load returns false, names the body file on stderr and still
 * leaves make_theme usable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameFonts.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Theme.hpp"

using namespace zorvat;

TEST(GameFonts, EachFaceFallsBackToTheSymbolFont) {
  std::string dir = std::string(ZORVAT_SOURCE_DIR) + "/assets/fonts";
  if (!std::filesystem::exists(dir + "/" + std::string(GameFonts::SYMBOLS_FILE))) GTEST_SKIP() << "no fonts built";
  GameFonts fonts;
  ASSERT_TRUE(fonts.load(dir));
  for (const auto& f : {fonts.display, fonts.body, fonts.mono}) {
    ASSERT_TRUE(f);
    // The font itself plus the symbol font behind it, which is there for characters such as the
    // star below.
    EXPECT_EQ(f->face_count(), 2);
    EXPECT_GT(f->measure("★ × · ‹ →", 22).x, 0.0f);
  }
  auto theme = fonts.make_theme();
  EXPECT_EQ(theme->font, fonts.body);
  EXPECT_EQ(theme->font_size, 22);
}

TEST(GameFonts, MissingFilesAreReportedNotFatal) {
  GameFonts fonts;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(fonts.load((std::filesystem::temp_directory_path() / "zorvat-no-fonts").string()));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(std::string(GameFonts::BODY_FILE)), std::string::npos);
  EXPECT_FALSE(fonts.body);
  EXPECT_EQ(fonts.make_theme()->font_size, GameFonts::DEFAULT_SIZE);
}
