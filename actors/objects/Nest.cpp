/*
 * Runs a hive from planting through a burning fuse to its explosion, hatching enemies along the
 * way. Work by nearby pilots fills progress; at full the charge arms and the fuse counts down with
 * no one needed. Hatching goes on during both phases, but only after work has begun. The blast
 * ends the task, after which _live() stops all rules and only a scorch mark is drawn.
 */
#include "actors/objects/Nest.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "actors/ActorDirector.hpp"
#include "actors/ActorWorld.hpp"
#include "actors/enemies/Enemy.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Art.hpp"
#include "core/Palette.hpp"
#include "data/Threat.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

std::string Nest::label() const {
  return _numbered("HIVE");
}

void Nest::enter_tree() {
  // The base call looks up the world when none was set.
  MissionTask::enter_tree();
  z_index = -1;
}

void Nest::physics_process(double dt) {
  const float step = static_cast<float>(dt);
  clock += step;
  queue_redraw();
  if (!_live()) return;
  if (armed) {
    since_armed += step;
    fuse -= step;
    if (fuse <= 0.0f) {
      _blow();
      // Leaving now keeps a hive that has just blown from hatching once more.
      return;
    }
  } else if (pilot_near()) {
    _work(step, PLANT_TIME);
    if (progress >= 1.0f) {
      armed = true;
      fuse = FUSE;
      since_armed = 0.0f;
      world->say("Charge set. Five seconds. Get clear!");
    }
  }
  _hatch(step);
}

// The timer counts only while the alarm is up, work has started and a pilot is within reach;
// otherwise it pauses at its value. The first brood takes 6 s of such time, later ones 18.
void Nest::_hatch(float dt) {
  if (!world->director || world->director->alarm <= 0 || !started) return;
  const Pilot* near = world->nearest_living_pilot(position);
  if (!near || near->position.distance_to(position) > HATCH_REACH) return;
  hatch_t -= dt;
  if (hatch_t > 0.0f) return;
  // Reset before the cap test, so a brood blocked by too many living enemies is skipped and the
  // full wait starts over.
  hatch_t = HATCH_EVERY;
  if (world->director->alive() >= Threat::CAP[Threat::lv(world->threat)]) return;
  for (int i = 0; i < 2; ++i) {
    const float ang = world->rng.randf() * geo::TAU;
    world->spawn_enemy("skitter", position + Vec2{std::cos(ang), std::sin(ang)} * HATCH_RING, true);
  }
  world->burst(position, Palette::ACID, 10, 140.0f, 4.0f);
}

// Pilots and enemies are hit separately, with different damage. Enemies anywhere within BLAST take
// the same damage and push, with no falloff.
void Nest::_blow() {
  armed = false;
  world->friendly_blast(position, BLAST, BLAST_DAMAGE, "your own charge");
  for (Enemy* e : world->living_enemies()) {
    if (e->dead || e->position.distance_to(position) > BLAST) continue;
    Vec2 away = e->position - position;
    // An enemy right on the hive has no direction to normalize, so it is pushed to the right.
    away = away.length() > 0.001f ? away.normalized() : Vec2{1.0f, 0.0f};
    e->hurt(ENEMY_DAMAGE, away * BLAST_PUSH, nullptr, Enemy::AP_FULL);
  }
  world->burst(position, Palette::AMBER, 40, 380.0f, 7.0f);
  world->anim("explosion", position, 5.0f, Color{1.0f, 0.85f, 0.6f});
  world->shake(12.0f);
  world->play("boom");
  _complete();
}

void Nest::draw(Canvas& canvas) {
  if (state == DONE) {
    canvas.draw_circle({}, 54.0f, Color{0.05f, 0.04f, 0.03f, 0.85f});
    return;
  }
  if (armed) {
    // The phase is 2t + 1.5t², so the blink quickens from 2 flashes a second to about 17 when the
    // 5 s fuse runs out.
    const float rate = 2.0f + 1.5f * since_armed;
    const bool on = std::fmod(since_armed * rate, 1.0f) < 0.5f;
    canvas.draw_circle({}, BLAST, Palette::RED.with_alpha(on ? 0.16f : 0.05f));
    _draw_ring(canvas, BLAST, Palette::RED, 0.7f);
  } else {
    _draw_ring(canvas, RADIUS, Palette::AMBER, 0.6f);
  }
  const std::shared_ptr<Texture> growth = Art::tex("decal_growth");
  for (int i = 0; i < 3; ++i) {
    // Three growths a third of a turn apart; adding the number turns the pattern differently for
    // each hive.
    const float ang = 0.7f + geo::TAU * static_cast<float>(i) / 3.0f + static_cast<float>(number);
    const Vec2 at = Vec2{std::cos(ang), std::sin(ang)} * 46.0f;
    if (growth) {
      const float cell = static_cast<float>(growth->height());
      canvas.draw_texture_rect_region(*growth, Rect2{at - Vec2{32.0f, 32.0f}, {64.0f, 64.0f}},
                                      Rect2{cell * static_cast<float>(i % 4), 0.0f, cell, cell});
    } else {
      canvas.draw_circle(at, 16.0f, Color::hex("#2E3A12").with_alpha(0.8f));
    }
  }
  const float pulse = 1.0f + 0.05f * std::sin(clock * (armed ? 9.0f : 3.0f));
  if (const std::shared_ptr<Texture> hive = Art::tex("hive")) {
    const float cell = static_cast<float>(hive->height());
    // Height shrinks as width grows, so the area stays constant: a pulse of 1.05 gives about 100.8
    // by 91.4.
    const Vec2 size{96.0f * pulse, 96.0f / pulse};
    const Color tint = armed ? Color{1.0f, 0.6f, 0.55f} : Color{};
    // Numbers start at 1, so hives 1 and 5 share the first of four square cells.
    canvas.draw_texture_rect_region(*hive, Rect2{Vec2{-size.x * 0.5f, -12.0f - size.y * 0.5f}, size},
                                    Rect2{cell * static_cast<float>((number - 1) % 4), 0.0f, cell, cell}, tint);
  }
  if (!armed && progress > 0.0f) {
    const float top = -geo::PI * 0.5f;
    canvas.draw_arc({}, 62.0f, top, top + geo::TAU * progress, 48, Palette::AMBER, 8.0f);
  }
  if (armed) {
    canvas.draw_rect(Rect2{{-9.0f, -9.0f}, {18.0f, 18.0f}}, Palette::RED);
    char s[16];
    std::snprintf(s, sizeof s, "%.1f", std::max(0.0f, fuse));
    _draw_label(canvas, s, -90.0f, 30, Palette::RED);
    return;
  }
  char s[32];
  std::snprintf(s, sizeof s, "PLANTING %d%%", static_cast<int>(progress * 100.0f));
  _draw_label(canvas, progress > 0.0f ? std::string(s) : label(), 92.0f - 22.0f, 22, Palette::AMBER);
  _draw_boost(canvas, 116.0f);
}

}  // namespace zorvat
