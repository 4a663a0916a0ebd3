/*
 * Lays the kit's widgets out on one 720 by 420 sheet, renders it off screen and compares the
 * pixels with a stored golden picture. The widgets hang directly under the tree's root at fixed
 * positions, and frames run before the drawing so that layout and focus are in place. A few pixels
 * of the primary button are then checked on their own, which holds even if a wrong golden was
 * stored.
 */
#include <gtest/gtest.h>

#include "tests/support/Golden.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KitFixture.hpp"
#include "core/Palette.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/kit/Glyph.hpp"
#include "ui/kit/StarRow.hpp"
#include "ui/kit/Style.hpp"

using namespace zorvat;
using zorvat::test::compare_golden;
using zorvat::test::load_rgba;
using namespace zorvat::test;

namespace {

// The renderer, the GUI, the pixel lookup and the golden's limits all use this one size.
const int W = 720, H = 420;
constexpr const char* KINDS[] = {"coin",   "star",  "lock",    "map",    "armory", "coop",   "training",
                                 "uplink", "sweep", "salvage", "rescue", "hunt",   "unknown"};


// Four bytes a pixel, row by row, with fractions cut off. Point (17, 187) starts at byte (187 *
// 720 + 17) * 4 = 538628. The point must lie on the sheet, as nothing here checks it.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& px, Vec2 p) {
  return &px[(static_cast<std::size_t>(p.y) * W + static_cast<std::size_t>(p.x)) * 4];
}

}  // namespace

class SampleSheet : public KitTest {};

// Every widget of the kit on one sheet, through the software renderer, against a golden.
TEST_F(SampleSheet, MatchesTheGolden) {
  auto renderer = Renderer::create_offscreen(W, H);
  ASSERT_TRUE(renderer);
  renderer->clear_color = Palette::BG;
  gui->set_viewport_size({W, H});
  Node* root = tree.root();

  root->add_child(Style::title(*game, "ARMORY", "LOADOUT · BAY 2 → READY"))->set_position({16, 12});
  const Color tints[] = {Palette::AMBER, Palette::INK, Palette::CYAN};
  // The count must match KINDS. Both sizes share a centre line: for the first glyph 22 + 12 and 10
  // + 24 are both 34. The last large one ends at 658 + 48 = 706, inside the 720 wide sheet.
  for (int i = 0; i < 13; ++i) {
    Color c = tints[i % 3];
    root->add_child(Glyph::make(KINDS[i], 24, c))->set_position({22.0f + i * 54.0f, 84});
    root->add_child(Glyph::make(KINDS[i], 48, c))->set_position({10.0f + i * 54.0f, 116});
  }
  auto* primary = root->add_child(Style::button(*game, "DEPLOY", true));
  primary->set_position({16, 186});
  primary->set_size({200, 56});
  auto* secondary = root->add_child(Style::button(*game, "BACK"));
  secondary->set_position({232, 186});
  secondary->set_size({200, 56});
  auto* disabled = root->add_child(Style::button(*game, "LOCKED ×"));
  disabled->set_position({448, 186});
  disabled->set_size({200, 56});
  disabled->set_disabled(true);

  root->add_child(Style::chip(*game, "NEW", Palette::GREEN))->set_position({16, 268});
  root->add_child(Style::chip(*game, "×2 XP", Palette::AMBER, 15, true))->set_position({90, 268});
  root->add_child(Style::credits(*game, 1250000))->set_position({200, 262});
  root->add_child(Style::pill(Style::mono(*game, "WAVE 3/5 · 02:41", 18, Palette::INK)))->set_position({440, 262});
  auto* panel = root->add_child(Style::panel());
  panel->set_position({16, 320});
  panel->set_size({300, 84});
  auto* stars = panel->add_child(std::make_unique<StarRow>());
  stars->set_stars({true, true, false});
  root->add_child(Style::label(*game, "Mission complete", 22, Palette::INK))->set_position({336, 330});
  root->add_child(Style::mono(*game, "best 00:03:12"))->set_position({336, 362});
  run(0.05);
  // Focused once the first frames have run, and followed by more, so the picture shows BACK in its
  // focused state.
  secondary->grab_focus();
  run(0.05);

  renderer->render(tree);
  auto px = renderer->read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H * 4);

  // Up to 720 * 420 / 200 = 1512 pixels may differ; the check below repeats the same limit.
  auto g = compare_golden(px, W, H, "tests/ui/golden/kit_sheet.png", 24, W * H / 200);
  // A run that writes the golden ends here as skipped, so the button checks below do not run in
  // it.
  if (g.updated) GTEST_SKIP() << "golden written";
  ASSERT_TRUE(g.found) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  EXPECT_LE(g.off, W * H / 200) << "pixels off the golden; actual written to " << ::testing::TempDir();

  // Whatever the golden says: the primary button's corner is cut (the clear colour shows) while
  // a little further in along the diagonal it is amber, and its middle is amber.
  Rect2 r = primary->get_global_rect();
  const std::uint8_t* corner = pixel(px, r.position + Vec2{1, 1});
  EXPECT_EQ(corner[0], Palette::BG.r8());
  const std::uint8_t* inside = pixel(px, r.position + Vec2{8, 8});
  // Strong red, medium green and weak blue: loose bounds that accept amber without tying the test
  // to one shade.
  EXPECT_GT(inside[0], 200);
  EXPECT_GT(inside[1], 140);
  EXPECT_LT(inside[2], 110);
}
