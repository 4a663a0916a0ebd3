/*
 * Checks where box, grid, margin, centre, panel and anchored layouts put their children, by
 * comparing rectangles with numbers worked out by hand. Each test builds controls under the
 * fixture's tree, gives them minimum sizes, flags or text, then lets a layout pass run through
 * flush_layout() or frame() and reads the rectangles back. Sizes set before that pass take effect
 * in it, so the reads come after it. The last two tests look at when layout runs and at labels
 * whose height depends on their width.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.hpp"
#include "engine/ui/Center.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/HBox.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Margin.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/VBox.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

// One child of a box under test. By default it fills the space it is given on both axes but does
// not expand, so a case names flags only where it departs from that.
struct Kid {
  Vec2 min;
  int h_flags = Control::SIZE_FILL;
  int v_flags = Control::SIZE_FILL;
  float ratio = 1.0f;
};

// One row of the table: a box of the given size and its children. want[i] is the rectangle
// expected for kids[i], relative to the box, so the two lists must have the same length.
struct BoxCase {
  const char* name;
  bool vertical;
  Vec2 size;
  float separation;
  std::vector<Kid> kids;
  std::vector<Rect2> want;
};

// Counts how often it is placed, to show that an unchanged frame lays nothing out.
class Counted : public Control {
 public:
  int sorts = 0;

 protected:
  // Calls the base version after counting, so that a Counted still places its children like a
  // plain Control.
  void sort_children() override {
    ++sorts;
    Control::sort_children();
  }
};

}  // namespace

class BoxLayout : public UiTest {};

TEST_F(BoxLayout, SharesSpaceByExpandFillAndMinimum) {
  const int E = Control::SIZE_EXPAND_FILL, F = Control::SIZE_FILL, C = Control::SIZE_SHRINK_CENTER,
            END = Control::SIZE_SHRINK_END, B = Control::SIZE_SHRINK_BEGIN;
  // Expanding children share what is left after gaps and fixed minimums. With ratios 1:3 in 410
  // px, 410 - 10 = 400 splits into 100 and 300. When a minimum is larger than its share, that
  // child keeps it and the rest is shared again: 300 / 3 = 100 is less than 200, so the other two
  // get (300 - 200) / 2 = 50 each. In the overflow case 40 + 5 + 40 = 85 exceeds 50, yet the
  // second child still starts at 45.
  const BoxCase cases[] = {
      {"minimums only, rest unused", false, {300, 40}, 10, {{{50, 10}}, {{30, 20}}},
       {{0, 0, 50, 40}, {60, 0, 30, 40}}},
      {"one expands, takes all spare", false, {300, 40}, 10, {{{50, 10}}, {{30, 20}, E}},
       {{0, 0, 50, 40}, {60, 0, 240, 40}}},
      {"two expand by ratio 1:3", false, {410, 40}, 10, {{{0, 0}, E, F, 1}, {{0, 0}, E, F, 3}},
       {{0, 0, 100, 40}, {110, 0, 300, 40}}},
      {"a minimum beats its share and leaves the sharing", false, {300, 40}, 0,
       {{{200, 0}, E}, {{0, 0}, E}, {{0, 0}, E}}, {{0, 0, 200, 40}, {200, 0, 50, 40}, {250, 0, 50, 40}}},
      {"too small: children keep minimums and overflow", true, {100, 50}, 5, {{{10, 40}}, {{10, 40}, E}},
       {{0, 0, 100, 40}, {0, 45, 100, 40}}},
      {"across the axis: shrink to start, centre, end", true, {100, 200}, 0,
       {{{20, 10}, B}, {{20, 10}, C}, {{20, 10}, END}}, {{0, 0, 20, 10}, {40, 10, 20, 10}, {80, 20, 20, 10}}},
      {"negative separation overlaps rows", true, {100, 100}, -6, {{{10, 40}}, {{10, 20}}},
       {{0, 0, 100, 40}, {0, 34, 100, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast gives both branches of the conditional a common type, since VBox* and HBox* do not
    // convert to each other.
    BoxContainer* box = c.vertical ? static_cast<BoxContainer*>(add<VBox>()) : add<HBox>();
    box->set_separation(c.separation);
    std::vector<Control*> kids;
    for (const auto& k : c.kids) {
      auto* ctl = box->make_child<Control>();
      ctl->set_custom_minimum_size(k.min);
      ctl->set_h_size_flags(k.h_flags);
      ctl->set_v_size_flags(k.v_flags);
      ctl->set_stretch_ratio(k.ratio);
      kids.push_back(ctl);
    }
    box->set_size(c.size);
    // Lays out at once without stepping a frame. The expected rectangles hold only after this
    // call.
    gui->flush_layout();
    for (std::size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->get_rect(), c.want[i]) << "child " << i;
    // The removal is queued, so a frame is stepped to carry it out before the next case adds its
    // own box.
    box->queue_free();
    frame();
  }
}

TEST_F(BoxLayout, MinimumSumsChildrenAndSkipsHiddenOnes) {
  auto* box = add<VBox>();
  box->set_separation(10);
  auto* a = box->make_child<Control>();
  auto* b = box->make_child<Control>();
  auto* c = box->make_child<Control>();
  a->set_custom_minimum_size({30, 20});
  b->set_custom_minimum_size({50, 20});
  c->set_custom_minimum_size({10, 20});
  // The width is the widest child, 50. The height is the sum of the rows and gaps: 3 * 20 + 2 * 10
  // = 80.
  EXPECT_EQ(box->get_combined_minimum_size(), Vec2(50, 80));
  b->hide();
  // Hiding b takes away its row, one gap and its claim on the width: the widest is now 30, and 2 *
  // 20 + 10 = 50.
  EXPECT_EQ(box->get_combined_minimum_size(), Vec2(30, 50));
  gui->flush_layout();
  EXPECT_EQ(c->get_rect().position.y, 30.0f) << "the hidden row leaves no gap";
}

TEST_F(BoxLayout, GridSizesColumnsAndRowsByTheirLargestCell) {
  auto* grid = add<Grid>(3);
  grid->set_h_separation(10);
  grid->set_v_separation(5);
  // Cells fill row by row, so with three columns the fourth and fifth start a second row that is
  // left one cell short.
  const Vec2 mins[] = {{40, 10}, {20, 30}, {10, 10}, {60, 20}, {10, 10}};
  std::vector<Control*> cells;
  for (Vec2 m : mins) {
    auto* c = grid->make_child<Control>();
    c->set_custom_minimum_size(m);
    cells.push_back(c);
  }
  // Column widths are max(40, 60), max(20, 10) and 10, plus two gaps of 10. Row heights are
  // max(10, 30, 10) and max(20, 10), plus one gap of 5.
  EXPECT_EQ(grid->get_combined_minimum_size(), Vec2(60 + 20 + 10 + 20, 30 + 20 + 5));
  // The middle column expands and takes all spare width; rows stay at their minimum.
  cells[1]->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  // One expanding cell widens its whole column: 200 - 60 - 10 - 2 * 10 = 110, for cell 4 as well
  // as for cell 1. The second row starts at 30 + 5 = 35, and the height beyond 55 stays unused.
  grid->set_size({200, 100});
  gui->flush_layout();
  EXPECT_EQ(cells[0]->get_rect(), Rect2(0, 0, 60, 30));
  EXPECT_EQ(cells[1]->get_rect(), Rect2(70, 0, 110, 30));
  EXPECT_EQ(cells[2]->get_rect(), Rect2(190, 0, 10, 30));
  EXPECT_EQ(cells[3]->get_rect(), Rect2(0, 35, 60, 20));
  EXPECT_EQ(cells[4]->get_rect(), Rect2(70, 35, 110, 20));
}

TEST_F(BoxLayout, MarginCenterAndPanelPlaceTheirChild) {
  // The margins run left, top, right, bottom, as the numbers show: the minimum is 10 + 5 + 30 by
  // 20 + 5 + 40, and the child starts at (10, 20).
  auto* margin = add<Margin>(10, 20, 30, 40);
  auto* inner = margin->make_child<Control>();
  inner->set_custom_minimum_size({5, 5});
  EXPECT_EQ(margin->get_combined_minimum_size(), Vec2(45, 65));
  margin->set_size({200, 100});

  auto* center = add<Center>();
  auto* mid = center->make_child<Control>();
  mid->set_custom_minimum_size({40, 20});
  center->set_size({100, 100});

  auto* panel = add<Panel>();
  auto style = std::make_shared<StyleBoxFlat>();
  style->set_content_margins(18, 10, 18, 10);
  panel->set_style(style);
  auto* content = panel->make_child<Control>();
  content->set_custom_minimum_size({10, 10});
  // The style's content margins count towards the panel's minimum: 18 + 10 + 18 = 46 and 10 + 10 +
  // 10 = 30.
  EXPECT_EQ(panel->get_combined_minimum_size(), Vec2(46, 30));
  panel->set_size({100, 50});

  gui->flush_layout();
  // The margin and the panel stretch their child over what the margins leave, 200 - 40 = 160 and
  // 100 - 36 = 64 wide. The centre keeps the child at its minimum and halves the rest: (100 - 40)
  // / 2 = 30.
  EXPECT_EQ(inner->get_rect(), Rect2(10, 20, 160, 40));
  EXPECT_EQ(mid->get_rect(), Rect2(30, 40, 40, 20));
  EXPECT_EQ(content->get_rect(), Rect2(18, 10, 64, 30));
}

TEST_F(BoxLayout, AnchorsFollowTheViewportAndGrowFromTheCentre) {
  auto* full = add<Control>();
  full->set_anchors_preset(Control::Preset::FULL_RECT);
  auto* centred = add<Control>();
  centred->set_custom_minimum_size({100, 50});
  centred->set_anchors_and_offsets_preset(Control::Preset::CENTER);
  auto* corner = add<Control>();
  corner->set_custom_minimum_size({20, 10});
  corner->set_anchors_and_offsets_preset(Control::Preset::BOTTOM_RIGHT, 5);
  frame();
  EXPECT_EQ(full->get_rect(), Rect2(0, 0, 800, 600));
  // Centred means (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275. The corner control keeps 5 px
  // from both edges: 800 - 20 - 5 = 775.
  EXPECT_EQ(centred->get_rect(), Rect2(350, 275, 100, 50));
  EXPECT_EQ(corner->get_rect(), Rect2(775, 585, 20, 10));
  // A larger minimum grows both ways around the anchor.
  centred->set_custom_minimum_size({200, 50});
  gui->set_viewport_size({400, 300});
  frame();
  EXPECT_EQ(full->get_rect(), Rect2(0, 0, 400, 300));
  // Both changes land in one frame: (400 - 200) / 2 = 100 and (300 - 50) / 2 = 125, with no preset
  // applied again.
  EXPECT_EQ(centred->get_rect(), Rect2(100, 125, 200, 50));
  EXPECT_EQ(corner->get_rect(), Rect2(375, 285, 20, 10));
}

TEST_F(BoxLayout, LaysOutOncePerChangeNotPerFrame) {
  auto* root = add<Counted>();
  root->set_anchors_preset(Control::Preset::FULL_RECT);
  auto* box = root->make_child<VBox>();
  auto* label = box->make_child<Label>("ab");
  frame();
  // The first frame may sort more than once, so its count serves as a baseline and later checks
  // compare against it.
  int after_first = root->sorts;
  EXPECT_GE(after_first, 1);
  frame();
  frame();
  EXPECT_EQ(root->sorts, after_first) << "nothing changed";
  label->set_text("abcdef");
  label->set_text("abcdefgh");
  // The label sits two levels below root, so this shows that a text change travels up through the
  // box to queue the ancestor.
  EXPECT_TRUE(root->is_layout_queued());
  frame();
  EXPECT_EQ(root->sorts, after_first + 1) << "two changes, one layout";
  EXPECT_EQ(label->get_size(), Vec2(80, 20));
}

TEST_F(BoxLayout, WrappedLabelGetsTallerWhenNarrowed) {
  auto* box = add<VBox>();
  auto* label = box->make_child<Label>("one two three four");  // 18 chars = 180 px in one line
  label->set_autowrap(true);
  auto* below = box->make_child<Control>();
  below->set_custom_minimum_size({1, 1});
  // The width is an exact fit for one line. The height of 0 leaves the box to grow to the minimum
  // of its children.
  box->set_size({180, 0});
  frame();
  EXPECT_EQ(label->lines().size(), 1u);
  EXPECT_EQ(below->get_rect().position.y, 24.0f);  // 20 px line + the box's 4 px separation
  box->set_size({95, 0});
  frame();
  // 95 px hold nine characters. "one two" takes 70 px, and "three four" would need 100, so "four"
  // gets its own line.
  EXPECT_EQ(label->lines(), (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(label->get_size().y, 60.0f);
  // Three 20 px lines plus the 4 px separation.
  EXPECT_EQ(below->get_rect().position.y, 64.0f);
}
