#include <gtest/gtest.h>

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
#include "ui/Glyph.hpp"
#include "ui/StarRow.hpp"
#include "ui/Style.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

const int W = 720, H = 420;
constexpr const char* KINDS[] = {"coin",   "star",  "lock",    "map",    "armory", "coop",   "training",
                                 "uplink", "sweep", "salvage", "rescue", "hunt",   "unknown"};

std::vector<std::uint8_t> load_rgba(const std::string& path, int& w, int& h) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  w = rgba->w;
  h = rgba->h;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y) * w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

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
  secondary->grab_focus();
  run(0.05);

  renderer->render(tree);
  auto px = renderer->read_pixels();
  ASSERT_EQ(px.size(), static_cast<std::size_t>(W) * H * 4);

  const std::string golden = std::string(ZORVAT_SOURCE_DIR) + "/tests/ui/golden/kit_sheet.png";
  const char* update = std::getenv("ZORVAT_UPDATE_GOLDENS");
  if (update && std::strcmp(update, "1") == 0) {
    ASSERT_TRUE(PngWriter::write(golden, px.data(), W, H));
    GTEST_SKIP() << "golden written";
  }
  int gw = 0, gh = 0;
  auto want = load_rgba(golden, gw, gh);
  ASSERT_EQ(gw, W) << "no golden: run with ZORVAT_UPDATE_GOLDENS=1";
  ASSERT_EQ(gh, H);
  int off = 0;
  for (std::size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(px[i + c] - want[i + c]) > 24) {
        ++off;
        break;
      }
  if (off > W * H / 200) PngWriter::write(::testing::TempDir() + "kit_sheet_actual.png", px.data(), W, H);
  EXPECT_LE(off, W * H / 200) << "pixels off the golden; actual written to " << ::testing::TempDir();

  // Whatever the golden says: the primary button's corner is cut (the clear colour shows) while
  // a little further in along the diagonal it is amber, and its middle is amber.
  Rect2 r = primary->get_global_rect();
  const std::uint8_t* corner = pixel(px, r.position + Vec2{1, 1});
  EXPECT_EQ(corner[0], Palette::BG.r8());
  const std::uint8_t* inside = pixel(px, r.position + Vec2{8, 8});
  EXPECT_GT(inside[0], 200);
  EXPECT_GT(inside[1], 140);
  EXPECT_LT(inside[2], 110);
}
