/*
 * Checks when a canvas item records its drawing, and how it takes position and visibility from its
 * parents. In the recording tests each build walks the tree, and the counting item shows whether
 * that walk called draw again or kept the earlier commands. The counts are running totals, so an
 * expectation depends on the builds before it in the same test.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneTree.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/DrawList.hpp"

using namespace zorvat;

namespace {

class CountingItem : public CanvasItem {
 public:
  int draws = 0;
  float size = 10.0f;

 protected:
  void draw(Canvas& c) override {
    ++draws;
    c.draw_rect({0, 0, size, size}, Color{});
  }
};

}  // namespace

TEST(CanvasItem, DrawRunsOnlyAfterQueueRedraw) {
  SceneTree tree;
  auto* item = tree.root()->make_child<CountingItem>();
  DrawList list;
  // A new item needs no queue_redraw for its first recording, and the second build must reuse that
  // one.
  list.build(tree.root());
  list.build(tree.root());
  EXPECT_EQ(item->draws, 1) << "recorded once, then kept";

  // Moving, tinting and hiding need no new recording.
  item->position = {5, 5};
  item->modulate = Color{1, 0, 0};
  item->visible = false;
  list.build(tree.root());
  item->visible = true;
  list.build(tree.root());
  EXPECT_EQ(item->draws, 1);

  item->size = 20.0f;
  item->queue_redraw();
  item->queue_redraw();
  list.build(tree.root());
  EXPECT_EQ(item->draws, 2) << "several requests make one redraw";
  EXPECT_EQ(item->canvas().bounds(), Rect2(0, 0, 20, 20)) << "the old commands are gone";
  EXPECT_FALSE(item->is_redraw_queued());
}

TEST(CanvasItem, HiddenItemRecordsWhenItFirstShows) {
  SceneTree tree;
  auto* item = tree.root()->make_child<CountingItem>();
  item->visible = false;
  DrawList list;
  // This build passes the hidden item over but must leave its first recording pending for the
  // build after it is shown.
  list.build(tree.root());
  EXPECT_EQ(item->draws, 0);
  item->visible = true;
  list.build(tree.root());
  EXPECT_EQ(item->draws, 1);
  EXPECT_EQ(list.entries().size(), 1u);
}

TEST(CanvasItem, GlobalTransformChainsThroughItemsOnly) {
  SceneTree tree;
  auto* parent = tree.root()->make_child<CanvasItem>();
  parent->position = {100, 0};
  parent->rotation = geo::PI / 2;  // the child's +x points down the screen
  parent->scale = {2, 2};
  auto* child = parent->make_child<CanvasItem>();
  child->position = {10, 0};
  // The child's (10, 0) is doubled to (20, 0), turned a quarter to (0, 20), then moved by (100, 0)
  // to (100, 20).
  Vec2 g = child->get_global_position();
  EXPECT_NEAR(g.x, 100.0f, 1e-4f);
  EXPECT_NEAR(g.y, 20.0f, 1e-4f);

  // A plain Node in between starts a new chain.
  auto* plain = parent->make_child<Node>();
  auto* loose = plain->make_child<CanvasItem>();
  loose->position = {10, 0};
  EXPECT_EQ(loose->get_global_position(), Vec2(10, 0));

  // Visibility follows the same chain as transforms, so the plain node also shields its item from
  // the hidden parent.
  parent->visible = false;
  EXPECT_FALSE(child->is_visible_in_tree());
  EXPECT_TRUE(loose->is_visible_in_tree());
}
