/*
 * Builds small folder trees under the temp directory and checks which assets folder
 * AssetRoot::find picks for a given program folder. The fixture first moves the working directory
 * into an empty subfolder, so until the test adds assets there, a match has to come from around
 * the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/AssetRoot.hpp"

using namespace zorvat;

namespace {
namespace fs = std::filesystem;

class AssetRootFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of one another's tree.
    dir = fs::temp_directory_path() / ("zorvat-assetroot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "elsewhere");
    old_cwd = fs::current_path();
    fs::current_path(dir / "elsewhere");  // started from a folder that holds no assets
  }
  void TearDown() override {
    // Step out before deleting, or the process would be left in a folder that no longer exists.
    fs::current_path(old_cwd);
    fs::remove_all(dir);
  }
  void make_assets(const fs::path& at, std::vector<const char*> parts = {"art", "sfx", "music", "fonts"}) {
    for (const char* p : parts) fs::create_directories(at / p);
  }
  fs::path dir, old_cwd;
};
}  // namespace

TEST_F(AssetRootFixture, FoundFromTheProgramsFolderNotTheWorkingOne) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, std::vector<const char*>>> folders;  // relative to dir
    const char* program;
    std::string want;  // relative to dir; "" for the fallback
  };
  const std::vector<const char*> all = {"art", "sfx", "music", "fonts"};
  const Case cases[] = {
      {"beside the program", {{"game/assets", all}}, "game", "game/assets"},
      {"beside the build folder", {{"tree/assets", all}}, "tree/build", "tree/assets"},
      {"an incomplete folder is passed over", {{"t2/build/assets", {"art"}}, {"t2/assets", all}}, "t2/build",
       "t2/assets"},
      {"nothing anywhere", {}, "none/build", ""},
  };
  // Trees stay on disk from case to case, so the cases use separate top folders: game, tree, t2
  // and none.
  for (const auto& c : cases) {
    for (const auto& [folder, parts] : c.folders) make_assets(dir / folder, parts);
    fs::create_directories(dir / c.program);
    std::string got = AssetRoot::find((dir / c.program).string() + "/");
    std::string want = c.want.empty() ? "assets" : (dir / c.want).string();
    EXPECT_EQ(got, want) << c.label;
  }
  // The working folder is asked last of all.
  make_assets(dir / "elsewhere" / "assets");
  // No trailing slash this time, unlike in the loop: both spellings must work.
  EXPECT_EQ(AssetRoot::find((dir / "game").string()), (dir / "game/assets").string());
  EXPECT_EQ(AssetRoot::find((dir / "none/build").string()), "assets");
  EXPECT_EQ(AssetRoot::candidates("").back(), "assets");
}
