/*
 * Checks the life of nodes in a SceneTree, with their hooks, groups, pausing and process order,
 * and then how signals drop connections. The tree owns its nodes: make_child returns a plain
 * pointer, remove_child hands ownership back, and queue_free only marks a node until a step ends.
 * The tests therefore run step_frame or step_fixed before they expect a node to be gone, and read
 * what happened from logs and counters that the hooks fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneTree.hpp"

using namespace zorvat;

namespace {
// Logs every hook it sees as "<name>.<hook>".
class Probe : public Node {
 public:
  Probe(std::string n, std::vector<std::string>* log) : Node(std::move(n)), _log(log) {}
  int processed = 0;
  int physics = 0;

 protected:
  void enter_tree() override { _log->push_back(get_name() + ".enter"); }
  void ready() override { _log->push_back(get_name() + ".ready"); }
  void exit_tree() override { _log->push_back(get_name() + ".exit"); }
  void process(double) override { ++processed; }
  void physics_process(double) override { ++physics; }

 private:
  std::vector<std::string>* _log;
};

// Records the order in which nodes process within one frame.
class Orderer : public Node {
 public:
  Orderer(std::string n, std::vector<std::string>* log) : Node(std::move(n)), _log(log) {}

 protected:
  void process(double) override { _log->push_back(get_name()); }

 private:
  std::vector<std::string>* _log;
};
}  // namespace

TEST(Node, HookOrderEnterParentFirstReadyChildrenFirstExitChildrenFirst) {
  SceneTree tree;
  std::vector<std::string> log;
  auto a = std::make_unique<Probe>("a", &log);
  // These children join while "a" is still outside the tree, so no hook runs until add_child
  // brings in the whole branch at once.
  a->make_child<Probe>("b", &log);
  a->make_child<Probe>("c", &log);
  Node* raw = tree.root()->add_child(std::move(a));
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter", "c.enter", "b.ready", "c.ready", "a.ready"}));
  log.clear();
  // The returned pointer keeps the branch alive, so the same nodes can be added again below. Exit
  // runs in reverse, last child first and the parent at the end.
  auto owned = tree.root()->remove_child(raw);
  EXPECT_EQ(log, (std::vector<std::string>{"c.exit", "b.exit", "a.exit"}));
  log.clear();
  tree.root()->add_child(std::move(owned));
  // ready runs once in a node's life, enter every time it joins.
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter", "c.enter"}));
}

TEST(Node, QueueFreeWaitsForTheEndOfTheFrameAndHandlesReadNull) {
  SceneTree tree;
  std::vector<std::string> log;
  Probe* p = tree.root()->make_child<Probe>("p", &log);
  Handle<Probe> h(p);
  p->queue_free();
  EXPECT_TRUE(h);  // still there during the frame
  EXPECT_EQ(tree.root()->get_child_count(), 1);
  tree.step_frame(1.0 / 60);
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_EQ(tree.root()->get_child_count(), 0);
  EXPECT_EQ(log.back(), "p.exit");
}

TEST(Node, FreeingAParentClearsHandlesToItsChildren) {
  SceneTree tree;
  Node* parent = tree.root()->make_child<Node>("parent");
  Node* child = parent->make_child<Node>("child");
  Handle<Node> hc(child);
  child->queue_free();   // queued after its parent is gone: must not crash
  parent->queue_free();
  // A fixed step empties the free queue as well. Both nodes are in it, though freeing the parent
  // takes the child along, so the child must not be freed twice.
  tree.step_fixed();
  EXPECT_FALSE(hc);
}

TEST(Node, GroupsKeepInsertionOrderAndOnlyCountInsideTheTree) {
  SceneTree tree;
  Node* a = tree.root()->make_child<Node>("a");
  Node* b = tree.root()->make_child<Node>("b");
  Node* c = tree.root()->make_child<Node>("c");
  // Joining in the order c, a, b differs from the child order a, b, c, which shows that the group
  // keeps its own order.
  c->add_to_group("enemies");
  a->add_to_group("enemies");
  b->add_to_group("enemies");
  EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{c, a, b}));
  auto away = tree.root()->remove_child(a);
  EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{c, b}));
  EXPECT_TRUE(away->is_in_group("enemies"));
  // Membership survives the time outside the tree, but coming back puts the node at the end of the
  // group, not in its old place.
  tree.root()->add_child(std::move(away));
  EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{c, b, a}));
  b->queue_free();
  tree.step_frame(0.016);
  EXPECT_EQ(tree.count_in_group("enemies"), 2);
  EXPECT_EQ(tree.get_first_node_in_group("nobody"), nullptr);
}

TEST(Node, PauseModesDecideWhoRuns) {
  SceneTree tree;
  std::vector<std::string> log;
  struct Case { Node::ProcessMode mode; int runs_unpaused; int runs_paused; };
  const Case cases[] = {
      {Node::ProcessMode::INHERIT, 1, 0},
      {Node::ProcessMode::PAUSABLE, 1, 0},
      {Node::ProcessMode::ALWAYS, 1, 1},
      {Node::ProcessMode::WHEN_PAUSED, 0, 1},
      {Node::ProcessMode::DISABLED, 0, 0},
  };
  for (const auto& c : cases) {
    auto* parent = tree.root()->make_child<Node>("parent");
    parent->set_process_mode(c.mode);
    // The mode is set on the parent only, so each case also shows that a child left at its default
    // follows it.
    auto* child = parent->make_child<Probe>("child", &log);  // inherits from its parent
    tree.set_pause(false);
    tree.step_frame(0.016);
    tree.step_fixed();
    EXPECT_EQ(child->processed, c.runs_unpaused);
    EXPECT_EQ(child->physics, c.runs_unpaused);
    tree.set_pause(true);
    tree.step_frame(0.016);
    tree.step_fixed();
    // The counters are never reset, so both rounds add up: ALWAYS gives 1 + 1 = 2 and WHEN_PAUSED
    // gives 0 + 1 = 1.
    EXPECT_EQ(child->processed, c.runs_unpaused + c.runs_paused);
    parent->queue_free();
    tree.set_pause(false);
    // This step carries out the queued free, so the next case starts with an empty root.
    tree.step_frame(0.016);
  }
}

TEST(Node, PriorityThenTreeOrderAndSwitches) {
  SceneTree tree;
  std::vector<std::string> log;
  tree.root()->make_child<Orderer>("first", &log);
  auto* late = tree.root()->make_child<Orderer>("late", &log);
  tree.root()->make_child<Orderer>("second", &log);
  auto* early = tree.root()->make_child<Orderer>("early", &log);
  // Lower priorities run first, and equal ones keep child order: -5 for "early", 0 for "first" and
  // "second", 10 for "late".
  late->set_process_priority(10);
  early->set_process_priority(-5);
  tree.step_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "first", "second", "late"}));
  log.clear();
  late->set_process(false);
  tree.step_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "first", "second"}));
}

TEST(Node, NodesAddedOrFreedDuringAStepAreSafe) {
  SceneTree tree;
  struct Spawner : Node {
    int* budget;
    explicit Spawner(int* b) : budget(b) {}
    void process(double) override {
      // Adds a sibling to the child list that is being stepped. With a budget of 3, three spawners
      // add one each and the fourth finds 0, so four nodes live and free themselves within the six
      // frames.
      if ((*budget)-- > 0) get_parent()->make_child<Spawner>(budget);
      queue_free();
    }
  };
  int budget = 3;
  tree.root()->make_child<Spawner>(&budget);
  for (int i = 0; i < 6; ++i) tree.step_frame(0.016);
  EXPECT_EQ(tree.root()->get_child_count(), 0);
}

TEST(Signal, OwnerScopedConnectionsDropWithTheOwner) {
  SceneTree tree;
  Signal<int> sig;
  int plain = 0, owned = 0;
  sig.connect([&](int v) { plain += v; });
  Node* owner = tree.root()->make_child<Node>("owner");
  // The owner ties this connection to its own life: it hears the 2 but not the 3, while the plain
  // one adds up to 5.
  sig.connect(owner, [&](int v) { owned += v; });
  sig.emit(2);
  owner->queue_free();
  tree.step_frame(0.016);
  sig.emit(3);
  EXPECT_EQ(plain, 5);
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(sig.connection_count(), 1);
}

TEST(Signal, DisconnectDuringEmitAndOnce) {
  Signal<> sig;
  int a = 0, b = 0, once = 0;
  Signal<>::Id id_b = 0;
  // Captures id_b by reference because the id is assigned only afterwards. This handler runs
  // first, so b is dropped before its turn even in the first emit; the second emit disconnects the
  // same id again, which must do no harm.
  sig.connect([&] { ++a; sig.disconnect(id_b); });
  id_b = sig.connect([&] { ++b; });
  sig.connect_once([&] { ++once; });
  sig.emit();
  sig.emit();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(once, 1);
}
