/*
 * Checks the map's blinking, flickering and glowing lights at fixed clock values, with no renderer
 * involved. MapFx is tested through its static rules and through the commands on its canvas, Glow
 * through its canvas alone. In both canvas tests setup comes first and update_canvas second,
 * because the commands counted are the ones that call records.
 */
#include <gtest/gtest.h>

#include "world/map/Glow.hpp"
#include "world/map/MapFx.hpp"

using namespace zorvat;

TEST(MapFx, BlinkersAndNeonFollowTheClock) {
  struct Blink {
    float phase;
    double clock;
    bool lit;
  };
  // The phase shifts the clock: with phase 1.5 the lamp is dark at 0 s but lit at 0.15 s, where
  // 1.65 has already wrapped into the lit start of the next cycle.
  for (const Blink& c : {Blink{0, 0, true}, Blink{0, 0.24, true}, Blink{0, 0.26, false}, Blink{0, 1.61, true},
                         Blink{1.5f, 0.0, false}, Blink{1.5f, 0.15, true}, Blink{6.28f, 0.0, false}}) {
    EXPECT_EQ(MapFx::blinker_lit({{}, {}, c.phase}, c.clock), c.lit) << c.phase << " " << c.clock;
  }
  struct Neon {
    int index;
    double clock;
    float bright;
  };
  // Run i dips while (0.7 t + 1.3 i) mod 5 is under 0.12.
  for (const Neon& c : {Neon{0, 0, 0.25f}, Neon{0, 0.15, 0.25f}, Neon{0, 0.2, 1.0f}, Neon{1, 0, 1.0f},
                        Neon{1, 3.75 / 0.7, 0.25f}, Neon{0, 5.0 / 0.7 + 0.01, 0.25f}}) {
    EXPECT_FLOAT_EQ(MapFx::neon_brightness(c.index, c.clock), c.bright) << c.index << " " << c.clock;
  }
}

TEST(MapFx, RedrawsOnlyEveryTwelfthOfASecond) {
  MapFx fx;
  fx.setup({{{10, 10}, {1, 0, 0, 1}, 0.0f}}, {{{0, 0}, {80, 0}, {0, 1, 0, 1}}});
  fx.update_canvas();
  // Lit blinker: two discs; neon: two lines.
  EXPECT_EQ(fx.canvas().commands().size(), 4u);
  // The steps add up to 0.10 s with no redraw due and to 0.13 s with one. Counted on from there,
  // 0.23 s is too early again and 0.33 s is due.
  fx.advance(0.05);
  EXPECT_FALSE(fx.is_redraw_queued());
  fx.advance(0.05);
  EXPECT_FALSE(fx.is_redraw_queued());
  fx.advance(0.03);
  EXPECT_TRUE(fx.is_redraw_queued());
  fx.update_canvas();
  EXPECT_EQ(fx.canvas().commands().size(), 4u) << "the blinker is still lit at 0.13 s";
  fx.advance(0.1);
  EXPECT_FALSE(fx.is_redraw_queued());
  fx.advance(0.1);
  ASSERT_TRUE(fx.is_redraw_queued());
  fx.update_canvas();
  EXPECT_EQ(fx.canvas().commands().size(), 2u) << "the blinker is dark at 0.33 s";
}

TEST(Glow, EachLampIsAWidePoolAndABrightCore) {
  Glow glow;
  const Color amber{1.0f, 0.7f, 0.3f, 1.0f};
  glow.setup({{{100, 200}, amber}});
  glow.update_canvas();
  const Canvas& c = glow.canvas();
  ASSERT_EQ(c.commands().size(), 2u);
  struct Want {
    Rect2 rect;
    float alpha;
  };
  // Both squares are centred on the lamp at (100, 200): 100 - 130 = -30 and 200 - 130 = 70 for the
  // pool, 60 and 160 for the core.
  const Want want[] = {{{-30, 70, 260, 260}, 0.42f}, {{60, 160, 80, 80}, 0.6f}};
  for (int i = 0; i < 2; ++i) {
    const auto& cmd = c.commands()[static_cast<std::size_t>(i)];
    EXPECT_EQ(cmd.kind, Canvas::Kind::TEXTURE);
    const SDL_Vertex& v0 = c.vertices()[static_cast<std::size_t>(cmd.first_vertex)];
    const SDL_Vertex& v2 = c.vertices()[static_cast<std::size_t>(cmd.first_vertex + 2)];
    EXPECT_EQ((Rect2{v0.position.x, v0.position.y, v2.position.x - v0.position.x, v2.position.y - v0.position.y}),
              want[i].rect);
    EXPECT_EQ(v0.color.a, amber.with_alpha(want[i].alpha).a8());
    EXPECT_EQ(v0.color.g, amber.g8());
  }
}
