/*
 * Runs the main loop without a window and checks when it steps, draws, stops and gives memory
 * back. The loop tests parse launch options, open the loop on a tree and call iterate until it
 * returns false, then compare the loop's results with counters kept by small nodes in the tree.
 * The last test needs no loop: it calls the static memory functions and watches the process's
 * resident size.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/MainLoop.hpp"

using namespace zorvat;

namespace {

// Counts fixed steps and frames separately, so that a test can compare the two. It asks the tree
// to quit with code 3 in frame quit_at; the default of -1 never matches, because frames counts up
// from 1.
class Counter : public Node {
 public:
  int steps = 0;
  int frames = 0;
  int quit_at = -1;

 protected:
  void physics_process(double) override { ++steps; }
  void process(double) override {
    if (++frames == quit_at) tree()->quit(3);
  }
};

// A red square that counts its recordings and redraws every frame, as an animated item does.
class Square : public CanvasItem {
 public:
  int draws = 0;

 protected:
  void process(double) override { queue_redraw(); }
  void draw(Canvas& c) override {
    ++draws;
    c.draw_rect({0, 0, 16, 16}, Color{1, 0, 0, 1});
  }
};

}  // namespace

TEST(MainLoop, FastHeadlessRunsOneFixedStepPerFrameAndStopsAfterN) {
  SceneTree tree;
  auto* counter = tree.root()->make_child<Counter>();
  LaunchOptions o = LaunchOptions::parse({"--headless", "--fast", "--frames", "5"});
  MainLoop loop(tree, o);
  ASSERT_TRUE(loop.open({"t", 64, 48})) << loop.error();
  int calls = 0;
  while (loop.iterate()) ++calls;
  // Iterate returns true for frames 1 to 4 and false from the fifth, which still runs in full and
  // is counted.
  EXPECT_EQ(calls, 4) << "the fifth frame reports the end";
  EXPECT_EQ(loop.frames_done(), 5);
  EXPECT_EQ(counter->frames, 5);
  EXPECT_EQ(counter->steps, 5) << "fast mode advances exactly 1/60 s a frame";
  EXPECT_EQ(loop.exit_code(), 0);
  EXPECT_FALSE(loop.iterate()) << "stays stopped";
}

TEST(MainLoop, TreeQuitEndsTheLoopWithItsCode) {
  SceneTree tree;
  auto* counter = tree.root()->make_child<Counter>();
  counter->quit_at = 3;
  MainLoop loop(tree, LaunchOptions::parse({"--headless", "--fast"}));
  ASSERT_TRUE(loop.open({"t", 64, 48})) << loop.error();
  while (loop.iterate()) {
  }
  // The frame that asks to quit still counts as done.
  EXPECT_EQ(loop.frames_done(), 3);
  EXPECT_EQ(loop.exit_code(), 3);
}

// Headless frames nobody looks at are not drawn; the one a screenshot asks for is, whole.
TEST(MainLoop, HeadlessDrawsOnlyTheFrameAScreenshotAsksFor) {
  const std::string shot = (std::filesystem::temp_directory_path() / "zorvat_mainloop_shot.png").string();
  // A picture left by an earlier run would let the load below succeed without anything being
  // written.
  std::remove(shot.c_str());
  struct Case {
    std::vector<std::string> args;
    int draws;
  };
  const Case cases[] = {
      {{"--headless", "--fast", "--frames", "30"}, 0},
      {{"--headless", "--fast", "--frames", "30", "--screenshot", shot}, 1},
  };
  for (const Case& c : cases) {
    SceneTree tree;
    auto* square = tree.root()->make_child<Square>();
    MainLoop loop(tree, LaunchOptions::parse(c.args));
    ASSERT_TRUE(loop.open({"t", 32, 32})) << loop.error();
    while (loop.iterate()) {
    }
    EXPECT_EQ(loop.frames_done(), 30);
    // The square asks for a redraw in all 30 frames, but recording happens only when a frame is
    // drawn: never in the first case, once in the second.
    EXPECT_EQ(square->draws, c.draws) << c.args.size();
  }
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << "the screenshot was written";
  // A loaded PNG may come in another pixel layout. RGBA32 fixes the byte order as red, green,
  // blue, alpha on any machine, so px[0] to px[2] can be compared directly.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::remove(shot.c_str());
}

TEST(MainLoop, FreedSmallBlocksGoBackOnceEnoughGather) {
  MainLoop::return_freed_memory();
  MainLoop::trim_freed_memory();  // start from a clean mark
  // Resident memory in MB, from the second field of statm, counted here as pages of 4096 bytes.
  // The result is negative if the file is missing or unreadable, which the caller takes as a
  // reason to skip.
  auto resident_mb = [] {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1.0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
  };
  // 24 MB of blocks under the mapping threshold, each followed by one that stays, so the
  // freed ones are holes the heap cannot give back from its top.
  std::vector<std::vector<char>> freed, kept;
  // 24 * 16 = 384 rounds of 64 KB make 24 MB. Filling the blocks with a character touches their
  // pages, so they count as resident.
  for (int i = 0; i < 24 * 16; ++i) {
    freed.emplace_back(64 * 1024, 'x');
    kept.emplace_back(64, 'k');
  }
  const double full = resident_mb();
  if (full < 0) GTEST_SKIP() << "no /proc here";
  freed.clear();
  freed.shrink_to_fit();
  const double holes = resident_mb();
  EXPECT_TRUE(MainLoop::trim_freed_memory());
#if defined(__GLIBC__)
  // Asks for 10 of the 24 MB only, as the heap may keep some of it. The drop is checked on glibc
  // alone, while the return values are checked everywhere.
  EXPECT_LT(resident_mb(), holes - 10.0) << "full " << full << " MB, with holes " << holes << " MB";
#endif
  EXPECT_FALSE(MainLoop::trim_freed_memory()) << "nothing new lies free";
}
