/*
 * Draws one named screen of the game into an image file, without a visible window, and exits.
 * run() looks the name up in the SCREENS table, builds the game with a made-up profile and calls
 * the row's open function. A few frames later it calls the row's follow-up, which poses the screen
 * that is now up, and then lets it settle for the row's time before the picture. Follow-ups look
 * up what they need in the node tree and do nothing if it is not there, so a screen that failed to
 * build gives a plain picture, not a crash.
 */
#include "tools/shot/Shot.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "actors/ordnance/CallIn.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/pilot/Pilot.hpp"
#include "actors/objects/Secret.hpp"
#include "core/Art.hpp"
#include "core/Game.hpp"
#include "core/Main.hpp"
#include "core/net/Net.hpp"
#include "core/Palette.hpp"
#include "data/gear/CallIns.hpp"
#include "data/chips/Chips.hpp"
#include "data/maps/Maps.hpp"
#include "data/progress/Shop.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputStepper.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MemoryTransport.hpp"
#include "engine/render/MainLoop.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/web/NullWebBridge.hpp"
#include "ui/armory/Armory.hpp"
#include "ui/front/Debrief.hpp"
#include "ui/hub/Hangar.hpp"
#include "ui/mission/ChipPick.hpp"
#include "ui/mission/Hud.hpp"
#include "ui/kit/Icon.hpp"
#include "ui/kit/Style.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/mission/ChipsView.hpp"
#include "ui/mission/PauseMenu.hpp"
#include "ui/mission/Revive.hpp"
#include "ui/front/Salvage.hpp"
#include "ui/ScreenSet.hpp"
#include "ui/front/Title.hpp"
#include "ui/mission/TouchPad.hpp"
#include "actors/pilot/Pilot.hpp"
#include "tools/shot/FightScript.hpp"
#include "world/Director.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {

constexpr int FPS = 60;
// Frames between the router's call and the follow-up, so the screen is built and laid out.
constexpr int THEN_AFTER = 3;

// For rows without an argument. find() has by then refused a spec with a colon, so nothing is left
// to check.
bool no_arg(const std::string&) { return true; }

bool valid_tab(const std::string& tab) {
  for (const ArmoryTab& t : Armory::TABS)
    if (t.key == tab) return true;
  return false;
}

bool valid_map(const std::string& id) { return Maps::find(id) != nullptr; }

bool valid_callin(const std::string& id) { return CallIns::find(id) != nullptr; }

// Null when the screen now up is no Hangar; the hub follow-ups then leave the picture as it is.
Hangar* hub(Node* n) { return dynamic_cast<Hangar*>(n); }

// The open functions share one signature to fit the table, so most of them ignore the argument.
void open_title(Main& m, const std::string&) { m.show_title(); }
void open_settings(Main& m, const std::string&) { m.show_settings(); }
void open_hub(Main& m, const std::string&) { m.show_hangar(); }
void open_coop(Main& m, const std::string&) { m.show_coop(); }
bool valid_coop_view(const std::string& v) {
  return v == "choose" || v == "finding" || v == "connecting" || v == "hosting" || v == "joined";
}
// The co-op views on a network held in memory: friends are more Net nodes beside the game's own.
MemoryNetwork& shot_network() {
  // One network for the whole process, built on first use. Hosts and joiners meet only because
  // their transports are given this same one.
  static MemoryNetwork network;
  return network;
}
void on_network(Net& net, const std::string& address) {
  // The address is captured by value, since callers pass temporaries and the factory is called
  // later.
  net.make_transport = [address] { return std::make_unique<MemoryTransport>(shot_network(), address); };
}
Net* friend_net(Node* root, const std::string& name, const char* gun, const char* melee) {
  // A friend hangs under the root like the game's own Net, so the same tree drives both ends of
  // the connection.
  auto* n = root->make_child<Net>();
  n->set_name("Friend " + name);
  on_network(*n, "");
  n->make_me = [name, gun, melee] {
    return Json{{"name", name}, {"loadout", {{"gun", gun}, {"melee", melee}}}};
  };
  return n;
}
// The host's transport and the join call must use the same address, so both take it from here.
constexpr const char* SHOT_HOST = "192.168.1.42";
// Depth first, by the exact text on the button. Null if none matches, and the caller then presses
// nothing.
Button* button_with(Node* from, const std::string& text) {
  for (const auto& c : from->children()) {
    if (auto* b = dynamic_cast<Button*>(c.get()); b && b->get_text() == text) return b;
    if (Button* b = button_with(c.get(), text)) return b;
  }
  return nullptr;
}
void then_coop(Node* n, Game&, const std::string& view) {
  Node* root = n ? n->tree()->root() : nullptr;
  Net* net = root ? dynamic_cast<Net*>(root->find_child("Net")) : nullptr;
  if (!net) return;
  // The connecting view is the finding view with one button pressed, so both fill the list of
  // games first.
  if (view == "finding" || view == "connecting") {
    net->find_port = 0;  // any free port: the list below is drawn, not heard
    net->find_games();
    const auto now = n->tree()->ticks_msec();
    net->hosts[SHOT_HOST] = Json{{"name", "RIVA-2"}, {"seen", now}, {"full", false}};
    net->hosts["192.168.1.77"] = Json{{"name", "KESTREL"}, {"seen", now}, {"full", true}};
    // The hosts were written straight into the map, so the view has to be told to redraw its list.
    net->hosts_changed.emit();
    // Nobody answers at that address on this network, so the join stays in its first seconds.
    on_network(*net, "");
    if (view == "connecting")
      if (Button* b = button_with(n, "JOIN RIVA-2")) b->press();
  } else if (view == "hosting") {
    // The host must be up on its address, with its lobby set, before the friends join it.
    on_network(*net, SHOT_HOST);
    net->host_game();
    net->set_lobby("earth_02", 5);
    friend_net(root, "RIVA-2", "scatter", "saber")->join(SHOT_HOST);
    friend_net(root, "KESTREL", "rail", "fist")->join(SHOT_HOST);
  } else if (view == "joined") {
    // The roles are swapped: the friend hosts and the game's own Net joins. friend_net gives it a
    // transport without the host's address, so that is replaced before host_game().
    Net* host = friend_net(root, "RIVA-2", "scatter", "saber");
    host->make_transport = [] { return std::make_unique<MemoryTransport>(shot_network(), SHOT_HOST); };
    host->host_game();
    host->set_lobby("earth_03", 7);
    on_network(*net, "");
    net->join(SHOT_HOST);
  }
}
// A won mission's booked result, as the router hands it to the debrief after the mission ends:
// three crate rolls, a sealed chip, a gun rank-up and a few news lines.
Json won_result() {
  // These figures have to agree with each other: "kept" is 1, the second roll, which is momentum,
  // the same chip as here. The three stars likewise match the three true entries in the list
  // below.
  Json won_chip = {{"id", "momentum"}, {"was", 0}, {"mark", 1}, {"credits", 0}};
  Json sealed = {{"id", "overheat"}, {"was", 1}, {"mark", 2}, {"credits", 0}};
  Json salvage = {{"rolls", Json::array({Json{{"id", "pockets"}, {"rarity", 0}}, Json{{"id", "momentum"}, {"rarity", 2}},
                                         Json{{"id", "scanner"}, {"rarity", 1}}})},
                  {"kept", 1},
                  {"won", won_chip},
                  {"sealed", sealed},
                  {"burned", ""},
                  {"repaired", Json::array({"steady"})},
                  {"tokens", 1},
                  {"earned", Json::array()},
                  {"stars", 3}};
  return Json{{"victory", true}, {"map", "earth_02"}, {"threat", 4}, {"time", 312.0}, {"relays", 3},
              {"kills", 57}, {"takedowns", 4}, {"stealth", 60}, {"credits", 540}, {"gun", "pulse"},
              {"xp_before", 820}, {"xp", 290}, {"opened", "Dockside"}, {"best_multi", 5}, {"side", true},
              {"secret", true}, {"stars", Json::array({true, true, true})},
              {"stars_new", Json::array({false, false, true})}, {"salvage", salvage}};
}
// A lost mission: a chip burned out, no crate.
Json lost_result() {
  // A "kept" of -1 says that no roll was kept, in line with the empty list of rolls.
  Json salvage = {{"rolls", Json::array()}, {"kept", -1}, {"won", Json::object()}, {"sealed", Json::object()},
                  {"burned", "headstart"}, {"repaired", Json::array()}, {"tokens", 0}, {"earned", Json::array()},
                  {"stars", 0}};
  return Json{{"victory", false}, {"map", "earth_03"}, {"threat", 5}, {"time", 187.4}, {"relays", 1},
              {"kills", 23}, {"takedowns", 0}, {"credits", 180}, {"gun", "pulse"}, {"xp_before", 900},
              {"xp", 96}, {"stars", Json::array({true, false, false})},
              {"stars_new", Json::array({false, false, false})}, {"salvage", salvage}};
}
// Books `result` as the router would and, once the debrief is up, runs `then` on it.
void end_with(Main& m, Json result, void (*then)(Debrief&)) {
  // The result is stored before the signal goes out, so a listener that reads last_result sees
  // this mission. The debrief comes up only after DEBRIEF_DELAY, so the follow-up waits 0.1 s
  // longer and then checks that it is there. `then` is a plain function pointer, so a lambda
  // passed in may capture nothing. The settle time of these rows has to outlast this wait.
  Game& game = m.game();
  game.last_result = std::move(result);
  game.mission_over.emit(game.last_result);
  Main* main = &m;
  m.tree()->create_timer(Main::DEBRIEF_DELAY + 0.1, &m, [main, then] {
    if (auto* d = dynamic_cast<Debrief*>(main->current())) then(*d);
  });
}
void close_salvage(Debrief& d) {
  if (Salvage* s = d.salvage_ui.get()) s->close();
}
void open_debrief(Main& m, const std::string&) { end_with(m, won_result(), close_salvage); }
void open_debrief_lost(Main& m, const std::string&) { end_with(m, lost_result(), close_salvage); }
void open_salvage(Main& m, const std::string&) {
  end_with(m, won_result(), [](Debrief& d) { d.open_salvage(); });
}
void open_share(Main& m, const std::string&) {
  // The salvage view is closed first, so that it does not lie over the share view.
  end_with(m, won_result(), [](Debrief& d) {
    close_salvage(d);
    d.open_share();
  });
}
void open_mission(Main& m, const std::string& id) {
  if (id == "training")
    m.start_training();
  else
    m.start_mission(id);
}

void open_callin_map(Main& m, const std::string&) { m.start_mission("earth_01"); }

// The training moved on to lesson `n` (1 to 7) as if each earlier one had been passed: the
// robots of those lessons gone, and the mech `from` the lesson's target.
void to_lesson(World& w, int n, Vec2 from = {-300.0f, 60.0f}) {
  Tutorial* t = w.tutorial.get();
  Pilot* me = w.local_pilot();
  if (!t || !me) return;
  // A negative step means that the lessons have not begun, and one call starts them.
  if (t->step < 0) t->next_step();
  // Steps count from 0 and lessons from 1, so the loop ends on step n - 1: lesson 6 stops at step
  // 5. Lesson 1 needs no turn.
  while (t->step + 1 < n) {
    // A handle may be empty by now if its robot has already gone.
    for (const Handle<Enemy>& e : t->spawned)
      if (e) e->queue_free();
    t->next_step();
  }
  // Read after the loop, since the target is that of the lesson just reached.
  me->position = w._open_spot(t->target + from);
  if (w.camera) {
    w.camera->position = me->position;
    // Otherwise the camera would still be gliding from the old place when the picture is taken.
    w.camera->reset_smoothing();
  }
}
// One digit only, so the std::stoi in then_training cannot throw.
bool valid_lesson(const std::string& n) { return n.size() == 1 && n[0] >= '1' && n[0] <= '7'; }
void open_training(Main& m, const std::string&) { m.start_training(); }
void then_training(Node* n, Game&, const std::string& lesson) {
  if (World* w = FightScript::find_world(n)) to_lesson(*w, std::stoi(lesson));
}

// The touch controls at a button size, in the training's call-in lesson so its button is lit:
// the HUD takes touch mode from the input it finds.
bool valid_scale(const std::string& k) { return k == "0.85" || k == "1" || k == "1.2"; }
void open_touch(Main& m, const std::string& k) {
  // Both settings go in before the training starts, because the HUD is built with it. The scale is
  // one of the three texts valid_scale lets through, so std::stod can read it.
  Input::current().set_touchscreen_override(true);
  m.game().data.set("button_scale", std::stod(k));
  m.start_training();
}
// The left thumb walking the mech past the ring toward the swarm, the right thumb aiming
// without firing, and a finger dragging the call-in onto the swarm as the mech arrives.
void then_touch(Node* n, Game& game, const std::string&) {
  World* w = FightScript::find_world(n);
  if (w) to_lesson(*w, 6, {-560.0f, 0.0f});
  auto* hud = w ? dynamic_cast<Hud*>(w->hud.get()) : nullptr;
  TouchPad* pad = hud ? hud->touch.get() : nullptr;
  if (!pad) return;
  // Fingers are placed from the screen's size. At 1280x720 the left thumb lands at (190, 550) and
  // slides 130 to the right, while the right one lands near (794, 396) and moves only by (20,
  // -12).
  const Vec2 s = hud->screen_size();
  pad->finger_down(0, {190.0f, s.y - 170.0f});
  pad->finger_drag(0, {320.0f, s.y - 170.0f});
  pad->finger_down(1, {s.x * 0.62f, s.y * 0.55f});
  pad->finger_drag(1, {s.x * 0.62f + 20.0f, s.y * 0.55f - 12.0f});
  // The call-in button where the pad draws it at this scale.
  Vec2 call = TouchPad::call_spot(s, 0);
  for (const TouchButton& b : TouchPad::buttons(s, TouchPad::button_scale(&game), w->local_pilot()))
    if (b.action == "call1") call = b.c;
  // None of the three fingers is lifted again, so the picture shows them all held.
  pad->finger_down(2, call);
  pad->finger_drag(2, call + Vec2{72.0f, 0.0f});
}

void then_story(Node* n, Game& game, const std::string&) {
  // fill_profile marks the intro as seen, so that is undone before the title starts.
  game.data.set("seen_intro", false);
  if (auto* t = dynamic_cast<Title*>(n)) t->start();
}
void then_map(Node* n, Game&, const std::string&) {
  if (Hangar* h = hub(n)) h->open_map();
}
void then_loadout(Node* n, Game&, const std::string&) {
  if (Hangar* h = hub(n)) h->open_loadout(false);
}
void then_daily(Node* n, Game&, const std::string&) {
  if (Hangar* h = hub(n)) h->open_loadout(true);
}
void then_armory(Node* n, Game& game, const std::string& tab) {
  // A few chips so the chip pages show cards, a filled slot, a burned chip and a gun socket.
  for (const char* id : {"pockets", "medic", "laststand", "overheat"}) Chips::grant(game.data, id);
  // fill_profile has already asked for headstart in this same slot, so laststand takes it over
  // here.
  Chips::fit_mech(game.data, "laststand", 0);
  // A copy of the state: the burned chip counts only once write() puts it back into the record.
  // std::as_const picks the reading overload.
  ChipState st = Chips::state(std::as_const(game.data));
  st.burned.push_back("medic");
  st.write(game.data.record("chips"));
  if (Hangar* h = hub(n)) h->open_workshop(tab);
}
// Every gear icon of every tab on one sheet, a row per tab.
void then_icons(Node* n, Game& game, const std::string&) {
  auto* sheet = n->add_child(Style::panel(Color::hex("#071016"), Color::hex("#071016")));
  sheet->set_anchors_preset(Control::Preset::FULL_RECT);
  auto* rows = sheet->make_child<VBox>();
  rows->set_separation(6.0f);
  // Sized so that about 30 icons fit across, up to 44 each: a 1280 wide sheet gives 42.7, a 1920
  // wide one is held at 44. A sheet not yet laid out has width 0 and is taken as 1280.
  const float px = std::min(44.0f, (sheet->get_size().x > 0 ? sheet->get_size().x : 1280.0f) / 30.0f);
  for (const ArmoryTab& t : Armory::TABS) {
    const auto ids = Armory::items(t.key);
    if (ids.empty()) continue;
    auto* row = rows->make_child<HBox>();
    row->set_separation(4.0f);
    auto name = Style::mono(game, std::string(t.key), 12, Palette::DIM);
    // A fixed width for the name makes the icons of each row start in the same column.
    name->set_custom_minimum_size({px * 2.2f, 0.0f});
    name->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    row->add_child(std::move(name));
    for (const auto& id : ids) row->add_child(Icon::make(std::string(t.key), id, px));
  }
}
void then_pause(Node* n, Game&, const std::string&) {
  if (World* w = FightScript::find_world(n))
    if (auto* hud = dynamic_cast<Hud*>(w->hud.get()); hud && hud->pause_menu) hud->pause_menu->toggle();
}
// Besides choosing the view, this bounds the resize in then_pick: the offer has four names, so 3
// drops the last one and 4 keeps them all.
bool valid_count(const std::string& n) { return n == "3" || n == "4"; }
void open_first_mission(Main& m, const std::string&) { m.start_mission("earth_01"); }
// The HUD of the mission under this node, or null if there is no World or its HUD is of another
// type.
Hud* overlays(Node* n) {
  World* w = FightScript::find_world(n);
  return w ? dynamic_cast<Hud*>(w->hud.get()) : nullptr;
}
// Three or four offered upgrades, one of them already held at level 2, with ads on offer.
void then_pick(Node* n, Game& game, const std::string& count) {
  World* w = FightScript::find_world(n);
  Pilot* p = w ? w->local_pilot() : nullptr;
  if (!p) return;
  // Set before the offer goes out, so it is in place when the pick view opens.
  game.data.set("ads_test", true);
  p->add_chip("rapid");
  p->add_chip("rapid");
  std::vector<std::string> offer = {"rapid", "bigboom", "ghost", "legs"};
  offer.resize(static_cast<std::size_t>(std::stoi(count)));
  game.chip_offer.emit(offer);
}
void then_chips(Node* n, Game&, const std::string&) {
  World* w = FightScript::find_world(n);
  Pilot* p = w ? w->local_pilot() : nullptr;
  Hud* hud = overlays(n);
  if (!p || !hud || !hud->chips_view) return;
  // Two separate sets: kchips are chips with their marks, written whole, while the add_chip calls
  // below give run upgrades one level at a time, so "rapid" ends up at 2.
  p->kchips = {{"laststand", 2}, {"pockets", 1}, {"overheat", 3}};
  for (const char* id : {"rapid", "rapid", "bigboom", "heavyhands", "legs", "ghost"}) p->add_chip(id);
  hud->chips_view->open();
}
void then_revive(Node* n, Game& game, const std::string&) {
  World* w = FightScript::find_world(n);
  Pilot* p = w ? w->local_pilot() : nullptr;
  Hud* hud = overlays(n);
  if (!p || !hud || !hud->revive_ui) return;
  // Both values go in before the panel opens, so that it can offer an ad and a token.
  game.data.set("ads_test", true);
  game.data.set("revive_tokens", 1);
  hud->revive_ui->open(*p);
}
// The script runs by itself as a child of the World. Its effects start at SHOW_AT, 0.9 s, and the
// row settles for 1.0 s, so the picture catches them about 0.1 s old. A change to either number
// moves that moment.
void then_fight(Node* n, Game&, const std::string&) {
  if (World* w = FightScript::find_world(n)) w->make_child<FightScript>()->world = w;
}
// A call-in of the kind, called ahead of the player's mech among alerted enemies, timed to land
// a moment before the picture.
void then_callin(Node* n, Game&, const std::string& kind) {
  World* w = FightScript::find_world(n);
  Pilot* me = w ? w->local_pilot() : nullptr;
  if (!me) return;
  const Vec2 at = w->_open_spot(me->position + Vec2{260.0f, -40.0f});
  // Only the last offset has an x above 100, so this gives three skitters and one drone, already
  // alerted.
  for (Vec2 off : {Vec2{-60, -50}, Vec2{70, 30}, Vec2{10, 90}, Vec2{150, -90}})
    w->spawn_enemy(off.x > 100.0f ? "drone" : "skitter", w->_open_spot(at + off), true);
  me->aim_dir = (at - me->position).normalized();
  // Its fields are filled before it joins the actor layer, so it never enters the tree half set
  // up.
  auto c = std::make_unique<CallIn>();
  c->kind = kind;
  c->by = me;
  c->world = w;
  c->dir = me->aim_dir;
  c->position = at;
  CallIn* added = w->actor_layer().add_child(std::move(c));
  // Starts its clock 0.65 s short of landing. With a delay of 2 s it starts at 1.35, lands after
  // 0.65 s and has about 0.35 s of the row's 1.0 s left to show its effect. A delay under 0.65 s
  // gives a negative start, which only means a longer wait.
  added->_t = static_cast<float>(CallIns::get_call(kind).delay) - 0.65f;
}

// The fight with every HUD readout busy: the alarm up, the Iron Roller after the mechs, a
// hurt pilot with run upgrades and a radio line on show.
void then_hud(Node* n, Game& game, const std::string&) {
  World* w = FightScript::find_world(n);
  if (!w) return;
  // The same timing as in then_fight; the alarm, the roller and the hurt pilot come on top of it.
  w->make_child<FightScript>()->world = w;
  if (Director* d = w->get_director()) d->raise_to(2, "A DRONE SPOTTED YOU");
  w->spawn_roller();
  if (Pilot* p = w->local_pilot()) {
    // Written straight into the pilot, for the look of the readouts; the chips replace any it had.
    p->hp = 58.0f;
    p->zorvation_charge = 73.0f;
    p->chips = {"rapid", "heavy", "packrat"};
  }
  game.say.emit("Something big is rolling in: an IRON ROLLER. Bullets bounce off it. Make it crash into a wall.");
}

// The second objective's ring with the mech beside it, and the secret shown if it is near.
void then_side(Node* n, Game&, const std::string&) {
  World* w = FightScript::find_world(n);
  Pilot* p = w ? w->local_pilot() : nullptr;
  if (!p) return;
  const SideStatus side = w->side_status();
  // Falls back in turn: the side objective's point, else the secret, else where the mech already
  // stands.
  const Vec2 at = side.at ? *side.at : w->secret ? w->secret->position : p->position;
  // The robots near that spot must not bring the mech down before the picture.
  p->immune = true;
  p->position = w->_open_spot(at + Vec2{-260.0f, 140.0f});
  // Measured from the mech's new place, so this has to follow the move. The offset is about 295
  // long, so a secret that was itself the target normally falls within the 700.
  if (Secret* s = w->secret.get(); s && s->position.distance_to(p->position) < 700.0f) s->revealed = true;
  if (Camera2D* cam = w->camera.get()) cam->reset_smoothing();
}

// The assets folder: beside the program (an installed game), one or two up from it (build/shot
// and the test programs under build/tests in the source tree), else under the current folder.
std::string find_assets() {
  // SDL hands over ownership of this string, so it is copied and freed at once.
  if (char* base = SDL_GetBasePath()) {
    std::string dir = base;
    SDL_free(base);
    for (const char* rel : {"assets", "../assets", "../../assets"}) {
      std::string p = FileSystem::join(dir, rel);
      // A folder counts only if it has "art" in it, so an unrelated folder named assets is passed
      // over.
      if (FileSystem::exists(FileSystem::join(p, "art"))) return p;
    }
  }
  return "assets";
}

// A fresh folder for anything the game writes; removed when the picture is taken.
struct ScratchHome {
  // Stays empty if the folder could not be made, and the destructor then has nothing to remove.
  std::filesystem::path dir;
  ScratchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvat-shot-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the writable buffer.
    if (char* made = ::mkdtemp(pattern.data())) dir = made;
  }
  ~ScratchHome() {
    // With an error code the removal cannot throw out of the destructor.
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

// Each row holds the name, the argument's label or null, its check, the open call, the follow-up
// or null, and the seconds to settle. The array's size is part of its type, so it must change with
// the number of rows; a row left over would have a null name, which find() cannot compare.
const std::array<Shot::Screen, 25> Shot::SCREENS = {{
    {"title", nullptr, no_arg, open_title, nullptr, 1.0},
    {"story", nullptr, no_arg, open_title, then_story, 7.0},
    {"settings", nullptr, no_arg, open_settings, nullptr, 1.0},
    {"hub", nullptr, no_arg, open_hub, nullptr, 1.0},
    {"map", nullptr, no_arg, open_hub, then_map, 1.0},
    {"loadout", nullptr, no_arg, open_hub, then_loadout, 1.0},
    {"daily", nullptr, no_arg, open_hub, then_daily, 1.0},
    {"armory", "tab", valid_tab, open_hub, then_armory, 1.0},
    {"icons", nullptr, no_arg, open_hub, then_icons, 1.0},
    {"mission", "map id", valid_map, open_mission, nullptr, 2.0},
    {"coop", "view", valid_coop_view, open_coop, then_coop, 1.0},
    {"fight", "map id", valid_map, open_mission, then_fight, 1.0},
    {"hud", "map id", valid_map, open_mission, then_hud, 1.0},
    {"side", "map id", valid_map, open_mission, then_side, 1.0},
    {"debrief", nullptr, no_arg, open_debrief, nullptr, 2.6},
    {"debrief_lost", nullptr, no_arg, open_debrief_lost, nullptr, 2.6},
    {"salvage", nullptr, no_arg, open_salvage, nullptr, 2.0},
    {"share", nullptr, no_arg, open_share, nullptr, 2.0},
    {"pause", "map id", valid_map, open_mission, then_pause, 1.0},
    {"pick", "3 or 4", valid_count, open_first_mission, then_pick, 1.0},
    {"chips", nullptr, no_arg, open_first_mission, then_chips, 1.0},
    {"revive", nullptr, no_arg, open_first_mission, then_revive, 1.0},
    {"callin", "call-in id", valid_callin, open_callin_map, then_callin, 1.0},
    {"touch", "button scale", valid_scale, open_touch, then_touch, 1.0},
    {"training", "lesson 1 to 7", valid_lesson, open_training, then_training, 1.0},
}};

// Built from the table, so a new row shows up here by itself, as "hub" or, with an argument, as
// "armory:<tab>".
std::string Shot::usage() {
  std::string names;
  for (const Screen& s : SCREENS) {
    if (!names.empty()) names += ", ";
    names += s.name;
    if (s.arg) names += std::string(":<") + s.arg + ">";
  }
  return "usage: shot SCREEN WxH out.png\n  SCREEN: " + names;
}

// Splits the spec at its first colon: "mission:earth_01" gives the name "mission" and the argument
// "earth_01". `arg` is written even when the result is null.
const Shot::Screen* Shot::find(const std::string& spec, std::string& arg) {
  std::size_t colon = spec.find(':');
  std::string name = spec.substr(0, colon);
  arg = colon == std::string::npos ? "" : spec.substr(colon + 1);
  for (const Screen& s : SCREENS) {
    if (name != s.name) continue;
    // Argument and colon must go together, so "armory" alone and "title:x" are both refused.
    if ((s.arg != nullptr) != (colon != std::string::npos)) return nullptr;
    return s.valid(arg) ? &s : nullptr;
  }
  return nullptr;
}

bool Shot::parse_size(const std::string& text, int& w, int& h) {
  int n = 0;
  char tail = 0;
  // %n is not counted in the result, so 2 means both numbers and nothing after them: "1280x720"
  // gives 2, but "1280x720p" also fills the tail and gives 3.
  if (std::sscanf(text.c_str(), "%dx%d%n%c", &w, &h, &n, &tail) != 2) return false;
  if (n != static_cast<int>(text.size())) return false;
  // The limits also refuse zero and negative numbers, which %d lets through.
  return w >= MIN_SIDE && h >= MIN_SIDE && w <= MAX_SIDE && h <= MAX_SIDE;
}

// Gives the game a half-played profile, so that the screens have something to show. It runs after
// start_up and before the screen opens.
void Shot::fill_profile(Game& game) {
  SaveData& d = game.data;
  d.set("seen_intro", true);
  d.set("tutorial_done", true);
  d.set("tips_seen", true);
  d.set("intro", false);
  d.set("callsign", "VANTLE-7");
  d.set("credits", 12450);
  d.set("threat", 4);
  d.set("mission", "earth_03");
  Json& best = d.record("best");
  best["earth_01"] = 3;
  best["earth_02"] = 4;
  Json& stars = d.record("stars");
  stars["earth_01"] = Json::array({true, true, false});
  stars["earth_02"] = Json::array({true, false, true});
  // An item is given only if the shop's catalogue has it, so one that is dropped from there is
  // skipped here.
  for (auto [cat, id] : {std::pair{"gun", "scatter"}, {"gun", "rail"}, {"missile", "swarm"}, {"gadget", "grav"},
                         {"melee", "saber"}, {"callins", "drone"}, {"paint", "crimson"}, {"parts", "sh_heavy"}})
    if (Shop::in_catalogue(cat, id)) Shop::give(d, cat, id);
  d.record("mastery")["pulse"] = 900;
  // The chip is granted first, because the next line fits one that should be owned.
  Chips::grant(d, "headstart");
  Chips::fit_mech(d, "headstart", 0);
}

// Returns 2 for bad arguments, 1 if the window cannot be opened or the picture is not there, and 0
// otherwise.
int Shot::run(const std::vector<std::string>& args) {
  std::string arg;
  int w = 0, h = 0;
  // With any other number of arguments the screen stays null and the usage is printed.
  const Screen* screen = args.size() == 3 ? find(args[0], arg) : nullptr;
  if (!screen || !parse_size(args[1], w, h) || args[2].empty()) {
    std::fprintf(stderr, "%s\n", usage().c_str());
    return 2;
  }

  // Headless, silent, and nothing of the player's touched.
  ScratchHome home;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Set before the game is built, so that it finds its data folder here. `home` is declared before
  // the tree and is therefore removed after the game's nodes are gone.
  if (!home.dir.empty()) ::setenv("XDG_DATA_HOME", home.dir.c_str(), 1);

  // The frames before the follow-up come on top of the settle time: 1.0 s makes 63 frames, and the
  // story's 7.0 s makes 423.
  const int frames = THEN_AFTER + static_cast<int>(screen->settle * FPS);
  LaunchOptions options;
  options.headless = true;
  options.fast = true;
  options.frames = frames;
  options.screenshot = args[2];

  SceneTree tree;
  MainLoop loop(tree, options);
  if (!loop.open({"ZORVAT", w, h})) {
    std::fprintf(stderr, "shot: %s\n", loop.error().c_str());
    return 1;
  }
  loop.renderer()->clear_color = Palette::BG;
  // The one the game's nodes read, so the touch pad's presses reach the mech.
  Input input;
  Input::set_current(&input);
  // Declared after `input`, so on any return from here on it runs first and the current input
  // never points to a destroyed one.
  struct ResetInput {
    ~ResetInput() { Input::reset_current(); }
  } reset_input;
  tree.root()->make_child<InputStepper>(input);
  auto* gui = tree.root()->make_child<Gui>();
  gui->set_input(&input);
  gui->set_viewport_size(Vec2(static_cast<float>(w), static_cast<float>(h)));
  // Real events take the same way into this input as in the game.
  loop.event_hook = [&input, &tree](const SDL_Event& e) { input.handle_sdl_event(e, &tree); };

  const std::string assets = find_assets();
  // The art root is set before start_up and is shared by the whole process, so it is put back
  // after the loop.
  Art::set_root(FileSystem::join(assets, "art"));
  auto* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
  game->start_up(input.map(), Audio::open(), assets);
  input.map().add_ui_actions();
  // After start_up, so these values replace whatever it put in the save data.
  fill_profile(*game);
  // A fixed seed for the missions, and no save reaches any file.
  game->seed_override = 1;
  // Directly under the root, since that is where then_coop looks for it.
  auto* net = tree.root()->make_child<Net>();
  auto* main = tree.root()->add_child(std::make_unique<Main>(*game, *net, ScreenSet::make(), std::vector<std::string>{}));

  screen->open(*main, arg);
  int frame = 0;
  bool ok = true;
  while (ok) {
    // Runs once, after three turns of the loop. The current screen is asked for only now, because
    // the open call may have replaced it.
    if (frame == THEN_AFTER && screen->then) screen->then(main->current(), *game, arg);
    // Turns false when the loop is done, normally after options.frames frames with the picture
    // written.
    ok = loop.iterate();
    ++frame;
  }
  Art::set_root("assets/art");
  if (loop.exit_code() != 0 || !FileSystem::exists(args[2])) {
    std::fprintf(stderr, "shot: cannot write %s\n", args[2].c_str());
    return 1;
  }
  return 0;
}

}  // namespace zorvat
