/*
 * Fills the table through which the router creates screens and asks about worlds without knowing
 * their classes. The creators return nodes that the caller owns, with `main` or the world's
 * settings already filled in. The remaining entries take a plain node and test by cast whether it
 * is a world.
 */
#include "ui/ScreenSet.hpp"

#include "actors/pilot/MechLook.hpp"
#include "engine/core/SceneTree.hpp"
#include "ui/front/Coop.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/front/Settings.hpp"
#include "ui/front/Title.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/mission/Hud.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {
// T needs a default constructor and a `main` member that accepts a Main pointer; it is set before
// the screen is handed over.
template <class T>
std::function<std::unique_ptr<Node>(Main&)> screen() {
  return [](Main& main) {
    auto s = std::make_unique<T>();
    s->main = &main;
    return s;
  };
}
}  // namespace

Main::Screens ScreenSet::make() {
  Main::Screens s;
  s.title = screen<Title>();
  s.settings = screen<Settings>();
  s.hangar = [](Main& main) {
    // The mech's sheets are the largest pictures a mission holds, and the hub has no use for them.
    MechLook::clear_cache();
    auto h = std::make_unique<Hangar>();
    h->main = &main;
    return h;
  };
  s.coop = screen<Coop>();
  s.debrief = screen<Debrief>();
  s.world = [](Main& main, const MissionSetup& m) {
    auto w = std::make_unique<World>();
    w->game = &main.game();
    w->mods = m.mods;
    w->daily = m.daily;
    w->net_mode = m.net_mode;
    w->net_seed = m.net_seed;
    w->net_players = m.net_players;
    w->add_hud = [](World& world) {
      Hud* hud = world.add_child(std::make_unique<Hud>());
      hud->setup(world);
      return static_cast<Node*>(hud);
    };
    // This comes after the fields above so that setup() can already read the mode, seed and HUD
    // maker.
    w->setup(m.map_id, m.threat, m.loadout);
    return w;
  };
  s.is_world = [](Node* n) { return dynamic_cast<World*>(n) != nullptr; };
  s.finish_world = [](Node* n) {
    if (auto* w = dynamic_cast<World*>(n)) w->finished = true;
  };
  s.training_step = [](Node* n) {
    auto* w = dynamic_cast<World*>(n);
    // -1 stands for both a node that is not a world and a world without a tutorial.
    return w && w->tutorial ? w->tutorial->step : -1;
  };
  s.worlds_place_pilots = true;
  return s;
}

}  // namespace zorvat
