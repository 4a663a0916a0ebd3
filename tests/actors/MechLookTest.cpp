/*
 * Checks how a pilot's mech is shown: which act plays, which sheet row each body part gets, how
 * gear, paint and tints reach the parts, and how sheets and cut cells are cached and freed. The
 * fixture builds a scene tree with input and a stub world, and tests that read the parts step the
 * tree once first. State set by hand on the pilot reaches the parts through pose(). The cache
 * tests work on parts made directly by MechLook, whose static cache outlives a single test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/MechLook.hpp"
#include "actors/pilot/MechPart.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/GameInput.hpp"
#include "core/Sprite.hpp"
#include "data/cosmetics/Paint.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/io/CellSheet.hpp"
#include "engine/io/Image.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat::test {
namespace {

// An open field that keeps the effects the pilots ask for.
class LookWorld : public ActorWorld {
 public:
  LookWorld() : ActorWorld("World") { _space.reset(40, 40, 80.0f); }
  const PhysicsSpace& space() const override { return _space; }
  bool alert_enemy_near(Vec2, float) const override { return false; }
  void on_pilot_down(Pilot&) override {}
  void add_ghost(const std::vector<const MechPart*>& parts, Color tint) override {
    ghosts.push_back({parts.size(), tint});
  }
  void burst(Vec2, Color, int count, float, float) override { bursts.push_back(count); }
  void float_text(Vec2, const std::string& text, Color) override { texts.push_back(text); }
  std::vector<std::pair<std::size_t, Color>> ghosts;
  std::vector<int> bursts;
  std::vector<std::string> texts;

 private:
  PhysicsSpace _space;
};

class Look : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    tree.root()->make_child<InputStepper>(input);
    world = tree.root()->make_child<LookWorld>();
  }
  // Runs before the members are destroyed, so the global input pointer is dropped while the input
  // it refers to still exists.
  void TearDown() override { Input::reset_current(); }

  // Sets world, gear and position before the pilot joins the world, so code that runs on entry
  // finds them in place. The world owns the pilot afterwards; the returned pointer is only
  // borrowed.
  Pilot* add_pilot(Json gear = Json::object()) {
    auto p = std::make_unique<Pilot>();
    p->world = world;
    p->loadout = std::move(gear);
    p->position = {800, 800};
    Pilot* raw = world->add_child(std::move(p));
    game_pilots.emplace_back(raw);
    return raw;
  }

  Input input;
  SceneTree tree;
  LookWorld* world = nullptr;
  std::vector<Handle<Pilot>> game_pilots;
};

// The act is not cleared between rows, so their order matters: recoil loses to the melee still
// showing, shield replaces it, and "nothing" leaves overclock in place.
TEST_F(Look, ActsFollowTheirPriorities) {
  Pilot* p = add_pilot();
  struct Step {
    const char* act;
    const char* showing;
  };
  // Each row plays an act right after the one before and says which act then shows.
  const std::vector<Step> steps = {{"melee", "melee"},   {"recoil", "melee"},   {"shield", "shield"},
                                   {"throw", "shield"},  {"overclock", "overclock"}, {"nothing", "overclock"}};
  for (const Step& s : steps) {
    p->play_act(s.act);
    EXPECT_EQ(p->anim_act, s.showing) << s.act;
  }
  p->anim_act.clear();
  p->anim_t = 0.0f;
  p->play_act("throw");
  p->play_act("shield");
  EXPECT_EQ(p->anim_act, "shield") << "a shield break interrupts a throw";
  p->play_act("flinch");
  // Ends the running flinch so that the next call starts a full one. The third call then comes
  // with 0.05 s left and must bring back the whole 0.2 s.
  p->anim_t = 0.0f;
  p->play_act("flinch");
  p->anim_t = 0.05f;
  p->play_act("flinch");
  EXPECT_FLOAT_EQ(p->anim_t, 0.2f) << "a second flinch restarts the flinch";
}

// anim_t is the time left, so rows climb as it falls. Half of 0.42 s is 2.5 rows into the five,
// giving 3 + 2 = 5; with 0.001 s left it is 4.99 rows in, giving 7.
TEST_F(Look, TorsoRowsForActsDownAndGettingUp) {
  Pilot* p = add_pilot();
  p->play_act("throw");  // rows 3 to 7 over 0.42 s
  EXPECT_EQ(p->torso_row(), 3);
  p->anim_t = 0.42f * 0.5f;
  EXPECT_EQ(p->torso_row(), 5);
  p->anim_t = 0.001f;
  EXPECT_EQ(p->torso_row(), 7);
  p->anim_t = 0.0f;
  EXPECT_EQ(p->torso_row(), 0);
  // While down, the torso goes through rows 25 to 32 by down_t, which counts up. The first change
  // falls between 0.13 and 0.15 s, and the last row is held.
  p->dead = true;
  for (auto [t, row] : {std::pair{0.0f, 25}, {0.13f, 25}, {0.15f, 26}, {0.99f, 32}, {5.0f, 32}}) {
    p->down_t = t;
    EXPECT_EQ(p->torso_row(), row) << t;
  }
  p->dead = false;
  // Getting up plays the same rows backwards because revive_t counts down: the full time gives row
  // 32, almost none left gives 25.
  p->revive_t = Pilot::REVIVE_ANIM;
  EXPECT_EQ(p->torso_row(), 32);
  p->revive_t = 0.001f;
  EXPECT_EQ(p->torso_row(), 25);
}

// A part's row counts from the top of its own sheet, so row 22 shows as second = true with row 0.
// pose(0.0f) updates the parts without letting time pass, so the act stays on its first row.
TEST_F(Look, OnlyTheOverclockMovesTheLegsWithTheTorso) {
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  MechPart* legs = p->legs_part();
  ASSERT_NE(legs, nullptr);
  p->play_act("melee");
  p->pose(0.0f);
  EXPECT_FALSE(legs->second);
  EXPECT_EQ(legs->row, 0) << "a standing mech's legs stay on row 0";
  p->play_act("overclock");
  p->pose(0.0f);
  EXPECT_TRUE(legs->second) << "rows 22 and up are on the second sheet";
  EXPECT_EQ(legs->row, 0);
  EXPECT_EQ(p->torso_part()->row, 0);
  EXPECT_TRUE(p->torso_part()->second);
}

// The cache is emptied first because a second sheet left from another test would hide a late read.
// Both canvases are redrawn before the second count, since a sheet fetched only on drawing would
// otherwise go unnoticed.
TEST_F(Look, TheSecondSheetsComeWithTheMechNotWithItsFirstOverclock) {
  MechLook::clear_cache();
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  ASSERT_NE(p->torso_part(), nullptr);
  ASSERT_TRUE(p->torso_part()->sheet) << "the sheets must be found for this to say anything";
  const std::size_t read = MechLook::held().sheets;
  p->play_act("overclock");
  p->pose(0.0f);
  ASSERT_TRUE(p->torso_part()->second);
  p->torso_part()->update_canvas();
  p->legs_part()->update_canvas();
  EXPECT_FALSE(p->torso_part()->canvas().empty());
  EXPECT_EQ(MechLook::held().sheets, read) << "a big sheet read mid-fight stalls the frame";
}

// The moves match the velocity, 300 px/s over 1/60 s being 5 px, so three of them make 15 px and
// pass the 14 px mark once. The 500 px jump must add nothing to leg_dist, not even one normal
// step.
TEST_F(Look, WalkingAdvancesALegFrameEvery14PxButATeleportDoesNot) {
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  p->velocity = {300, 0};
  for (int i = 0; i < 3; ++i) {
    p->position.x += 5.0f;
    p->pose(1.0f / 60.0f);
  }
  EXPECT_EQ(p->legs_row, 1) << "15 px walked";
  const float walked = p->leg_dist;
  p->position.x += 500.0f;
  p->pose(1.0f / 60.0f);
  EXPECT_EQ(p->leg_dist, walked);
}

// Wrapping a leg row by a row count of zero would be an integer division by zero, so pose() must
// settle on row 0. The bare part covers a part that was never given a sheet.
TEST_F(Look, ALegsSheetWithNoRowsDrawsNothingAndNeverDividesByZero) {
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  MechPart* legs = p->legs_part();
  legs->rows = 0;
  p->velocity = {300, 0};
  p->position.x += 20.0f;
  p->pose(1.0f / 60.0f);
  EXPECT_EQ(p->legs_row, 0);
  legs->update_canvas();
  EXPECT_TRUE(legs->canvas().empty());
  MechPart bare;
  bare.part = "none";
  bare.update_canvas();
  EXPECT_TRUE(bare.canvas().empty());
}

// Layers come in the order w_, m_, p_sh_, p_an_. The vi_ part adds no layer, and neither do
// sh_standard, an_none or a third argument that is left out.
TEST_F(Look, LayersFollowTheGearAndAMissingLayerIsLeftOut) {
  FittedParts parts{"sh_heavy", "", "vi_cyan"};
  EXPECT_EQ(MechLook::layers_for("saber", parts, "swarm"),
            (MechLayerList{"w_saber", "m_swarm", "p_sh_heavy", "p_an_whip"}));
  parts = {"sh_standard", "an_none", "vi_red"};
  EXPECT_EQ(MechLook::layers_for("fist", parts), (MechLayerList{"w_fist"}));
  EXPECT_EQ(MechLook::sheet_name("torso", true), "mech_torso2_sheet");
  EXPECT_EQ(MechLook::mask_name("legs", false), "mech_legs_mask");
  EXPECT_EQ(MechLook::tex("mech_w_nothing_sheet"), nullptr);

  Json gear = Json::object();
  // This gear names nothing for the m_ layer, yet m_hunter is expected, so the pilot falls back on
  // a default.
  gear["melee"] = "hammer";
  gear["parts"] = Json{{"shoulders", "sh_titan"}, {"antenna", "an_dish"}};
  Pilot* p = add_pilot(gear);
  tree.step_fixed(1);
  std::vector<std::string> names;
  for (MechPart* l : p->layer_parts()) names.push_back(l->part);
  EXPECT_EQ(names, (std::vector<std::string>{"w_hammer", "m_hunter", "p_sh_titan", "p_an_dish"}));
  for (MechPart* l : p->layer_parts()) EXPECT_EQ(l->painted, l->part == "p_sh_titan") << l->part;
}

// The punch timer is set after the step, so the step cannot use it up. The weapon is layer 0
// because the layer list starts with it.
TEST_F(Look, TheWeaponLayerHidesDuringAStrikeExceptTheFist) {
  for (const char* melee : {"fist", "saber"}) {
    Json gear = Json::object();
    gear["melee"] = melee;
    Pilot* p = add_pilot(gear);
    tree.step_fixed(1);
    p->_punch_t = 0.2f;
    p->pose(0.0f);
    MechPart* weapon = p->layer_parts().at(0);
    EXPECT_EQ(weapon->visible, std::string(melee) == "fist") << melee;
  }
}

TEST_F(Look, PaintGoldForARankTenFactoryGunAndTintsForCloakAndDown) {
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  p->gold = true;
  p->pose(0.0f);
  EXPECT_EQ(p->torso_part()->paint.armour, Paint::armour("gold"));
  p->ghost_t = 0.0f;
  p->dead = true;
  p->pose(0.0f);
  EXPECT_EQ(p->torso_part()->modulate, (Color{0.75f, 0.75f, 0.8f}));
  p->dead = false;
  p->_flash = 0.1f;
  p->pose(0.0f);
  EXPECT_EQ(p->torso_part()->modulate, (Color{2.2f, 0.9f, 0.9f}));
}

// Factory paint counts as no paint, while crimson makes paint_shows() true and yields a recoloured
// copy of just the cell on show.
TEST_F(Look, APaintedCellRecoloursTheArmourAndAPlainOneKeepsTheSheet) {
  auto plain = MechLook::make("torso", 1.0f, true);
  ASSERT_TRUE(plain->sheet) << "the torso sheet is generated with the assets";
  MechLook::show_row(*plain, 3, 0);
  MechLook::set_look({plain.get()}, "factory", "vi_cyan", 0.0f);
  EXPECT_FALSE(plain->paint_shows());
  MechLook::set_look({plain.get()}, "crimson", "vi_cyan", 0.0f);
  ASSERT_TRUE(plain->paint_shows());
  std::shared_ptr<Texture> cell = MechLook::painted_cell(*plain);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->width(), plain->sheet->cell_size());
  EXPECT_EQ(cell->width(), 192);
  EXPECT_EQ(MechLook::painted_cell(*plain), cell) << "kept, not recoloured again";
}

// Weak pointers watch ownership without keeping anything alive. The part holds its sheet itself,
// but its painted cell belongs to the cache alone because the part is never drawn here.
TEST_F(Look, ClearingTheCacheLeavesPartsTheirSheetsAndFreesTheRest) {
  auto part = MechLook::make("torso", 1.0f, true);
  ASSERT_TRUE(part->sheet);
  std::weak_ptr<const CellSheet> sheet = part->sheet;
  EXPECT_EQ(MechLook::sheet(MechLook::sheet_name("torso", false)), part->sheet) << "shared while held";
  MechLook::show_row(*part, 3, 0);
  MechLook::set_look({part.get()}, "crimson", "vi_cyan", 0.0f);
  std::weak_ptr<Texture> cell = MechLook::painted_cell(*part);
  ASSERT_FALSE(cell.expired()) << "the cache keeps a painted cell for the next frame";
  MechLook::clear_cache();
  EXPECT_TRUE(cell.expired());
  EXPECT_FALSE(sheet.expired()) << "a part keeps drawing its sheet";
  // The old sheet still lives in the part, yet a new object is expected: after a clear the cache
  // does not look for surviving copies.
  std::shared_ptr<const CellSheet> again = MechLook::sheet(MechLook::sheet_name("torso", false));
  ASSERT_TRUE(again) << "a released sheet is read again when it is wanted";
  EXPECT_NE(again, part->sheet);
  EXPECT_EQ(again->rows(), part->sheet->rows());
  // The sheet read again is still in scope, so expiry here shows that the part was the old one's
  // last owner.
  part.reset();
  EXPECT_TRUE(sheet.expired()) << "nothing else holds a cleared sheet";
}

// The cells as the sheets have them: what was cut off each is empty air, and nothing else.
TEST_F(Look, ACellCutFromTheKeptSheetIsTheSheetsOwnCell) {
  struct Case {
    const char* file;
    int column;
    int row;
  };
  const std::vector<Case> cases = {{"mech_torso_sheet", 0, 0},   {"mech_torso_sheet", 5, 21}, {"mech_torso_mask", 11, 8},
                                   {"mech_legs2_sheet", 15, 12}, {"mech_p_an_whip_sheet", 7, 3}};
  for (const Case& c : cases) {
    std::shared_ptr<const CellSheet> kept = MechLook::sheet(c.file);
    ASSERT_TRUE(kept) << c.file;
    std::optional<Image> whole = Image::load(Art::root() + "/hero/" + c.file + ".png");
    ASSERT_TRUE(whole) << c.file;
    const int n = kept->cell_size();
    // The image must be exactly COLUMNS cells wide for c.column * n to be a cell's left edge: with
    // 192 px cells, column 5 and row 21 start at pixel 960, 4032.
    ASSERT_EQ(n * MechPart::COLUMNS, whole->width()) << c.file;
    const Image cell = kept->cell(c.column, c.row);
    ASSERT_EQ(cell.width(), n);
    int differ = 0, filled = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const std::uint32_t want = whole->get_rgba32(c.column * n + x, c.row * n + y);
        differ += cell.get_rgba32(x, y) != want;
        filled += want != 0;
      }
    EXPECT_EQ(differ, 0) << c.file << " " << c.column << "," << c.row;
    EXPECT_GT(filled, 0) << c.file << ": a cell with nothing in it shows nothing of the cutting";
  }
}

// The same mech cell drawn from its own texture and as a frame of the whole sheet, side by
// side on the software renderer: not one pixel apart.
TEST_F(Look, APlainCellDrawsWhereAndAsTheWholeSheetsFrameDid) {
  auto renderer = Renderer::create_offscreen(200, 200);
  if (!renderer) GTEST_SKIP() << "no software renderer";
  std::shared_ptr<Texture> whole = Texture::load(Art::root() + "/hero/mech_torso_sheet.png");
  ASSERT_TRUE(whole);
  whole->set_linear_filter(true);
  for (const auto& [facing, row] : std::vector<std::pair<int, int>>{{0, 0}, {5, 3}, {15, 21}}) {
    // Separate trees keep each mech alone in its render, and the fractional position below brings
    // filtering and sub-pixel placement into the comparison.
    SceneTree ours, theirs;
    MechPart* part = ours.root()->add_child(MechLook::make("torso", MechLook::SCALE, false));
    MechLook::show_row(*part, facing, row);
    part->position = {101.3f, 97.6f};
    auto* frame = theirs.root()->make_child<Sprite>(whole, MechPart::COLUMNS, MechLook::FIRST_ROWS);
    frame->set_frame(row * MechPart::COLUMNS + facing);
    frame->scale = part->scale;
    frame->position = part->position;
    renderer->render(ours);
    const std::vector<std::uint8_t> got = renderer->read_pixels();
    renderer->render(theirs);
    const std::vector<std::uint8_t> want = renderer->read_pixels();
    ASSERT_EQ(got.size(), want.size());
    int differ = 0, drawn = 0;
    // Each step of four bytes is one pixel. The first pixel serves as the background, so drawn
    // counts pixels that the frame changed.
    for (std::size_t i = 0; i < got.size(); i += 4) {
      differ += std::memcmp(&got[i], &want[i], 4) != 0;
      drawn += std::memcmp(&want[i], &want[0], 4) != 0;
    }
    EXPECT_EQ(differ, 0) << facing << "," << row;
    EXPECT_GT(drawn, 100) << facing << "," << row << ": the frame must show something to compare";
  }
}

// The second part is never drawn, so its cells are held by the cache alone and push older ones
// out, while the first part's canvas keeps its own cell alive. Ending exactly at CELL_CACHE needs
// a sheet with at least that many cells.
TEST_F(Look, TheCellTexturesKeepTheirBoundAndACellOnShowOutlivesIt) {
  MechLook::clear_cache();
  auto shown = MechLook::make("torso", 1.0f, false);
  MechLook::show_row(*shown, 2, 1);
  shown->update_canvas();
  std::weak_ptr<Texture> drawn = MechLook::plain_cell(*shown);
  ASSERT_FALSE(drawn.expired());
  auto other = MechLook::make("torso", 1.0f, false);
  for (int row = 0; row < MechLook::FIRST_ROWS; ++row)
    for (int facing = 0; facing < MechPart::COLUMNS; ++facing) {
      MechLook::show_row(*other, facing, row);
      ASSERT_TRUE(MechLook::plain_cell(*other));
      ASSERT_LE(MechLook::held().cells, MechLook::CELL_CACHE);
    }
  EXPECT_EQ(MechLook::held().cells, MechLook::CELL_CACHE);
  EXPECT_FALSE(drawn.expired()) << "the cache let go of it, but the part still draws it";
  // Redrawing with another facing replaces the canvas and so gives up the part's hold on the old
  // texture, by now the last one.
  MechLook::show_row(*shown, 3, 1);
  shown->update_canvas();
  EXPECT_TRUE(drawn.expired()) << "a cell nobody shows and the cache dropped is freed";
  EXPECT_NE(MechLook::plain_cell(*other), nullptr);
}

// The first renderer is still in scope, so it is the creation of the second that strips the old
// texture. The Texture object survives without its SDL texture, and plain_cell() must not hand it
// back.
TEST_F(Look, ANewRendererGetsFreshSheetsNotOnesItCannotDraw) {
  auto first = Renderer::create_offscreen(64, 64);
  if (!first) GTEST_SKIP() << "no software renderer";
  auto part = MechLook::make("legs", 1.0f, true);
  std::shared_ptr<Texture> cell = MechLook::plain_cell(*part);
  ASSERT_TRUE(cell && cell->sdl());
  auto second = Renderer::create_offscreen(64, 64);
  ASSERT_TRUE(second);
  EXPECT_EQ(cell->sdl(), nullptr) << "the old renderer's texture is gone with it";
  std::shared_ptr<Texture> again = MechLook::plain_cell(*part);
  ASSERT_TRUE(again);
  EXPECT_NE(again->sdl(), nullptr);
}

// Six poses of 0.01 s cover 0.06 s of the dash, enough for at least two images. The first holds
// two parts, so gear layers are left out of it.
TEST_F(Look, ADashLeavesAfterImagesUnlessCloakedOrDown) {
  Pilot* p = add_pilot();
  tree.step_fixed(1);
  p->_dash_t = Pilot::DASH_TIME;
  for (int i = 0; i < 6; ++i) p->pose(0.01f);
  EXPECT_GE(world->ghosts.size(), 2u);
  EXPECT_EQ(world->ghosts.front().first, 2u) << "legs and torso";
  EXPECT_EQ(world->ghosts.front().second, (Color{0.4f, 0.95f, 1.0f}));
  world->ghosts.clear();
  p->dead = true;
  for (int i = 0; i < 6; ++i) p->pose(0.01f);
  EXPECT_TRUE(world->ghosts.empty());
}

}  // namespace
}  // namespace zorvat::test
