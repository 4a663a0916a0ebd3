#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneTree.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "engine/render/DrawList.hpp"

using namespace zorvat;

namespace {

class Dot : public CanvasItem {
 public:
  Dot(std::string name, int z) : CanvasItem(std::move(name)) { z_index = z; }

 protected:
  void draw(Canvas& c) override { c.draw_rect({0, 0, 1, 1}, Color{}); }
};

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
  EXPECT_EQ(pe.modulate, Color(0, 0, 0, 1));
  EXPECT_EQ(ce.modulate, Color(1, 0.5f, 0.5f, 1));
  EXPECT_EQ(ce.transform.origin, Vec2(8, 10));

  parent->visible = false;
  list.build(tree.root());
  EXPECT_TRUE(list.entries().empty()) << "a hidden parent hides its children";
}
