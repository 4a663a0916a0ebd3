#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Main.hpp"
#include "core/MissionSetup.hpp"
#include "engine/core/Node.hpp"

namespace zorvat::test {

// A stand-in for a screen that only says what it is: a mission "world" remembers how it was set
// up and whether the router marked it finished.
class StubScreen : public Node {
 public:
  explicit StubScreen(std::string kind) : Node(std::move(kind)) {}
  MissionSetup setup;
  bool finished = false;
};

// The router's screens with every one a stub named for its kind and every mission a stub
// "world"; no world runs a training. `made` hears of each stub as the router makes it. A fixture
// swaps in the real screens it puts under test.
inline Main::Screens stub_screens(std::function<void(StubScreen&)> made = nullptr) {
  Main::Screens s;
  auto stub = [made](const char* kind) {
    return [kind, made](Main&) {
      auto screen = std::make_unique<StubScreen>(kind);
      if (made) made(*screen);
      return screen;
    };
  };
  s.title = stub("title");
  s.settings = stub("settings");
  s.hangar = stub("hangar");
  s.coop = stub("coop");
  s.debrief = stub("debrief");
  s.world = [made](Main&, const MissionSetup& setup) {
    auto w = std::make_unique<StubScreen>("world");
    w->setup = setup;
    if (made) made(*w);
    return w;
  };
  s.is_world = [](Node* n) { return n->get_name() == "world"; };
  s.finish_world = [](Node* n) {
    if (auto* w = dynamic_cast<StubScreen*>(n)) w->finished = true;
  };
  s.training_step = [](Node*) { return -1; };
  return s;
}

// A factory for the real screen `T`, wired to the router that makes it.
template <class T>
std::function<std::unique_ptr<Node>(Main&)> real_screen() {
  return [](Main& m) {
    auto screen = std::make_unique<T>();
    screen->main = &m;
    return screen;
  };
}

}  // namespace zorvat::test
