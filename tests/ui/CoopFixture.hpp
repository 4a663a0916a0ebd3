#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "KitFixture.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/SoundBoard.hpp"
#include "core/net/Net.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryTransport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/ui/Label.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "tests/support/StubScreens.hpp"
#include "ui/ScreenSet.hpp"
#include "ui/front/Coop.hpp"

namespace zorvat::test {

// Several devices in one process, each its own tree with a Game, a Net and the router showing
// the real co-op screen (every other screen a stub that says what it is), all on one network
// held in memory.
class CoopFixture : public ::testing::Test {
 public:
  using Stub = StubScreen;

  struct Device {
    SceneTree tree;
    Input input;
    Gui* gui = nullptr;
    Game* game = nullptr;
    Net* net = nullptr;
    Main* main = nullptr;
    std::uint64_t now_ms = 5000;

    Coop* coop() const { return main ? dynamic_cast<Coop*>(main->current()) : nullptr; }
    Stub* world() const {
      auto* s = main ? dynamic_cast<Stub*>(main->current()) : nullptr;
      return s && s->get_name() == "world" ? s : nullptr;
    }
    std::string current() const { return main && main->current() ? main->current()->get_name() : ""; }
    std::string status() const { return coop() ? coop()->status_label()->get_text() : ""; }
  };

  // A friend with no screen: only the co-op service, speaking for a named pilot.
  struct Friend {
    SceneTree tree;
    Net* net = nullptr;
  };

  static constexpr const char* HOST_ADDRESS = "192.168.1.10";

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-coop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sfx");
    std::filesystem::create_directories(dir / "music");
    for (const char* s : {"click", "deploy", "cache"}) std::ofstream(dir / "sfx" / (std::string(s) + ".wav")) << "x";
    for (const MusicTrack& t : SoundBoard::MUSIC) std::ofstream(dir / "music" / std::string(t.file)) << "x";
  }
  void TearDown() override {
    friends.clear();
    devices.clear();
    std::filesystem::remove_all(dir);
  }

  // A device whose player goes by `callsign`; a host listens at `address`, a client takes
  // a fresh one when it joins.
  // With `real_screens` the router builds the game's own screens and mission worlds.
  Device& device(const std::string& callsign, const std::string& address = "", bool real_screens = false) {
    auto d = std::make_unique<Device>();
    d->input.map().add_ui_actions();
    d->tree.set_clock([p = d.get()] { return p->now_ms; });
    d->gui = d->tree.root()->make_child<Gui>();
    d->gui->set_input(&d->input);
    d->gui->set_viewport_size({1280, 720});
    const std::string path = (dir / ("profile-" + callsign + ".json")).string();
    d->game = d->tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), path));
    EXPECT_TRUE(load_package_fonts(*d->game)) << "fonts missing: run scripts/install-deps";
    play_on_recorder(*d->game, dir.string());
    d->game->data.set("callsign", callsign);
    d->net = d->tree.root()->make_child<Net>();
    on_network(*d->net, address);
    d->net->find_port = 0;  // any free port: no test listens on the real one

    Main::Screens s = real_screens ? ScreenSet::make() : stub_screens();
    if (!real_screens) s.coop = real_screen<Coop>();
    d->main = d->tree.root()->add_child(
        std::make_unique<Main>(*d->game, *d->net, std::move(s), std::vector<std::string>{}));
    d->main->show_coop();
    devices.push_back(std::move(d));
    run(0.05);
    return *devices.back();
  }

  // A friend that joins the host at once.
  Friend& join_friend(const std::string& name, const std::string& gun = "pulse") {
    auto f = std::make_unique<Friend>();
    f->net = f->tree.root()->make_child<Net>();
    on_network(*f->net, "");
    f->net->make_me = [name, gun] { return Json{{"name", name}, {"loadout", {{"gun", gun}, {"melee", "fist"}}}}; };
    f->net->join(HOST_ADDRESS);
    friends.push_back(std::move(f));
    return *friends.back();
  }

  void on_network(Net& net, const std::string& address) {
    net.make_transport = [this, address] { return std::make_unique<MemoryTransport>(network, address); };
  }

  // Frames of 1/60 s on every device, the network's clock moving with them.
  void run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) frame();
  }
  void frame() {
    network.advance(16);
    for (auto& d : devices) {
      d->now_ms += 16;
      d->tree.step_frame(1.0 / 60.0);
    }
    for (auto& f : friends) f->tree.step_frame(1.0 / 60.0);
  }
  // Frames until `done` holds, at most `seconds` of them.
  bool run_until(const std::function<bool()>& done, double seconds = 2.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) frame();
    return done();
  }

  static Button* button(Node* from, std::string_view text) {
    if (!from) return nullptr;
    for (const auto& c : from->children()) {
      auto* b = dynamic_cast<Button*>(c.get());
      if (b && b->get_text() == text && b->is_visible_in_tree()) return b;
      if (Button* t = button(c.get(), text)) return t;
    }
    return nullptr;
  }
  // Presses a shown button of the device's screen, as a click would.
  void press(Device& d, std::string_view text) {
    Button* b = button(d.main->current(), text);
    ASSERT_NE(b, nullptr) << "no button " << text;
    b->press();
    run(0.05);
  }
  // Every shown label's text on the device's screen, in tree order.
  static std::vector<std::string> texts(const Device& d) {
    std::vector<std::string> out;
    std::function<void(Node*)> walk = [&](Node* n) {
      for (const auto& c : n->children()) {
        auto* ctl = dynamic_cast<Control*>(c.get());
        if (ctl && !ctl->is_visible_in_tree()) continue;
        if (auto* l = dynamic_cast<Label*>(c.get())) out.push_back(l->get_text());
        walk(c.get());
      }
    };
    if (d.main->current()) walk(d.main->current());
    return out;
  }
  static bool shows(const Device& d, std::string_view text) {
    for (const auto& t : texts(d))
      if (t == text) return true;
    return false;
  }
  // The lines of the pilots panel.
  static std::vector<std::string> pilot_lines(const Device& d) {
    std::vector<std::string> out;
    Coop* c = d.coop();
    if (!c || !c->body()) return out;
    for (int slot = 0; slot < 4; ++slot) {
      std::function<Node*(Node*)> find = [&](Node* n) -> Node* {
        for (const auto& ch : n->children()) {
          if (ch->get_name() == "Pilot" + std::to_string(slot)) return ch.get();
          if (Node* f = find(ch.get())) return f;
        }
        return nullptr;
      };
      Node* row = find(c->body());
      auto* label = row ? dynamic_cast<Label*>(row->get_child(1)) : nullptr;
      out.push_back(label ? label->get_text() : "");
    }
    return out;
  }

  std::filesystem::path dir;
  MemoryNetwork network;
  std::vector<std::unique_ptr<Device>> devices;
  std::vector<std::unique_ptr<Friend>> friends;
};

}  // namespace zorvat::test
