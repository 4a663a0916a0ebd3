/*
 * Runs the screenshot tool in-process and checks its exit codes (0 drawn, 1 not written, 2 bad
 * command line), its messages on stderr and the pixels it saves. Screen names are checked through
 * Shot::find alone, with no drawing. For real pictures, expect_picture runs the tool, reads the
 * PNG back and counts its colours. One test changes the working folder of the process and puts it
 * back at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Golden.hpp"
#include "tools/shot/Shot.hpp"

namespace zorvat::test {
namespace {

TEST(Shot, BadCommandLinesPrintTheUsageAndExitTwo) {
  // Training takes a number from 1 to 7, both accepted in the next test, so 0 and 8 sit just
  // outside the range.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"hub", "640x360"},
      {"nowhere", "640x360", "out.png"},
      {"hub:extra", "640x360", "out.png"},
      {"armory", "640x360", "out.png"},
      {"armory:bogus", "640x360", "out.png"},
      {"mission:nowhere", "640x360", "out.png"},
      {"training", "640x360", "out.png"},
      {"training:0", "640x360", "out.png"},
      {"training:8", "640x360", "out.png"},
      {"hub", "640", "out.png"},
      {"hub", "640x360x2", "out.png"},
      {"hub", "0x0", "out.png"},
      {"hub", "99999x360", "out.png"},
      {"hub", "-640x360", "out.png"},
      {"hub", "640x360", ""},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += "'" + a + "' ";
    testing::internal::CaptureStderr();
    EXPECT_EQ(Shot::run(args), 2) << line;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: shot SCREEN WxH out.png"), std::string::npos)
        << line;
  }
}

TEST(Shot, EveryListedScreenIsAccepted) {
  std::string arg;
  for (const char* spec : {"title", "story", "settings", "hub", "map", "loadout", "daily", "armory:gun",
                           "armory:mchips", "icons", "mission:earth_06", "mission:training", "hud:earth_01",
                           "training:1", "training:7", "touch:1.2"})
    EXPECT_NE(Shot::find(spec, arg), nullptr) << spec;
}

// The picture has the asked size and real content: many colours, none covering nearly all of it.
void expect_picture(const std::string& spec, int w, int h) {
  const std::string out = testing::TempDir() + "shot_" + std::to_string(w) + "_" +
                          spec.substr(0, spec.find(':')) + ".png";
  // A picture left by an earlier run must not pass for a new one.
  std::filesystem::remove(out);
  // A failed ASSERT leaves this helper, not the calling test, so the caller still restores its
  // working folder.
  ASSERT_EQ(Shot::run({spec, std::to_string(w) + "x" + std::to_string(h), out}), 0) << spec;
  int pw = 0, ph = 0;
  auto px = load_rgba(out, pw, ph);
  ASSERT_EQ(pw, w);
  ASSERT_EQ(ph, h);
  std::set<std::uint32_t> colours;
  // Must stay under one percent of the pixels: at 640x360 that is fewer than 2304 of 230400.
  std::size_t magenta = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    if (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255) ++magenta;
  }
  EXPECT_GT(colours.size(), 500u) << spec;
  // Missing art shows as magenta checkers.
  EXPECT_LT(magenta, px.size() / 4 / 100) << spec;
}

// Started from another folder, the tool still finds the art beside itself.
TEST(Shot, TheHubAndAMissionRenderWithContentFromAnyFolder) {
  const auto here = std::filesystem::current_path();
  const auto elsewhere = std::filesystem::path(testing::TempDir()) / "shot-cwd";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::current_path(elsewhere);
  expect_picture("hub", 640, 360);
  expect_picture("mission:earth_01", 480, 270);
  std::filesystem::current_path(here);
}

TEST(Shot, AFileThatCannotBeWrittenFails) {
  testing::internal::CaptureStderr();
  // Screen and size are valid here, so the code is 1 for the failed write, not 2 for usage.
  EXPECT_EQ(Shot::run({"title", "320x180", "/nonexistent-folder/out.png"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace zorvat::test
