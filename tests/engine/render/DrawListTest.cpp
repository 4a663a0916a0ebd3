/*
 * Checks how a draw list turns a scene tree into a flat drawing order. Each test builds a small
 * tree of one-letter dots, calls build and reads the entries back, either as a string of names or
 * one by one for tint, transform and clip. Build is called again after a property changes, and the
 * list must then show the new state alone. The clip tests also look up the rectangle that an entry
 * refers to by its index.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/render/DrawList.hpp"

using namespace zorvat;

namespace {

// Every dot draws a 1 x 1 square at its own origin, so it has something to list and small, known
// bounds for the clip tests.
class Dot : public CanvasItem {
 public:
  Dot(std::string name, int z) : CanvasItem(std::move(name)) { z_index = z; }

 protected:
  void draw(Canvas& c) override { c.draw_rect({0, 0, 1, 1}, Color{}); }
};

// Joins the names in drawing order, first drawn first. Names must stay one letter long for the
// string to be read unambiguously.
std::string order(const DrawList& list) {
  std::string s;
  for (const auto& e : list.entries()) s += e.item->get_name();
  return s;
}

}  // namespace

TEST(DrawList, SortsByZAndKeepsTreeOrderWithinEqualZ) {
  struct Case {
    const char* name;
    int za, zb, zc, zd;
    const char* expected;
  };
  const Case cases[] = {
      {"all equal: tree order", 0, 0, 0, 0, "abcd"},
      {"one raised", 0, 3, 0, 0, "acdb"},
      {"negative goes first", 0, 0, 0, -1, "dabc"},
      {"ties keep order", 1, 0, 1, 0, "bdac"},
  };
  for (const auto& c : cases) {
    SceneTree tree;
    tree.root()->make_child<Dot>("a", c.za);
    tree.root()->make_child<Dot>("b", c.zb);
    tree.root()->make_child<Dot>("c", c.zc);
    tree.root()->make_child<Dot>("d", c.zd);
    DrawList list;
    list.build(tree.root());
    EXPECT_EQ(order(list), c.expected) << c.name;
  }
}

TEST(DrawList, ChildZAddsToItsParentsUnlessAbsolute) {
  SceneTree tree;
  auto* p = tree.root()->make_child<Dot>("p", 5);
  auto* child = p->make_child<Dot>("c", -1);  // 4: still above q
  tree.root()->make_child<Dot>("q", 3);
  DrawList list;
  list.build(tree.root());
  // Effective z is p = 5, c = 5 - 1 = 4 and q = 3, so the child draws after q but before its own
  // parent.
  EXPECT_EQ(order(list), "qcp");
  child->z_as_relative = false;  // -1 alone: first
  list.build(tree.root());
  EXPECT_EQ(order(list), "cqp");
}

TEST(DrawList, LayersDrawInNumberOrderAroundTheWorld) {
  SceneTree tree;
  auto* top = tree.root()->make_child<CanvasLayer>(2);
  top->make_child<Dot>("t", -100);  // z never crosses layers
  auto* under = tree.root()->make_child<CanvasLayer>(-1);
  under->make_child<Dot>("u", 100);
  auto* zero = tree.root()->make_child<CanvasLayer>(0);
  zero->make_child<Dot>("z", 0);
  tree.root()->make_child<Dot>("w", 50);
  DrawList list;
  list.build(tree.root());
  // Layer -1 comes first, then the items outside any layer, then layers 0 and 2. Layer 0 follows
  // the world even though w has z 50 and z has 0.
  EXPECT_EQ(order(list), "uwzt");
  for (const auto& e : list.entries()) EXPECT_EQ(e.world, e.item->get_name() == "w");

  top->visible = false;
  list.build(tree.root());
  EXPECT_EQ(order(list), "uwz");
}

TEST(DrawList, InheritsModulateVisibilityAndLayerOffset) {
  SceneTree tree;
  auto* layer = tree.root()->make_child<CanvasLayer>(1);
  layer->offset = {7, 9};
  auto* parent = layer->make_child<Dot>("p", 0);
  parent->modulate = Color{1, 0.5f, 1, 1};
  parent->self_modulate = Color{0, 0, 0, 1};  // the parent only
  parent->position = {1, 1};
  auto* child = parent->make_child<Dot>("c", 0);
  child->self_modulate = Color{1, 1, 0.5f, 1};
  DrawList list;
  list.build(tree.root());
  ASSERT_EQ(order(list), "pc");
  const auto& pe = list.entries()[0];
  const auto& ce = list.entries()[1];
  // The entry's tint is modulate times self_modulate, here (1, 0.5, 1) times black. The child
  // below takes only the parent's modulate: (1, 0.5, 1) times its own (1, 1, 0.5) gives (1, 0.5,
  // 0.5).
  EXPECT_EQ(pe.modulate, Color(0, 0, 0, 1));
  EXPECT_EQ(ce.modulate, Color(1, 0.5f, 0.5f, 1));
  // Layer offset (7, 9) plus the parent's (1, 1); the child adds nothing.
  EXPECT_EQ(ce.transform.origin, Vec2(8, 10));

  parent->visible = false;
  list.build(tree.root());
  EXPECT_TRUE(list.entries().empty()) << "a hidden parent hides its children";
}

namespace {

// Returns a pointer into the list's entries, or null if no item has that name. Finish with it
// before building the list again.
const DrawList::Entry* entry_of(const DrawList& list, const std::string& name) {
  for (const auto& e : list.entries())
    if (e.item->get_name() == name) return &e;
  return nullptr;
}

// Gives an empty rectangle both for an unlisted item and for one without a clip, so comparing with
// a real clip fails in either case. NO_CLIP has to be ruled out before the value is used as an
// index.
Rect2 clip_of(const DrawList& list, const std::string& name) {
  const DrawList::Entry* e = entry_of(list, name);
  if (!e || e->clip == DrawList::NO_CLIP) return {};
  return list.clips()[static_cast<std::size_t>(e->clip)].rect;
}

void expect_rect_near(const Rect2& got, const Rect2& want, const std::string& what) {
  EXPECT_NEAR(got.position.x, want.position.x, 1e-3f) << what;
  EXPECT_NEAR(got.position.y, want.position.y, 1e-3f) << what;
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3f) << what;
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3f) << what;
}

}  // namespace

TEST(DrawListClip, ClipsReachLayerSpaceAndIntersectDownTheChain) {
  SceneTree tree;
  auto* layer = tree.root()->make_child<CanvasLayer>(1);
  layer->offset = {100, 0};
  auto* outer = layer->make_child<Dot>("o", 0);
  outer->position = {10, 10};
  outer->clip_children = true;
  outer->clip_rect = {0, 0, 20, 20};
  // Turned an eighth around its origin: the box around its 10 x 4 clip is what cuts.
  auto* turned = outer->make_child<Dot>("t", 0);
  turned->position = {5, 0};
  turned->rotation = 0.7853982f;
  turned->clip_children = true;
  turned->clip_rect = {0, 0, 10, 4};
  turned->make_child<Dot>("i", 0);
  auto* plain = outer->make_child<Node>();
  plain->make_child<Dot>("p", 0);  // a plain node starts a new chain, clip included
  DrawList list;
  list.build(tree.root());
  // This must be an ASSERT, because the entry_of results below are dereferenced without a null
  // check.
  ASSERT_EQ(order(list), "otip");
  expect_rect_near(clip_of(list, "o"), {110, 10, 20, 20}, "the item's own clip, with the layer offset");
  // At an eighth turn the corners of the 10 x 4 clip span x from -4 * 0.7071 = -2.8284 to 7.0711,
  // and y from 0 to 14 * 0.7071 = 9.8995. Placed at (115, 10), that box lies within the outer
  // clip, so the intersection leaves it whole.
  expect_rect_near(clip_of(list, "t"), {110 + 5 - 2.8284f, 10, 9.8995f, 9.8995f}, "the box around the turned clip");
  EXPECT_EQ(entry_of(list, "i")->clip, entry_of(list, "t")->clip) << "children share the clip";
  EXPECT_EQ(entry_of(list, "p")->clip, DrawList::NO_CLIP);
  EXPECT_FALSE(list.clips()[0].world);

  // Parent and child clips that do not meet hide the whole subtree, the child included.
  turned->clip_rect = {0, 30, 10, 4};
  list.build(tree.root());
  EXPECT_EQ(order(list), "op");
}

TEST(DrawListClip, ItemsWhollyOutsideTheirClipAreDropped) {
  struct Case {
    const char* name;
    Vec2 at;  // of a 1 x 1 dot inside a 10 x 10 clip at the origin
    bool kept;
  };
  // The dot at 9.5 covers 9.5 to 10.5 and shares half a pixel with the clip. At 10 it shares only
  // an edge, which counts as outside.
  const Case cases[] = {
      {"inside", {4, 4}, true},
      {"overlapping the right edge", {9.5f, 4}, true},
      {"touching the right edge", {10, 4}, false},
      {"above", {4, -3}, false},
      {"far below", {4, 500}, false},
  };
  for (const auto& c : cases) {
    SceneTree tree;
    auto* area = tree.root()->make_child<CanvasItem>();
    area->clip_children = true;
    area->clip_rect = {0, 0, 10, 10};
    area->make_child<Dot>("d", 0)->position = c.at;
    DrawList list;
    list.build(tree.root());
    // The clipping item draws nothing itself and gets no entry, so the count is the dot's alone.
    EXPECT_EQ(list.entries().size(), c.kept ? 1u : 0u) << c.name;
    // The clip is listed even when the dot it cuts was dropped.
    EXPECT_TRUE(list.clips()[0].world) << c.name;
  }
}
