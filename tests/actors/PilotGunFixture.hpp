#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/ordnance/Bolt.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/GameInput.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "actors/ShotsFixture.hpp"

namespace zorvat::test {

// A pilot running its own fixed steps in the walled room of ShotWorld, with real input actions.
// The room's lone wall block spans x 800-880, y 240-320.
class PilotGunFixture : public ShotsFixture {
 protected:
  void SetUp() override {
    ShotsFixture::SetUp();
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    input.set_touchscreen_override(false);
    tree.root()->make_child<InputStepper>(input);
  }
  void TearDown() override { Input::reset_current(); }

  Pilot* live_pilot(Vec2 at, std::string gun_id = "pulse") {
    auto p = std::make_unique<Pilot>();
    p->position = at;
    p->world = world;
    p->loadout = Json{{"gun", gun_id}};
    return world->add_child(std::move(p));
  }
  FakeEnemy* alerted(Vec2 at, float r = 16.0f, std::string kind = "skitter", float hp = 100000.0f) {
    FakeEnemy* e = enemy(at, r, std::move(kind), hp);
    e->alerted = true;
    return e;
  }
  int shots() const { return static_cast<int>(std::count(world->anims.begin(), world->anims.end(), "muzzle")); }
  std::vector<Bolt*> bolts() const {
    std::vector<Bolt*> out;
    for (const auto& n : world->children())
      if (auto* b = dynamic_cast<Bolt*>(n.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
  }
  void set_auto_aim(bool on) { game->data.set("auto_aim", on); }

  Input input;
};

// An enemy whose armour lets through a fixed share of every hit.
class ArmouredEnemy : public FakeEnemy {
 public:
  ArmouredEnemy(Vec2 at, float k) : FakeEnemy(at, 16.0f, "roller", 100000.0f), share(k) { alerted = true; }
  float armor_k(int, Vec2, const Pilot*) const override { return share; }
  float share;
};

}  // namespace zorvat::test
