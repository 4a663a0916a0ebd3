/*
 * Runs the training as a row of steps driven by one index. setup() adds the marker and starts the
 * first step; next_step() advances the index, clears the per-step state and lets _set_up() place
 * the robots; tick() then asks _done() on each frame and moves on when it answers true. _set_up()
 * and _done() branch on the same step ids and share `target`, `spawned`, `hold`, `phase` and
 * `step_t`. The evac step never reports done, so it runs until the world is finished.
 */
#include "world/Tutorial.hpp"

#include <cmath>
#include <numbers>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/ordnance/Bolt.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Palette.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/render/Canvas.hpp"
#include "world/World.hpp"

namespace zorvat {

namespace {

// The centre of a map cell: cell (9, 3) gives (760, 280).
Vec2 cell_at(int x, int y) { return {(x + 0.5f) * Tutorial::CELL, (y + 0.5f) * Tutorial::CELL}; }

// Takes null, so a spawn result can be passed straight in.
void snooze(Enemy* e, Vec2 face) {
  if (!e) return;
  e->face = face;
  e->_look_t = static_cast<float>(Tutorial::SNOOZE);
}

}  // namespace

// Rows are in playing order. _set_up(), _done() and highlight() compare against the ids, so a
// changed id must be changed there as well.
const std::array<TutorialStep, 7> Tutorial::STEPS = {{
    {"move", "MOVE", "Drag your left thumb to walk the mech onto the glowing marker.",
     "Walk onto the glowing marker with W A S D.", "", "", ""},
    {"takedown", "SILENT TAKEDOWN",
     "That robot is looking the other way. Creep up behind it and tap MELEE.",
     "That robot is looking the other way. Creep up behind it and press F or the right mouse button.", "", "",
     "melee"},
    {"grenade", "GRENADE", "Tap FRAG to throw at the nearest robot, or hold it, aim, and let go.",
     "Tap E to throw at the nearest robot, or hold E, aim with the mouse, and let go.", "", "", "gadget"},
    {"dash", "DASH STRIKE", "Tap DASH to rush the brute, then tap MELEE straight after.",
     "Press SPACE to dash at the brute, then F or the right mouse button straight after.", "", "", "dash"},
    {"armor", "HEAVY ARMOR", "Shoot the armored robot and keep an eye on its health bar.",
     "Shoot the armored robot and keep an eye on its health bar.",
     "Fire MISSILES, hit MELEE and throw FRAG. Get behind it: its back is soft.",
     "Fire missiles with R, melee with F and throw with E. Get behind it: its back is soft.", "melee"},
    {"orbital", "ORBITAL STRIKE", "Hold ORBITAL, drag the circle onto the swarm, and let go.",
     "Hold 1, point the mouse at the swarm, and let go.", "", "", "call1"},
    {"evac", "EXTRACT", "Run to the shuttle zone and stay in it until the ship lifts you out.",
     "Run to the shuttle zone and stay in it until the ship lifts you out.", "", "", ""},
}};

void Tutorial::setup(World& w) {
  world = &w;
  auto m = std::make_unique<TutorialMarker>();
  m->visible = false;
  CanvasItem* parent = w.fx_layer ? w.fx_layer.get() : static_cast<CanvasItem*>(&w);
  marker = parent->add_child(std::move(m));
  // The deferred call can come after this node is gone; the handle then tests false and nothing
  // runs.
  Handle<Tutorial> self(this);
  auto start = [self] {
    if (self) self->next_step();
  };
  if (tree()) {
    tree()->defer(start);
  } else {
    start();
  }
}

Pilot* Tutorial::pilot() const {
  if (!world || !world->game || world->game->pilots.empty()) return nullptr;
  return dynamic_cast<Pilot*>(world->game->pilots.front().get());
}

TutorialStep Tutorial::current() const {
  // The index is -1 until the first step starts.
  if (step < 0 || step >= static_cast<int>(STEPS.size())) return {};
  return STEPS[static_cast<std::size_t>(step)];
}

std::string Tutorial::highlight() const {
  const TutorialStep s = current();
  // The second armor phase lights the missile control in place of the row's own "melee".
  if (s.id == "armor" && phase == 1) return "missile";
  return std::string(s.button);
}

std::string Tutorial::title_line() const {
  const TutorialStep s = current();
  if (s.id.empty()) return "";
  // Index 0 reads "STEP 1 OF 7 · MOVE".
  return "STEP " + std::to_string(step + 1) + " OF " + std::to_string(STEPS.size()) + " · " + std::string(s.title);
}

std::string Tutorial::lesson(bool touch) const {
  const TutorialStep s = current();
  // `pc2` decides for both control kinds, so a row with a second phase must fill `touch2` too.
  if (phase == 1 && !s.pc2.empty()) return std::string(touch ? s.touch2 : s.pc2);
  return std::string(touch ? s.touch : s.pc);
}

void Tutorial::next_step() {
  // On the last step this changes nothing, and the index stays valid.
  if (step + 1 >= static_cast<int>(STEPS.size())) return;
  ++step;
  step_t = 0.0;
  hold = 0;
  phase = 0;
  // Drops the handles, not the robots: one that outlives its step stays in the world but no longer
  // counts.
  spawned.clear();
  _ready = false;
  Pilot* p = pilot();
  // Without a pilot the step waits in tick() until one is there.
  if (!p || !world) return;
  _set_up(*p);
  lesson_shown.emit(title_line());
}

// Reached from next_step(), or from tick() when the pilot arrived late. `_ready` is what keeps it
// to one run per step.
void Tutorial::_set_up(Pilot& p) {
  World& w = *world;
  _ready = true;
  // Takedowns and dash strikes count from this step on: one made earlier teaches nothing here.
  _takedowns_at = p.takedowns;
  _dash_strikes_at = p.dash_strikes;
  const std::string_view id = current().id;
  auto spawn = [&](std::string_view kind, Vec2 at, bool alerted) {
    Enemy* e = w.spawn_enemy(kind, at, alerted);
    if (e) spawned.emplace_back(e);
    return e;
  };
  if (id == "move") {
    target = cell_at(9, 3);
    w.say("Welcome to ZORVAT, Captain. I'm IKO. Let's warm up.");
  } else if (id == "takedown") {
    // The move step ends near cell (9, 3), so a robot at cell (15, 3) facing +x has its back to
    // the player.
    Enemy* e = spawn("skitter", cell_at(15, 3), false);
    snooze(e, {1, 0});
    target = e ? e->position : cell_at(15, 3);
    w.say("Enemies that haven't spotted you only see what's in front of them.");
  } else if (id == "grenade") {
    p.grenades = p.max_grenades();
    target = cell_at(10, 11);
    // Offsets from the target are (-50, 0), (-16, 30), (18, 0) and (52, 30), a tight zigzag.
    for (int i = 0; i < 4; ++i)
      snooze(spawn("skitter", target + Vec2{i * 34.0f - 50.0f, (i % 2) * 30.0f}, false), {-1, 0});
    w.say("Four robots, bunched up. Perfect for a grenade.");
  } else if (id == "dash") {
    // Clears what is left of both cooldowns, so the dash and the strike can follow each other at
    // once.
    p._dash_cd = 0.0f;
    p.strike_cd = 0.0f;
    Enemy* e = spawn("brute", cell_at(20, 11), true);
    if (e) e->_shot_cd = 99.0f;
    target = e ? e->position : cell_at(20, 11);
    w.say("Wreckers are tough. A DASH STRIKE hits twice as hard.");
  } else if (id == "armor") {
    p.grenades = p.max_grenades();
    p.strike_cd = 0.0f;
    Enemy* e = spawn("jugg", cell_at(24, 11), true);
    if (e) {
      // Both values are set together so the health fraction starts at 1; the phase change below
      // 0.6 then falls at 360 health.
      e->hp = e->max_hp = TRAIN_JUGG_HP;
      e->_shot_cd = static_cast<float>(SNOOZE);
      e->speed = 45.0f;
    }
    target = e ? e->position : cell_at(24, 11);
    w.say("Some robots wear heavy armor. Try your gun on this one first.");
  } else if (id == "orbital") {
    if (!p.call_cd.empty()) p.call_cd[0] = 0.0f;
    // Pilot bolts still in flight are removed before the swarm appears. They are queued for
    // removal because the loop is walking the child list.
    for (const auto& n : w.actor_layer().children())
      if (auto* b = dynamic_cast<Bolt*>(n.get()); b && b->from_pilot) b->queue_free();
    target = cell_at(27, 11);
    // Ten robots in rows of four: x runs -50, -16, 18, 52 and y runs -30, 4, 38, so the last row
    // holds two.
    for (int i = 0; i < 10; ++i)
      snooze(spawn("skitter", target + Vec2{(i % 4) * 34.0f - 50.0f, (i / 4) * 34.0f - 30.0f}, false), {1, 0});
    w.say("A swarm, all bunched up. Let the ship handle this.");
  } else if (id == "evac") {
    w.say("That's it, Captain. Get to the shuttle.");
    w._start_extract();
    if (w.evac) target = w.evac->position;
  }
}

bool Tutorial::_all_gone() const {
  for (const Handle<Enemy>& e : spawned)
    if (e && !e->dead) return false;
  return true;
}

// Earliest spawned robot still alive. Null once all are dead or freed, or when none spawned, which
// _done() takes as a finished step in the combat lessons.
Enemy* Tutorial::_first_alive() const {
  for (const Handle<Enemy>& e : spawned)
    if (e && !e->dead) return e.get();
  return nullptr;
}

void Tutorial::tick(double dt) {
  if (!world || world->finished || step < 0) return;
  step_t += dt;
  Pilot* p = pilot();
  if (!p) return;
  // A step that began before the pilot was there sets itself up now.
  if (!_ready) {
    _set_up(*p);
    lesson_shown.emit(title_line());
  }
  if (p->hp < HP_FLOOR) p->hp = HP_FLOOR;
  // Runs before the marker is placed, since the test may move `target` onto a living robot.
  const bool done = _done(*p);
  if (marker) {
    marker->visible = true;
    marker->position = target;
    marker->queue_redraw();
  }
  if (!done) return;
  world->play("objective");
  world->float_text(p->position + Vec2{0, -80}, "NICE!", Palette::GREEN);
  next_step();
}

// More than a test: it also follows the robot with `target`, refills supplies and speaks
// reminders. `hold` marks a reminder as already given for this step.
bool Tutorial::_done(Pilot& p) {
  const std::string_view id = current().id;
  Enemy* first = _first_alive();
  if (id == "move") return p.position.distance_to(target) < MOVE_NEAR;
  if (id == "takedown") {
    if (p.takedowns > _takedowns_at || !first) return true;
    target = first->position;
    if (first->alerted && hold == 0) {
      hold = 1;
      world->say("It saw you! Take it down anyway, and try sneaking next time.");
    }
    return false;
  }
  if (id == "grenade") {
    if (!first) return true;
    // After 6 seconds a player with no grenades and a running gadget cooldown gets one back, so
    // the lesson can still be finished.
    if (step_t > GRENADE_GRACE && p.grenades <= 0 && p.gadget_cd > 0.0f) p.grenades = 1;
    return false;
  }
  if (id == "dash") {
    if (p.dash_strikes > _dash_strikes_at || !first) return true;
    target = first->position;
    if (step_t > DASH_NAG) {
      world->say("Any way works. Finish it off!");
      // Restarting the clock repeats the reminder every 25 seconds while the brute lives.
      step_t = 0.0;
    }
    return false;
  }
  if (id == "armor") {
    if (!first) return true;
    target = first->position;
    // Refilled on each tick, so it does not run out however long the step takes.
    first->_shot_cd = static_cast<float>(SNOOZE);
    if (phase == 0 &&
        (first->clinks >= ARMOR_CLINKS || step_t > ARMOR_PHASE_T || first->hp < ARMOR_PHASE_HP * first->max_hp)) {
      // Must be set before the signal goes out, because lesson() and highlight() read it to pick
      // the second phase's words and control.
      phase = 1;
      step_t = 0.0;
      p.grenades = p.max_grenades();
      p.missiles = p.max_missiles();
      world->say("See? Bullets barely move its health bar. MISSILES, MELEE and GRENADES crack armor!");
      lesson_shown.emit(title_line());
    } else if (phase == 1 && p.grenades <= 0 && step_t > ARMOR_NADE_T) {
      p.grenades = 1;
      step_t = 0.0;
    }
    return false;
  }
  if (id == "orbital") {
    if (!first) return true;
    if (!p.call_cd.empty()) {
      const float left = p.call_cd[0];
      // With a 60 second recharge, the call is ready again once less than 54 seconds are left,
      // about 6 after its use.
      if (left > 0.0f && left < p.call_recharge(0) - static_cast<float>(ORBITAL_READY_AFTER)) p.call_cd[0] = 0.0f;
    }
    if (step_t > SWARM_WAKES && hold == 0) {
      hold = 1;
      for (const Handle<Enemy>& e : spawned)
        if (e && !e->dead) e->alert(false);
      world->say("They've seen us! Call it in, or fight them off!");
    }
    return false;
  }
  if (id == "evac" && world->evac) target = world->evac->position;
  return false;
}

void TutorialMarker::draw(Canvas& canvas) {
  constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
  const double ms = tree() ? static_cast<double>(tree()->ticks_msec()) : 0.0;
  // Swings between 0 and 1, so the outer ring's radius moves between 60 and 70, about once a
  // second.
  const float p = 0.5f + 0.5f * static_cast<float>(std::sin(ms / 160.0));
  const float r = 60.0f + 10.0f * p;
  canvas.draw_circle({}, r, Palette::AMBER.with_alpha(0.08f));
  canvas.draw_arc({}, r, 0.0f, TURN, 48, Palette::AMBER.with_alpha(0.85f), 4.0f);
  canvas.draw_arc({}, 36.0f, 0.0f, TURN, 40, Palette::AMBER.with_alpha(0.5f), 2.0f);
}

}  // namespace zorvat
