/*
 * Tests the shared UI style helpers by reading the styles they build and by playing pointer, key
 * and clock input against live widgets. The fixtures derive from KitTest: a widget is added to the
 * tree's root, a short run lets it settle, and then its state is read. Animated changes are
 * sampled by running the clock in small slices, so the order of runs and reads matters. Sound gaps
 * are measured on now_ms, which the click test moves on by hand. Text is drawn into a bare canvas
 * and judged by the bounds of what was drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KitFixture.hpp"
#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/kit/CoverArt.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/kit/Style.hpp"

using namespace zorvat;
using namespace zorvat::test;

TEST(StyleCommas, GroupsDigitsInThreesFromTheRight) {
  struct Case { std::int64_t n; const char* text; };
  // The negative cases show that the sign doesn't count as a digit: -500 stays as it is and never
  // becomes "-,500".
  const Case cases[] = {
      {0, "0"},           {12, "12"},           {999, "999"},
      {1000, "1,000"},    {1500, "1,500"},      {99999, "99,999"},
      {100000, "100,000"}, {1500000, "1,500,000"}, {1234567890123, "1,234,567,890,123"},
      {-1500, "-1,500"},  {-500, "-500"},
  };
  for (const Case& c : cases) EXPECT_EQ(Style::commas(c.n), c.text) << c.n;
}

TEST(StyleBox, CutsEachCornerOnceByEightTenthsOfTheRadius) {
  struct Case { float radius; float cut; };
  // The cut is eight tenths of the radius with the fraction dropped, not rounded: 12 gives 9.6 and
  // so 9, 14 gives 11.2 and so 11, 6 gives 4.8 and so 4.
  const Case cases[] = {{12, 9}, {14, 11}, {10, 8}, {6, 4}, {0, 0}};
  for (const Case& c : cases) {
    auto b = Style::box(Palette::AMBER, Palette::INK, 3, c.radius);
    std::vector<Vec2> outline;
    b->contour({{0, 0}, {100, 60}}, {}, outline);
    // A radius of 0 has no corners to cut, so only the border, margins and smoothing below are
    // checked for it.
    if (c.cut > 0) {
      // Two points per corner: one straight cut, not a curve.
      ASSERT_EQ(outline.size(), 8u) << c.radius;
      // The outline starts at the top-left corner: the first point lies on the left edge, cut
      // pixels down, and the second on the top edge, cut pixels in.
      EXPECT_FLOAT_EQ(outline[0].y, c.cut) << c.radius;
      EXPECT_FLOAT_EQ(outline[1].x, c.cut) << c.radius;
    }
    EXPECT_EQ(b->border_width, (std::array<float, 4>{3, 3, 3, 3}));
    // Margins and border are the same for every radius in the table, so a change of corner size
    // must not move a button's text.
    EXPECT_EQ(b->content_margin, (std::array<float, 4>{18, 10, 18, 10}));
    EXPECT_TRUE(b->anti_aliased);
  }
}

class StyleButton : public KitTest {
 protected:
  // The root owns the button and the returned pointer only borrows it. The short run comes before
  // the tests read its size or rectangle.
  Button* place(bool primary, Vec2 at = {100, 100}) {
    auto* b = tree.root()->add_child(Style::button(*game, "DEPLOY", primary));
    b->set_position(at);
    run(0.02);
    return b;
  }
  // Reads the rectangle at the moment of the call, so it has to be asked again after the button
  // moves or changes size.
  static Vec2 middle(Button* b) { return b->get_global_rect().center(); }
};

TEST_F(StyleButton, LooksFollowTheStateForBothKinds) {
  using S = Button::State;
  const Color dark = Style::DARK_TEXT;
  Button* p = place(true);
  EXPECT_GE(p->get_size().y, 56.0f);
  EXPECT_EQ(p->get_style(S::NORMAL).bg_color, Palette::AMBER);
  EXPECT_EQ(p->get_style(S::HOVER).bg_color, Palette::AMBER.lightened(0.15f));
  EXPECT_EQ(p->get_style(S::PRESSED).bg_color, Palette::AMBER.darkened(0.2f));
  EXPECT_EQ(p->get_style(S::FOCUS).border_color, Palette::INK);
  EXPECT_EQ(p->get_style(S::FOCUS).border_width[0], 3.0f);
  // The focus style is a border with no fill: alpha 0 leaves only the ring, 3 px on the primary
  // button and 2 px on the secondary one.
  EXPECT_EQ(p->get_style(S::FOCUS).bg_color.a, 0.0f);
  for (S s : {S::NORMAL, S::HOVER, S::PRESSED, S::DISABLED}) EXPECT_EQ(p->get_font_color(s), dark);

  Button* q = place(false, {100, 300});
  EXPECT_EQ(q->get_style(S::HOVER).border_color, Palette::CYAN);
  EXPECT_EQ(q->get_style(S::PRESSED).border_color, Palette::CYAN);
  EXPECT_NE(q->get_style(S::NORMAL).border_color, Palette::CYAN);
  EXPECT_EQ(q->get_style(S::FOCUS).border_color, Palette::CYAN);
  EXPECT_EQ(q->get_style(S::FOCUS).border_width[0], 2.0f);
  EXPECT_EQ(q->get_font_color(S::NORMAL), Palette::INK);
  EXPECT_EQ(q->get_font_color(S::PRESSED), Palette::CYAN);
  EXPECT_NE(q->get_font_color(S::DISABLED), Palette::INK);
  // Held down, the secondary button shows its pressed look.
  mouse_button(middle(q), true);
  EXPECT_EQ(q->draw_state(), S::PRESSED);
  mouse_button(middle(q), false);
  // Focus comes from the pointer and from keys.
  EXPECT_EQ(q->focus_mode, Control::FocusMode::ALL);
}

// Relative luminance contrast of text over a fill, 1 (none) to 21.
float contrast(Color a, Color b) {
  // Each channel is turned from sRGB to linear light before weighting, because the ratio is
  // defined on light and not on stored values. Alpha is ignored. White on black gives (1 + 0.05) /
  // (0 + 0.05) = 21.
  auto lum = [](Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  float x = lum(a), y = lum(b);
  // Taking the larger luminance on top makes the order of the two colours irrelevant and keeps the
  // result at 1 or above.
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// A disabled button must still say what it is: LOCKED, BUY, ✓ EQUIPPED.
TEST_F(StyleButton, DisabledTextStaysReadableOnItsFill) {
  using S = Button::State;
  for (bool primary : {true, false}) {
    Button* b = place(primary);
    b->set_disabled(true);
    const Color fill = b->get_style(S::DISABLED).bg_color;
    EXPECT_GE(contrast(b->get_font_color(S::DISABLED), fill), 3.0f) << (primary ? "primary" : "secondary");
    // Set apart from the enabled look.
    EXPECT_NE(fill, b->get_style(S::NORMAL).bg_color) << (primary ? "primary" : "secondary");
    // Both rounds place their button at the same spot, so the first is freed before the second
    // arrives.
    b->queue_free();
  }
}

TEST_F(StyleButton, ClickPlaysOnEveryPressFromPointerAndKeys) {
  Button* b = place(false);
  int presses = 0;
  b->pressed.connect([&] { ++presses; });
  mouse_button(middle(b), true);
  EXPECT_EQ(clicks(), 0) << "a press is on release over the button";
  mouse_button(middle(b), false);
  EXPECT_EQ(clicks(), 1);
  // Without this step the second click could fall inside the gap and stay silent, although the
  // press itself counts.
  now_ms += 1000;  // past the click's repeat gap
  b->grab_focus();
  tap_key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(clicks(), 2);
  // Released away from it: no press, no click.
  now_ms += 1000;
  // The clock has just been moved on, so the repeat gap can't be what keeps this click silent;
  // only the release away from the button can.
  mouse_button(middle(b), true);
  mouse_button({700, 550}, false);
  EXPECT_EQ(clicks(), 2);
  b->set_disabled(true);
  mouse_button(middle(b), true);
  mouse_button(middle(b), false);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(StyleButton, ShrinksAroundItsCentreThenSpringsBack) {
  Button* b = place(true);
  // The resting place and size are taken before the press, since the animation changes both
  // position and scale.
  Vec2 rest = b->position, size = b->get_size();
  mouse_button(middle(b), true);
  // Frames of 10 ms: the low point is reached by 0.05 s, then the spring overshoots.
  float low = 2.0f, peak = 0.0f;
  Vec2 at_low;
  int frames_to_low = 0;
  for (int i = 1; i <= 30; ++i) {
    run(0.01);
    // The strict comparison keeps the first frame that reaches the low point, which is what
    // frames_to_low has to measure.
    if (b->scale.x < low) {
      low = b->scale.x;
      at_low = b->position;
      frames_to_low = i;
    }
    peak = std::max(peak, b->scale.x);
  }
  EXPECT_NEAR(low, Style::PRESS_SCALE, 0.002f);
  EXPECT_LE(frames_to_low, 7);
  // Scaled around the middle: the top-left moved in by 3 % of the size.
  EXPECT_NEAR(at_low.x, rest.x + size.x * 0.03f, 0.2f);
  EXPECT_NEAR(at_low.y, rest.y + size.y * 0.03f, 0.2f);
  EXPECT_GT(peak, 1.0f) << "the spring overshoots";
  // The mouse button is still down here, 0.3 s after the press, so the spring back doesn't wait
  // for the release.
  EXPECT_FLOAT_EQ(b->scale.x, 1.0f);
  EXPECT_NEAR(b->position.x, rest.x, 0.01f);
  mouse_button(middle(b), false);
}

TEST_F(StyleButton, BrightensWhileHoveredUnlessDisabled) {
  Button* b = place(false);
  mouse_move(middle(b));
  run(0.04);
  // At 0.04 s the fade must be part way, and by 0.09 s it must be complete, so both a jump and a
  // slow fade would fail.
  EXPECT_GT(b->modulate.r, 1.0f);
  EXPECT_LT(b->modulate.r, Style::HOVER_BRIGHTNESS);
  run(0.05);
  EXPECT_FLOAT_EQ(b->modulate.r, Style::HOVER_BRIGHTNESS);
  EXPECT_FLOAT_EQ(b->modulate.b, Style::HOVER_BRIGHTNESS);
  mouse_move({700, 550});
  run(0.08);
  EXPECT_GT(b->modulate.r, 1.0f) << "the way back takes 0.12 s";
  run(0.05);
  EXPECT_FLOAT_EQ(b->modulate.r, 1.0f);

  b->set_disabled(true);
  mouse_move(middle(b));
  run(0.2);
  EXPECT_FLOAT_EQ(b->modulate.r, 1.0f);
}

class StyleKit : public KitTest {};

TEST_F(StyleKit, SmallWidgetsLetThePointerThrough) {
  auto* under = tree.root()->add_child(Style::button(*game, "UNDER"));
  under->set_position({0, 0});
  under->set_size({400, 200});
  int presses = 0;
  under->pressed.connect([&] { ++presses; });
  std::vector<std::unique_ptr<Control>> overs;
  overs.push_back(Style::chip(*game, "NEW", Palette::GREEN));
  overs.push_back(Style::credits(*game, 1500));
  overs.push_back(Style::pill(Style::mono(*game, "x2")));
  overs.push_back(Glyph::make("lock", 40, Palette::INK));
  overs.push_back(Style::backdrop());
  for (auto& o : overs) {
    // The tree takes ownership here and leaves an empty pointer in the list; c stays usable until
    // the widget is removed at the end of the round.
    Control* c = tree.root()->add_child(std::move(o));
    if (!dynamic_cast<HBox*>(c) && c->get_name() != "Backdrop") c->set_position({20, 20});
    run(0.02);
    // The count runs on through all widgets, so each round compares with its own starting value.
    int before = presses;
    mouse_button({30, 30}, true);
    mouse_button({30, 30}, false);
    EXPECT_EQ(presses, before + 1) << c->get_name();
    tree.root()->remove_child(c);
  }
}

TEST_F(StyleKit, CreditsRowHoldsACoinAndTheGroupedAmount) {
  auto* row = tree.root()->add_child(Style::credits(*game, 1234567, 20));
  run(0.02);
  ASSERT_EQ(row->get_child_count(), 2);
  auto* coin = dynamic_cast<Glyph*>(row->get_child(0));
  auto* amount = dynamic_cast<Label*>(row->get_child(1));
  ASSERT_TRUE(coin && amount);
  EXPECT_EQ(coin->kind, "coin");
  EXPECT_FLOAT_EQ(coin->get_size().x, 21.0f);
  EXPECT_EQ(amount->get_text(), "1,234,567");
  EXPECT_EQ(amount->font(), game->font_mono.get());
  EXPECT_FLOAT_EQ(amount->get_position().x - coin->get_rect().end().x, 8.0f);
  // Both sit in the row's middle.
  EXPECT_NEAR(coin->get_rect().center().y, amount->get_rect().center().y, 0.5f);
}

TEST_F(StyleKit, TextAlignsInsideTheGivenWidth) {
  struct Case { Style::Align align; bool width; float left; };
  // The expected edges come from the measured width, so they hold for whatever the font gives.
  // With a width of 61, centring adds floor(139 * 0.5) = 69 and the text starts at 119.
  const float w = game->font_display->measure("ALERT", 20).x;
  const Case cases[] = {
      {Style::Align::LEFT, true, 50},
      {Style::Align::CENTER, true, 50 + std::floor((200 - w) * 0.5f)},
      {Style::Align::RIGHT, true, 250 - w},
      {Style::Align::RIGHT, false, 50},  // no width: alignment has nothing to act in
  };
  for (const Case& c : cases) {
    // A fresh canvas per case, as the bounds cover everything drawn on it so far.
    Canvas canvas;
    std::optional<float> width;
    if (c.width) width = 200.0f;
    Style::text(*game, canvas, {50, 80}, "ALERT", 20, Palette::INK, c.align, width);
    Rect2 b = canvas.bounds();
    EXPECT_NEAR(b.position.x, c.left, 2.5f) << static_cast<int>(c.align);
    // The baseline sits at the position: capitals end on it.
    EXPECT_NEAR(b.end().y, 80.0f, 1.5f);
  }
}

TEST_F(StyleKit, BackdropCoversTheScreenMirroredAndDarkenedTowardsBlue) {
  Art::set_root(std::string(ZORVAT_SOURCE_DIR) + "/assets/art");
  auto* layer = tree.root()->add_child(Style::backdrop(0.4f));
  run(0.02);
  ASSERT_EQ(layer->get_child_count(), 1);
  auto* art = dynamic_cast<CoverArt*>(layer->get_child(0));
  ASSERT_TRUE(art);
  EXPECT_EQ(art->get_size(), (Vec2{800, 600}));
  EXPECT_TRUE(art->flip_h);
  EXPECT_EQ(art->texture, Art::tex("title_bg_blur"));
  // A darkness of 0.4 leaves 1 - 0.4 = 0.6 of red, and slightly more of green and blue, which
  // gives the blue cast.
  EXPECT_NEAR(art->modulate.r, 0.6f, 1e-5f);
  EXPECT_NEAR(art->modulate.g, 0.62f, 1e-5f);
  EXPECT_NEAR(art->modulate.b, 0.64f, 1e-5f);
  // The art root is static and outlives this test, so it is set back to the relative path for
  // whatever runs next.
  Art::set_root("assets/art");
}
