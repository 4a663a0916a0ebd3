/*
 * Renders small control trees offscreen and reads the pixels back to check what clipping and
 * scrolling leave visible. Test shapes are solid green on black, so one colour channel tells
 * whether a pixel was covered. The scroll tests look at two results of the same render: the pixels
 * show where rows are cut, and the renderer's draw list shows which rows were handed over at all.
 * draw() has to run before either is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFixture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Scroll.hpp"
#include "engine/ui/VBox.hpp"

using namespace zorvat;
using namespace zorvat::test;

namespace {

std::shared_ptr<StyleBoxFlat> flat(Color c) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = c;
  // Smoothed edges would leave half-green pixels along the border and make exact counts depend on
  // the threshold.
  s->anti_aliased = false;
  return s;
}

}  // namespace

// Drawn through the software renderer, W x H, cleared to black.
class ClipPixels : public UiTest {
 protected:
  static constexpr int W = 200, H = 220;
  void SetUp() override {
    UiTest::SetUp();
    renderer = Renderer::create_offscreen(W, H);
    ASSERT_TRUE(renderer);
  }
  // Call again after every change to the tree: px keeps the picture of the last render until then.
  void draw() {
    frame();
    renderer->render(tree);
    px = renderer->read_pixels();
  }
  // Four bytes per pixel, rows top to bottom, with green as the second byte: pixel (50, 40) is at
  // (40 * 200 + 50) * 4 + 1 = 32201. There is no range check, so x and y must lie inside W x H.
  bool green(int x, int y) const { return px[(static_cast<std::size_t>(y) * W + x) * 4 + 1] > 128; }
  // The rows of green pixels in column x.
  std::vector<int> green_rows(int x) const {
    std::vector<int> rows;
    for (int y = 0; y < H; ++y)
      if (green(x, y)) rows.push_back(y);
    return rows;
  }

  std::unique_ptr<Renderer> renderer;
  std::vector<std::uint8_t> px;
};

TEST_F(ClipPixels, ClipContentsCropsChildrenToTheControlsRectangle) {
  struct Case {
    const char* name;
    bool clip;
    Rect2 green;  // in window pixels
  };
  // A 40 x 30 box at (30, 20) holding a child that reaches 20 px past every edge.
  const Case cases[] = {
      {"clipped", true, {30, 20, 40, 30}},
      {"not clipped", false, {10, 0, 80, 70}},
  };
  for (const auto& c : cases) {
    auto* box = add<Control>();
    box->set_position({30, 20});
    box->set_size({40, 30});
    box->clip_contents = c.clip;
    auto* child = box->make_child<Panel>();
    child->set_style(flat(Color{0, 1, 0}));
    // Anchored to the whole box, which spans 30..70 by 20..50, the offsets push each edge out by
    // 20, so the child spans 10..90 by 0..70. Those are the numbers of the unclipped case.
    child->set_anchors_preset(Control::Preset::FULL_RECT);
    child->set_offsets(-20, -20, 20, 20);
    draw();
    int off = 0;
    // Compares pixel centres, so no point falls on an edge: column 29 tests 29.5 and is outside,
    // column 30 tests 30.5 and is inside. Missing green and stray green both count.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (green(x, y) != c.green.has_point({x + 0.5f, y + 0.5f})) ++off;
    EXPECT_EQ(off, 0) << c.name;
    // The box has to be gone before the next case draws, so that each case sees its own box alone.
    box->queue_free();
    frame();
  }
}

// A 200 x 130 scroll area at (0, 40) over ten 100 x 50 rows, 10 px apart.
class ScrollPixels : public ClipPixels {
 protected:
  void SetUp() override {
    ClipPixels::SetUp();
    scroll = add<Scroll>();
    scroll->set_position({0, 40});
    scroll->set_custom_minimum_size({200, 130});
    auto* list = scroll->make_child<VBox>();
    list->set_separation(10);
    for (int i = 0; i < 10; ++i) {
      auto* row = list->make_child<Panel>();
      row->set_style(flat(Color{0, 1, 0}));
      row->set_custom_minimum_size({100, 50});
      rows.push_back(row);
    }
  }
  // Which rows the renderer was given.
  std::vector<int> drawn_rows() const {
    // Matches entries to rows by pointer and keeps the draw list's order. A row with two entries
    // would appear twice, so the expected lists also say that each visible row was entered once.
    std::vector<int> out;
    for (const auto& e : renderer->draw_list().entries())
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (e.item == rows[i]) out.push_back(static_cast<int>(i));
    return out;
  }
  // Half open: span(40, 90) is the 50 values 40 to 89, the rows covered by a 50 px tall panel at y
  // = 40.
  static std::vector<int> span(int from, int to) {
    std::vector<int> v;
    for (int y = from; y < to; ++y) v.push_back(y);
    return v;
  }
  static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  Scroll* scroll = nullptr;
  std::vector<Panel*> rows;
};

// Row i starts at window y 40 + 60 * i - scroll, and the area shows 40..170. Unscrolled, row 3
// would start at 220, so it must be missing from the draw list as well as from the pixels.
TEST_F(ScrollPixels, RowsOutsideTheViewportDoNotDraw) {
  draw();
  // Rows 0 and 1 whole (40..90, 100..150), row 2 cut at the bottom edge (160..170).
  EXPECT_EQ(green_rows(50), join(join(span(40, 90), span(100, 150)), span(160, 170)));
  EXPECT_EQ(drawn_rows(), (std::vector<int>{0, 1, 2}));

  // Row 0 now spans 10..60 and shows from 40 on; row 2 spans 130..180 and is cut at 170.
  scroll->set_scroll(30);  // row 0 now starts above the area, row 3 starts at 190
  draw();
  EXPECT_EQ(green_rows(50), join(join(span(40, 60), span(70, 120)), span(130, 170)));
  EXPECT_EQ(drawn_rows(), (std::vector<int>{0, 1, 2}));

  // Row 6 ends at -10 and is left out, row 7 spans 0..50 and keeps its last ten pixels, and row 9
  // ends exactly on the bottom edge at 170.
  scroll->set_scroll(scroll->get_max_scroll());  // 590 - 130 = 460: rows 7 (-40..10) to 9
  draw();
  EXPECT_EQ(green_rows(50), join(join(span(40, 50), span(60, 110)), span(120, 170)));
  EXPECT_EQ(drawn_rows(), (std::vector<int>{7, 8, 9}));
}
