/*
 * Tests the mech chip page and the gun page's chip socket of the Armory against the chip rules and
 * the saved profile. A test first shapes the profile (granted chips, marks, burned chips, credits,
 * cleared missions), then opens a tab, presses footer or socket buttons and lets a few frames run.
 * It then compares four things: the rules' answer from Chips, the rebuilt labels and buttons, the
 * profile on disk and the sounds played. Profile changes made while a page is open show up after
 * the item is selected again.
 */
#include <gtest/gtest.h>

#include "tests/support/FindNode.hpp"
#include "tests/ui/HubFixture.hpp"

#include "core/SoundBoard.hpp"
#include "data/chips/Chips.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/armory/ArmoryChips.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/kit/Style.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// Matches the whole node name, not a part of it. Lookups can then be kept to one slot panel, since
// the three slots repeat texts such as LOCKED.
Node* named(Node* root, const std::string& name) {
  return find_in<Control>(root, [&](Control* c) { return c->get_name() == name; });
}

class ArmoryChipsTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // The files hold one byte, not audio: the tests count names from the played signal and never
    // listen to the sound.
    for (const char* s : {"objective", "click"}) std::ofstream(dir / "sfx" / (std::string(s) + ".wav")) << "x";
    build(false, {1280, 720});
    game->sound().played.connect([this](const std::string& n) { sounds.push_back(n); });
  }
  // Returns null when there is no hub or the workshop is not an Armory, so callers assert on it
  // before use. The short run lets the new page settle before nodes are looked up.
  Armory* open(const std::string& tab) {
    Hangar* h = hub();
    if (!h) return nullptr;
    auto* a = dynamic_cast<Armory*>(h->open_workshop(tab));
    run(0.05);
    return a;
  }
  // Writes just the two missions that the locked slots ask for. With 3 the second slot opens, with
  // 6 the third as well, and with less than 3 nothing is written.
  void clear_missions(int n) {
    if (n >= 3) game->data.record("best")["earth_03"] = 1;
    if (n >= 6) game->data.record("best")["earth_06"] = 1;
  }
  // Reads the whole chip state, adds the id and writes the state back, so other chips keep their
  // marks and slots. There is no check for duplicates: burning an id twice would list it twice.
  void burn(const std::string& id) {
    ChipState s = Chips::state(std::as_const(game->data));
    s.burned.push_back(id);
    s.write(game->data.record("chips"));
  }
  // Sets the mark directly, without going through won copies, so a test can start from whichever
  // mark it needs.
  void set_mark(const std::string& id, int mk) {
    ChipState s = Chips::state(std::as_const(game->data));
    s.set_owned(id, mk);
    s.write(game->data.record("chips"));
  }
  int plays(const std::string& name) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), name)); }

  std::vector<std::string> sounds;
};

}  // namespace

TEST_F(ArmoryChipsTest, WithNoMissionClearedOnlyTheFirstSlotOpens) {
  Chips::grant(game->data, "pockets");
  Armory* a = open("mchips");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->selected, "pockets");
  Node* d = a->_detail_box();
  ASSERT_TRUE(label_with(named(d, "Slot1"), "Empty"));
  ASSERT_TRUE(label_with(named(d, "Slot2"), "MECH SLOT 2 · LOCKED"));
  EXPECT_TRUE(label_with(named(d, "Slot2"), "Clear mission 3"));
  ASSERT_TRUE(label_with(named(d, "Slot3"), "MECH SLOT 3 · LOCKED"));
  EXPECT_TRUE(label_with(named(d, "Slot3"), "Clear mission 6"));
  Node* f = a->_footer_row();
  ASSERT_TRUE(button(f, "SLOT 1"));
  EXPECT_FALSE(button(f, "SLOT 1")->is_disabled());
  int locked = 0;
  // Two buttons share the caption LOCKED, so the row is walked and counted instead of looking up
  // one button by its text.
  for (int i = 0; i < f->get_child_count(); ++i)
    if (auto* b = dynamic_cast<Button*>(f->get_child(i)); b && b->get_text() == "LOCKED") {
      EXPECT_TRUE(b->is_disabled());
      ++locked;
    }
  EXPECT_EQ(locked, 2);
  EXPECT_FALSE(button(f, "REMOVE"));
  // The rules refuse a locked slot too: nothing moves, nothing plays.
  EXPECT_FALSE(ArmoryChips::fit_slot(*a, "pockets", 1));
  // Slots count from 0 in the rules and from 1 on screen, so the refused index 1 is SLOT 2. The
  // answer -1 means the chip sits in no slot.
  EXPECT_EQ(Chips::slot_of(game->data, "pockets"), -1);
  EXPECT_EQ(plays("click"), 0);
}

TEST_F(ArmoryChipsTest, MovingAFittedChipSwapsItWithTheTargetSlotAndRemoveEmptiesIt) {
  clear_missions(6);
  Chips::grant(game->data, "headstart");
  Chips::grant(game->data, "pockets");
  // Both slots are filled first, so that the move below meets an occupied target and has to swap:
  // headstart goes from 0 to 1 and pockets from 1 to 0.
  ASSERT_TRUE(Chips::fit_mech(game->data, "headstart", 0));
  ASSERT_TRUE(Chips::fit_mech(game->data, "pockets", 1));
  Armory* a = open("mchips");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->selected, "headstart");  // the first slot's chip
  EXPECT_EQ(ArmoryChips::state_badge(game->data, "headstart").text, "SLOT 1");
  EXPECT_TRUE(button(a->_footer_row(), "✓ SLOT 1")->is_disabled());
  EXPECT_TRUE(label_with(named(a->_detail_box(), "Slot2"), "Deep Pockets"));

  button(a->_footer_row(), "SLOT 2")->pressed.emit();
  run(0.02);
  EXPECT_EQ(Chips::slot_of(game->data, "headstart"), 1);
  EXPECT_EQ(Chips::slot_of(game->data, "pockets"), 0);
  // The swap must reach the saved file as well as the profile in memory.
  EXPECT_EQ(on_disk()["chips"]["mech"][0], "pockets");
  EXPECT_EQ(plays("click"), 1);
  EXPECT_EQ(a->selected, "headstart");
  // The tick moves with the chip. Buttons are looked up afresh after each press because the
  // footer's captions have changed.
  EXPECT_TRUE(button(a->_footer_row(), "✓ SLOT 2"));
  EXPECT_TRUE(label_with(named(a->_detail_box(), "Slot1"), "Deep Pockets"));

  button(a->_footer_row(), "REMOVE")->pressed.emit();
  run(0.02);
  EXPECT_EQ(Chips::slot_of(game->data, "headstart"), -1);
  EXPECT_FALSE(button(a->_footer_row(), "REMOVE"));
  EXPECT_TRUE(label_with(named(a->_detail_box(), "Slot2"), "Empty"));
  EXPECT_EQ(ArmoryChips::state_badge(game->data, "headstart").text, "MK I");
}

// Credits relative to the repair price: one short, exactly enough.
class ArmoryChipsRepair : public ArmoryChipsTest, public ::testing::WithParamInterface<int> {};

// Runs once with 149 credits and once with 150 against a price of 150. One short, the button is
// disabled and a direct call to repair is refused too; with the exact price the repair goes
// through and leaves 0 credits.
TEST_P(ArmoryChipsRepair, ABurnedChipShowsOnlyTheRepairFooter) {
  Chips::grant(game->data, "medic");  // RARE
  burn("medic");
  const int price = Chips::repair_price("medic");
  ASSERT_EQ(price, 150);
  const int held = price + GetParam();
  const bool affordable = GetParam() >= 0;
  game->data.set("credits", held);
  Armory* a = open("mchips");
  ASSERT_TRUE(a);
  Node* f = a->_footer_row();
  EXPECT_FALSE(button(f, "SLOT 1"));
  EXPECT_EQ(ArmoryChips::state_badge(game->data, "medic").text, "BURNED OUT");
  EXPECT_TRUE(label_with(named(a->_detail_box(), "ChipCard"), "FIELD MEDIC"));
  Button* fix = button(f, "REPAIR · 150");
  ASSERT_TRUE(fix);
  EXPECT_EQ(fix->is_disabled(), !affordable);
  if (!affordable) {
    EXPECT_TRUE(label_with(f, "(Fixing it now costs 150 credits.)"));
    EXPECT_FALSE(ArmoryChips::repair(*a, "medic"));
    EXPECT_EQ(plays("objective"), 0);
    EXPECT_TRUE(Chips::burned(game->data, "medic"));
    // Nothing was saved: a refused repair must not write the profile at all.
    EXPECT_EQ(on_disk(), nullptr);
    return;
  }
  EXPECT_TRUE(label_with(f, "or fix it now."));
  fix->pressed.emit();
  run(0.02);
  EXPECT_FALSE(Chips::burned(game->data, "medic"));
  EXPECT_EQ(game->data.get_int("credits", -1), held - price);
  EXPECT_EQ(on_disk()["credits"], held - price);
  EXPECT_EQ(plays("objective"), 1);
  EXPECT_TRUE(button(a->_footer_row(), "SLOT 1"));
  // Relies on the order inside the credits row: its second child is the label with the amount.
  EXPECT_EQ(static_cast<Label*>(a->credits_row()->get_child(1))->get_text(), Style::commas(held - price));
  // A second repair is refused: no sound, no charge.
  EXPECT_FALSE(ArmoryChips::repair(*a, "medic"));
  EXPECT_EQ(plays("objective"), 1);
}

INSTANTIATE_TEST_SUITE_P(Credits, ArmoryChipsRepair, ::testing::Values(-1, 0));

TEST_F(ArmoryChipsTest, TheCardsLastLineFollowsTheMark) {
  struct Case {
    const char* id;
    int mark;
    std::string line;
  };
  Chips::grant(game->data, "ghoststep");
  Chips::grant(game->data, "pockets");
  const std::string unlock(Chips::def("ghoststep").unlock);
  // A chip fused by copies shows what its next mark would do, so mark 1 quotes the line for mark 2
  // and mark 2 the one for mark 3. The ghoststep card shows its unlock text at both marks instead.
  const Case cases[] = {
      {"ghoststep", 1, unlock},
      {"ghoststep", 2, unlock},
      {"pockets", 1, "Win another copy to fuse it to MK II: " + Chips::line(game->data, "pockets", 2)},
      {"pockets", 2, "Win another copy to fuse it to MK III: " + Chips::line(game->data, "pockets", 3)},
      {"pockets", 3, "Fully fused. Spare copies turn into credits."},
  };
  // Order matters: the last case leaves pockets at mark 3, and the check after the loop expects MK
  // III.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.mark));
    set_mark(c.id, c.mark);
    EXPECT_EQ(ArmoryChips::fuse_line(game->data, c.id), c.line);
    auto card = ArmoryChips::chip_panel(*game, c.id);
    EXPECT_TRUE(label_with(card.get(), c.line));
    // The name table is indexed by the mark itself, not by the mark minus one.
    EXPECT_TRUE(label_with(card.get(), std::string(Chips::MARK_NAME[static_cast<std::size_t>(c.mark)]) + " · "));
  }
  EXPECT_TRUE(label_with(ArmoryChips::chip_panel(*game, "pockets").get(), "COMMON · MK III · MECH CHIP · ANY LOADOUT"));
}

TEST_F(ArmoryChipsTest, AProfileWithoutChipsShowsTheEmptyListAndStillDrawsTheSlots) {
  Chips::grant(game->data, "overheat");  // gun chips are never listed here
  Armory* a = open("mchips");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->selected, "");
  EXPECT_TRUE(label_with(a->_list_box(), "No mech chips yet."));
  EXPECT_FALSE(a->row_button("overheat"));
  EXPECT_TRUE(label_with(a->_footer_row(), "Win missions to collect chips."));
  EXPECT_TRUE(named(a->_detail_box(), "Slot1"));
  EXPECT_TRUE(named(a->_detail_box(), "Slot3"));
  EXPECT_TRUE(label_with(a->_detail_box(), "ON YOUR MECH"));
}

// Walks through the order of preference: no chip gives an empty id, a fitted chip wins over a
// rarer one that is not fitted, and without a usable slot the first chip in list order is taken.
TEST_F(ArmoryChipsTest, FirstSelectionPrefersAnOwnedSlotChip) {
  EXPECT_EQ(ArmoryChips::first_mech(game->data), "");
  Chips::grant(game->data, "pockets");
  Chips::grant(game->data, "laststand");  // EPIC, so listed first
  EXPECT_EQ(ArmoryChips::first_mech(game->data), "laststand");
  ASSERT_TRUE(Chips::fit_mech(game->data, "pockets", 0));
  EXPECT_EQ(ArmoryChips::first_mech(game->data), "pockets");
  // A slot naming a chip that is not owned is passed over.
  game->data.record("chips")["mech"] = Json::array({"medic", "", ""});
  EXPECT_EQ(ArmoryChips::first_mech(game->data), "laststand");
}

TEST_F(ArmoryChipsTest, TheGunSocketFitsRemovesAndRepairsTheGunsChip) {
  Armory* a = open("gun");
  ASSERT_TRUE(a);
  a->select("pulse");
  run(0.02);
  EXPECT_TRUE(label_with(a->_detail_box(), "GUN CHIP"));
  EXPECT_TRUE(label_with(a->_detail_box(), "Socket empty."));
  EXPECT_TRUE(label_with(a->_detail_box(), "carrying the Pulse Rifle."));
  EXPECT_FALSE(button(a->_detail_box(), "FIT CHIP"));

  Chips::grant(game->data, "overheat");
  // The chip was granted behind the open page, so selecting the gun again is what makes the socket
  // show it.
  a->select("pulse");
  run(0.02);
  EXPECT_TRUE(label_with(a->_detail_box(), "Fit it and this gun becomes the OVERHEAT RIFLE."));
  EXPECT_TRUE(label_with(a->_detail_box(), "GUN CHIP · PULSE RIFLE ONLY"));
  button(a->_detail_box(), "FIT CHIP")->pressed.emit();
  run(0.02);
  EXPECT_TRUE(Chips::fitted(game->data, "overheat"));
  EXPECT_EQ(ArmoryChips::state_badge(game->data, "overheat").text, "FITTED");
  EXPECT_EQ(plays("click"), 1);
  EXPECT_EQ(a->selected, "pulse");
  EXPECT_TRUE(label_with(a->_detail_box(), "Fitted. This gun is now the OVERHEAT RIFLE."));
  ASSERT_TRUE(button(a->_detail_box(), "REMOVE CHIP"));

  burn("overheat");
  // One credit short of the price of 600, so the repair button is there but disabled.
  game->data.set("credits", 599);
  a->select("pulse");
  run(0.02);
  EXPECT_TRUE(label_with(a->_detail_box(), "Burned out: the gun is a plain Pulse Rifle until your next win."));
  ASSERT_TRUE(button(a->_detail_box(), "REPAIR · 600"));
  EXPECT_TRUE(button(a->_detail_box(), "REPAIR · 600")->is_disabled());
  // A burned chip can still come off its gun.
  button(a->_detail_box(), "REMOVE CHIP")->pressed.emit();
  run(0.02);
  EXPECT_FALSE(Chips::fitted(game->data, "overheat"));
  // The chip is off the gun by now, and the socket still offers its repair. The exact price leaves
  // 0 credits, and the chip can then be fitted again.
  game->data.set("credits", 600);
  a->select("pulse");
  run(0.02);
  button(a->_detail_box(), "REPAIR · 600")->pressed.emit();
  run(0.02);
  EXPECT_FALSE(Chips::burned(game->data, "overheat"));
  EXPECT_EQ(game->data.get_int("credits", -1), 0);
  EXPECT_EQ(plays("objective"), 1);
  EXPECT_TRUE(button(a->_detail_box(), "FIT CHIP"));
}
