/*
 * Checks how command-line arguments are split between the engine's options and the game. One table
 * holds lines that must parse with an empty error, the other holds lines that must set it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LaunchOptions.hpp"

using namespace zorvat;

TEST(LaunchOptions, ReadsOptionsThenHandsTheRestToTheGame) {
  struct Case {
    std::vector<std::string> args;
    bool headless, fast;
    int frames;
    std::string screenshot;
    std::vector<std::string> game;
  };
  // The first argument that is not an option ends the parsing, so "--fast" after "smoke" goes to
  // the game and fast stays off. A bare "--" ends it too and is itself dropped.
  const Case cases[] = {
      {{}, false, false, 0, "", {}},
      {{"--headless", "--fast", "--frames", "90"}, true, true, 90, "", {}},
      {{"--headless", "smoke"}, true, false, 0, "", {"smoke"}},
      {{"--screenshot", "out.png", "smoke", "--fast"}, false, false, 0, "out.png", {"smoke", "--fast"}},
      {{"--fast", "--", "--frames"}, false, true, 0, "", {"--frames"}},
  };
  for (const auto& c : cases) {
    LaunchOptions o = LaunchOptions::parse(c.args);
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_TRUE(o.error.empty()) << label << ": " << o.error;
    EXPECT_EQ(o.headless, c.headless) << label;
    EXPECT_EQ(o.fast, c.fast) << label;
    EXPECT_EQ(o.frames, c.frames) << label;
    EXPECT_EQ(o.screenshot, c.screenshot) << label;
    EXPECT_EQ(o.game_args, c.game) << label;
  }
}

TEST(LaunchOptions, RejectsBadCommandLines) {
  // A frame count must be a whole number above zero that fits its type; an explicit 0 fails,
  // although leaving the option out gives 0. Missing or empty values and unknown options fail as
  // well.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--frames", ""},
      {"--frames", "99999999999999999999"}, {"--screenshot"}, {"--screenshot", ""}, {"--fullscreen"},
  };
  for (const auto& args : bad) {
    LaunchOptions o = LaunchOptions::parse(args);
    EXPECT_FALSE(o.error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}
