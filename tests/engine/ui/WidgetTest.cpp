/*
 * Checks single widgets and their drawing helpers: text entry, sliders, progress bars, flat
 * styles, picture placement and text wrapping. Tests that need focus, input or frames use the
 * fixture and send events as a user would, while the others build the object directly without a
 * tree. Results are read from the widget's state, from lists filled by its signals, or from the
 * draw commands on a canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/ui/HSlider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LineEdit.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "engine/ui/StyleBoxFlat.hpp"
#include "engine/ui/TextPainter.hpp"
#include "engine/ui/TextureRect.hpp"

using namespace zorvat;
using namespace zorvat::test;

// Starts each test with a focused, empty 300 x 40 field and collects what its two signals report.
// The frame in SetUp runs before the focus is taken, so the field has been through a layout by
// then.
class LineEditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    edit = add<LineEdit>();
    edit->set_size({300, 40});
    edit->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
    edit->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
    frame();
    edit->grab_focus();
  }
  LineEdit* edit = nullptr;
  std::vector<std::string> changes, submitted;
};

TEST_F(LineEditTest, MaxLengthCountsCharactersAndCutsTypingAndSetText) {
  edit->set_max_length(4);
  type("ab");
  // Only two places are left, so "ç" and "d" go in and "€" is dropped. The part that fits is kept
  // rather than the whole text being refused.
  type("çd€");  // two-byte and three-byte characters count as one each
  EXPECT_EQ(edit->get_text(), "abçd");
  type("x");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abçd"})) << "a full field types nothing and reports nothing";
  edit->set_text("123456");
  EXPECT_EQ(edit->get_text(), "1234");
  // A lower limit also cuts the text already present and pulls the caret back to the new end.
  edit->set_max_length(2);
  EXPECT_EQ(edit->get_text(), "12");
  EXPECT_EQ(edit->get_caret(), 2);
}

TEST_F(LineEditTest, EditingKeysSelectAllAndSubmit) {
  type("1042");
  // The caret moves between "4" and "2", so Backspace removes the "4". Home and Delete then remove
  // the "1" from the front.
  tap_key(SDL_SCANCODE_LEFT);
  tap_key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(edit->get_text(), "102");
  tap_key(SDL_SCANCODE_HOME);
  tap_key(SDL_SCANCODE_DELETE);
  EXPECT_EQ(edit->get_text(), "02");
  tap_key(SDL_SCANCODE_A, InputBinding::MOD_CTRL);
  EXPECT_EQ(edit->get_selected_text(), "02");
  type("7");
  EXPECT_EQ(edit->get_text(), "7") << "typing replaces the selection";
  tap_key(SDL_SCANCODE_RETURN);
  // Submitting reports the text and leaves it in the field, as the check after the next typing
  // shows.
  EXPECT_EQ(submitted, (std::vector<std::string>{"7"}));
  type("\n\t");
  EXPECT_EQ(edit->get_text(), "7") << "one line: control characters are dropped";
  EXPECT_EQ(gui->focus_owner(), edit) << "arrows inside the field do not move the focus";
}

TEST_F(LineEditTest, AsksForTheNumberKeypadWhileFocused) {
  edit->numeric_keypad = true;
  edit->release_focus();
  EXPECT_FALSE(gui->text_input().active);
  edit->grab_focus();
  EXPECT_TRUE(gui->text_input().active);
  EXPECT_TRUE(gui->text_input().numeric);
  EXPECT_EQ(gui->text_input().rect, Rect2(0, 0, 300, 40));
  type("5");
  edit->hide();
  EXPECT_FALSE(gui->text_input().active) << "a hidden field gives the text entry back";
  // The hidden field no longer receives typing, so the text stays at "5".
  type("6");
  EXPECT_EQ(edit->get_text(), "5");
}

TEST_F(UiTest, SliderStepsClampsAndReportsOnlyChanges) {
  auto* s = add<HSlider>();
  s->set_range(0, 1);
  s->set_step(0.05);
  s->set_size({222, 22});  // the track spans 11..211: 200 px
  std::vector<double> seen;
  s->value_changed.connect([&](double v) { seen.push_back(v); });
  frame();
  struct Case {
    double set;
    double want;
  };
  // Values snap to the nearest step: 0.52 / 0.05 = 10.4 gives 10 steps, or 0.5, and 0.53 / 0.05 =
  // 10.6 gives 11, or 0.55. Out-of-range values go to the nearer end. The last case sets the value
  // already held, so five calls give four reports.
  const Case cases[] = {{0.52, 0.5}, {0.53, 0.55}, {-3, 0}, {7, 1}, {1, 1}};
  for (const auto& c : cases) {
    s->set_value(c.set);
    EXPECT_NEAR(s->get_value(), c.want, 1e-9) << c.set;
  }
  EXPECT_EQ(seen.size(), 4u) << "setting the same value again reports nothing";
  s->grab_focus();
  tap_key(SDL_SCANCODE_LEFT);
  tap_key(SDL_SCANCODE_LEFT);
  // Two steps down from 1 give 0.9. Three steps up would reach 1.05 and stop at 1.
  EXPECT_NEAR(s->get_value(), 0.9, 1e-9);
  tap_key(SDL_SCANCODE_RIGHT);
  tap_key(SDL_SCANCODE_RIGHT);
  tap_key(SDL_SCANCODE_RIGHT);
  EXPECT_NEAR(s->get_value(), 1.0, 1e-9) << "stepping stops at the end";
  // The left and right arrows are used up by the slider and do not move the focus.
  EXPECT_EQ(gui->focus_owner(), s);
  // A press jumps to the pointer and snaps: 0.26 of the track is 5.2 steps, so 5 steps, or 0.25.
  mouse_button({11 + 200 * 0.26f, 11}, true);
  EXPECT_NEAR(s->get_value(), 0.25, 1e-9);
  // The pointer is now beyond the slider's own 222 px, and the drag still controls it.
  mouse_move({300, 11}, {250, 0}, true);
  mouse_button({300, 11}, false);
  EXPECT_NEAR(s->get_value(), 1.0, 1e-9) << "a drag past the end clamps";
  // A range that is no whole number of steps still reaches its maximum.
  s->set_range(0, 10);
  // The steps from 0 are 3, 6 and 9, yet 10 is accepted as the maximum. Elsewhere snapping holds:
  // 7.4 / 3 is about 2.5 but below it, so two steps, or 6.
  s->set_step(3);
  s->set_value(10);
  EXPECT_EQ(s->get_value(), 10);
  s->set_value(7.4);
  EXPECT_EQ(s->get_value(), 6);
}

TEST(ProgressBar, RatioIsClampedAndSafeOnAnEmptyRange) {
  ProgressBar bar;
  bar.set_value(0.5);
  EXPECT_EQ(bar.get_ratio(), 0.5);
  bar.set_value(2.0);
  EXPECT_EQ(bar.get_ratio(), 1.0);
  // With equal ends the range has no length to divide by, so the ratio is defined as 0.
  bar.set_range(5, 5);
  EXPECT_EQ(bar.get_ratio(), 0.0);
}

TEST(StyleBoxFlat, ChamferCutsEachCornerWithOneStraightEdge) {
  StyleBoxFlat box;
  box.set_chamfer_all(10);
  std::vector<Vec2> pts;
  box.contour({0, 0, 100, 50}, {}, pts);
  // Two points a corner, clockwise on screen from the left end of the top-left cut. Each cut runs
  // 10 px along both sides.
  EXPECT_EQ(pts, (std::vector<Vec2>{{0, 10}, {10, 0}, {90, 0}, {100, 10}, {100, 40}, {90, 50}, {10, 50}, {0, 40}}));
  // A 2 px border: the inner cut keeps the 45-degree slope, 2 px in from the outer one.
  box.contour({0, 0, 100, 50}, {2, 2, 2, 2}, pts);
  // The same list is passed again and still holds eight points, so contour() replaces its contents
  // rather than adding to them.
  ASSERT_EQ(pts.size(), 8u);
  // Both cuts are lines of the form x + y = c, and the distance between two such lines is the
  // difference of their c divided by the square root of 2.
  float outer_line = 0 + 10, inner_line = pts[0].x + pts[0].y;
  EXPECT_NEAR((inner_line - outer_line) / std::sqrt(2.0f), 2.0f, 1e-3f);
  EXPECT_NEAR(pts[0].x, 2.0f, 1e-4f);
  // Cuts larger than the box are held to half its short side.
  box.set_chamfer_all(80);
  box.contour({0, 0, 100, 50}, {}, pts);
  // The limit is 50 / 2 = 25, so the left end of the first cut sits halfway down the side.
  EXPECT_EQ(pts[0], Vec2(0, 25));
}

TEST(StyleBoxFlat, DrawsFillBorderAndShadowOnlyWhenAsked) {
  StyleBoxFlat box;
  box.anti_aliased = false;
  Canvas plain, bordered, shadowed;
  box.draw(plain, {0, 0, 40, 20});
  box.set_border_width_all(2);
  box.draw(bordered, {0, 0, 40, 20});
  box.shadow_color = {0, 0, 0, 0.5f};
  box.shadow_size = 4;
  box.draw(shadowed, {0, 0, 40, 20});
  EXPECT_EQ(plain.commands().size(), 1u);
  EXPECT_EQ(bordered.commands().size(), 5u) << "fill and four border sides";
  EXPECT_GT(shadowed.commands().size(), bordered.commands().size());
  // The shadow reaches 4 px out on each side: 40 + 8 by 20 + 8, starting at (-4, -4).
  EXPECT_EQ(shadowed.bounds(), Rect2(-4, -4, 48, 28));
  Canvas none;
  // A box without width draws nothing at all, even with the border and shadow still set.
  box.draw(none, {0, 0, 0, 20});
  EXPECT_TRUE(none.empty());
}

TEST(TextureRect, CoverFillsTheRectAndCutsTheOverflowEvenly) {
  std::vector<std::uint8_t> px(200 * 100 * 4, 255);
  auto tex = Texture::from_pixels(px.data(), 200, 100);
  TextureRect r;
  r.set_texture(tex);
  EXPECT_EQ(r.get_combined_minimum_size(), Vec2(200, 100));
  r.set_expand(true);
  // With expand on, the picture's own size no longer holds the control open, so it can be made
  // smaller than the texture.
  EXPECT_EQ(r.get_combined_minimum_size(), Vec2(0, 0));
  r.set_size({100, 100});
  // No tree is running here, so the layout is called directly.
  r.layout_now();
  struct Case {
    TextureRect::Stretch mode;
    Rect2 rect, source;
  };
  using S = TextureRect::Stretch;
  // A 200 x 100 texture in a 100 x 100 control. Fitting scales by 0.5 to 100 x 50 and leaves (100
  // - 50) / 2 = 25 above. Covering scales by 1 and takes the middle 100 px of the source, cutting
  // 50 from each side. Centring without scaling sticks out by 50 on the left and right.
  const Case cases[] = {
      {S::SCALE, {0, 0, 100, 100}, {0, 0, 200, 100}},
      {S::KEEP_ASPECT_CENTERED, {0, 25, 100, 50}, {0, 0, 200, 100}},
      {S::KEEP_ASPECT_COVERED, {0, 0, 100, 100}, {50, 0, 100, 100}},
      {S::KEEP_CENTERED, {-50, 0, 200, 100}, {0, 0, 200, 100}},
  };
  for (const auto& c : cases) {
    r.set_stretch(c.mode);
    auto p = r.placement();
    EXPECT_EQ(p.rect, c.rect) << static_cast<int>(c.mode);
    EXPECT_EQ(p.source, c.source) << static_cast<int>(c.mode);
  }
}

TEST(TextPainter, WrapsAtSpacesAndCutsWordsWiderThanTheLine) {
  FakeFont f;  // 10 px a character at size 20
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> want;
  };
  // 75 px hold seven characters, just enough for "one two", and the space at the break is dropped.
  // A word too wide for 40 px is cut every four letters. An empty line between breaks is kept, and
  // empty text still gives one empty line.
  const Case cases[] = {
      {"one two three", 75, {"one two", "three"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"a\n\nb", 100, {"a", "", "b"}},
      {"", 100, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPainter::wrap(f, c.text, 20, c.width), c.want) << c.text;
}

TEST_F(UiTest, ClippedLabelCropsGlyphsAtTheEdge) {
  auto* label = add<Label>("abcdef");  // 60 px wide
  label->set_clip_text(true);
  label->set_size({35, 20});
  frame();
  EXPECT_EQ(label->get_size(), Vec2(35, 20)) << "clipped text asks for no width";
  // Fills the label's canvas directly, so the draw commands can be read without a renderer.
  label->update_canvas();
  // 35 px show three full glyphs and 5 px of the fourth. The last two lie wholly outside and
  // produce no command, and the bounds ending at 35 show that the fourth is cropped.
  EXPECT_EQ(label->canvas().commands().size(), 4u) << "a, b, c and half of d";
  EXPECT_EQ(label->canvas().bounds(), Rect2(0, 0, 35, 20));
}
