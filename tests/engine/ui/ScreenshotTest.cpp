/*
 * Draws a small form off screen with the software renderer and compares the pixels with a stored
 * picture. The test swaps the fixture's fake font for a real one, builds the controls, steps
 * frames to lay them out and set the focus, then renders the tree and reads the pixels back. After
 * the comparison, a few sampled pixels are checked against expected colours, independent of the
 * stored picture.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/HSlider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/LineEdit.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ProgressBar.hpp"
#include "engine/ui/VBox.hpp"

using namespace zorvat;
using zorvat::test::compare_golden;
using zorvat::test::load_rgba;
using namespace zorvat::test;

namespace {

// The renderer, the viewport, the pixel lookup and the comparison all use this one size, so they
// must change together, along with the golden picture.
const int W = 320, H = 300;


// Returns the four channel bytes of one pixel in a row-by-row picture W pixels wide: (9, 9) starts
// at byte (9 * 320 + 9) * 4 = 11556. There is no range check, so x and y must lie inside the
// picture, and the pointer lasts only as long as the vector is left unchanged.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& px, int x, int y) {
  return &px[(static_cast<std::size_t>(y) * W + x) * 4];
}

}  // namespace

class Screenshot : public UiTest {};

// A small form through the software renderer, against a golden picture.
TEST_F(Screenshot, FormMatchesTheGolden) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  renderer->clear_color = Color::hex("#0A1016");
  auto real = Font::load(std::string(ZORVAT_SOURCE_DIR) +
                         "/.deps/node_modules/@fontsource/rajdhani/files/rajdhani-latin-600-normal.woff2");
  ASSERT_TRUE(real) << "fonts missing: run scripts/install-deps";
  // The gui holds this same theme object, so the change reaches it. It is made before any control
  // exists, so the form is measured with the real font from the start.
  theme->font = real;
  theme->font_size = 20;
  gui->set_viewport_size({W, H});

  auto* panel = add<Panel>();
  panel->set_anchors_preset(Control::Preset::FULL_RECT);
  panel->set_offsets(8, 8, -8, -8);
  auto* column = panel->make_child<VBox>();
  column->set_separation(8);
  column->make_child<Label>("CALLSIGN")->set_font_color(Color::hex("#FFB547"));
  auto* edit = column->make_child<LineEdit>();
  edit->set_placeholder("e.g. 1042");
  auto* grid = column->make_child<Grid>(2);
  grid->set_h_separation(8);
  grid->set_v_separation(6);
  Button* buttons[4];
  const char* names[4] = {"HOST", "JOIN", "BACK", "START"};
  for (int i = 0; i < 4; ++i) {
    buttons[i] = grid->make_child<Button>(names[i]);
    buttons[i]->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  }
  // One disabled button, and START focused further down, put these two states into the picture
  // beside the normal one.
  buttons[2]->set_disabled(true);
  auto* row = column->make_child<HBox>();
  auto* sound = row->make_child<Label>("SOUND");
  sound->set_custom_minimum_size({90, 0});
  sound->set_v_align(Label::VAlign::CENTER);
  auto* slider = row->make_child<HSlider>();
  slider->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  slider->set_step(0.05);
  slider->set_value(0.7);
  auto* bar = column->make_child<ProgressBar>();
  bar->set_custom_minimum_size({0, 10});
  bar->set_value(0.4);
  // The form is laid out once before the focus is taken, and a second frame runs so the picture is
  // drawn after the focus change.
  frame();
  buttons[3]->grab_focus();
  frame();

  renderer->render(tree);
  auto px = renderer->read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H * 4);

  // At most 320 * 300 / 200 = 480 pixels, half a percent of the picture, may be off. The same
  // limit is passed here and checked below.
  auto g = compare_golden(px, W, H, "tests/engine/ui/golden/form.png", 24, W * H / 200);
  // Comes before the check for a found golden: a run that has just written the picture has nothing
  // to compare and ends as skipped.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, W * H / 200) << "pixels off the golden; actual written to " << ::testing::TempDir();

  // Checks that hold whatever the golden says: the progress fill is the theme's cyan left of
  // 40 % and the track right of it, and the panel's chamfered corner shows the clear colour.
  Rect2 br = bar->get_global_rect();
  int y = static_cast<int>(br.center().y);
  // The bar stands at 0.4, so points at 20 % and 70 % of its width lie well inside the fill and
  // the track, away from the boundary.
  const std::uint8_t* fill = pixel(px, static_cast<int>(br.position.x + br.size.x * 0.2f), y);
  const std::uint8_t* track = pixel(px, static_cast<int>(br.position.x + br.size.x * 0.7f), y);
  EXPECT_GT(fill[1], 150);
  EXPECT_LT(track[1], 60);
  // The panel starts at (8, 8), so (9, 9) lies within its rectangle and shows the clear colour
  // only because the corner is cut off.
  const std::uint8_t* corner = pixel(px, 9, 9);
  EXPECT_EQ(corner[0], 0x0A);
  EXPECT_EQ(corner[2], 0x16);
}
