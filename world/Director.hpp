#pragma once
#include <optional>
#include <string>

#include "actors/ActorDirector.hpp"
#include "engine/core/Handle.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class World;

// The mission's alarm (0 to 3): raised by what sees the pilots and by objective work, it
// drops enemy waves by pod while up, falls a level per QUIET_TO_DROP seconds of quiet, answers
// swarm calls and sends the Iron Roller once.
class Director : public ActorDirector {
 public:
  static constexpr float WAVE_TIME = 3.5f;
  static constexpr float QUIET_TO_DROP = 28.0f;
  static constexpr float WHY_TIME = 5.0f;
  static constexpr float FIRST_WAVE = 4.0f;
  static constexpr float EXTRACT_WAVE = 3.0f;
  static constexpr float SWARM_GAP = 0.18f;
  static constexpr float SWARM_SPREAD = 260.0f;
  static constexpr float BREACH_SPREAD = 150.0f;
  static constexpr float NEAR_MIN = 30.0f;
  static constexpr int NEAR_TRIES = 12;
  static constexpr float FOUND_LINE_GAP = 12.0f;
  static constexpr float ROLLER_AFTER = 150.0f;
  static constexpr float ROLLER_WAVE = 0.8f;
  static constexpr float SWARM_MOD = 1.5f;
  static constexpr int RANGED_MAX = 2;

  Director() : ActorDirector("Director") {}

  Handle<World> world;
  std::string why;
  float why_t = 0.0f;
  bool in_wave = false;
  float timer = 0.0f;
  int waves = 0;
  bool extracting = false;
  float _quiet = 0.0f;
  int _wave_left = 0;
  float _drop_t = 0.0f;
  std::optional<Vec2> _breach;
  int _heavy_left = 0;
  double _found_line_t = -99.0;
  int _call_left = 0;
  Vec2 _call_at;
  float _call_t = 0.0f;
  bool roller_due = false;
  bool roller_sent = false;

  // Binds the world and rolls whether the Iron Roller comes in this mission.
  void setup(World& w);

  void found_by(Enemy& enemy, Vec2 at) override;
  void raise_to(int level, const std::string& reason) override;
  void call_swarm(Vec2 at, int count) override;
  int alive() const override;
  // Work began on a task numbered `number`.
  void on_task_started(int number) override;
  void start_extract();

  // The share of the quiet time toward the next fall, or -1 while nothing counts down.
  float calming() const;
  int cap() const;
  int wave_size() const;
  float break_time() const;
  bool roller_out() const;
  // Living enemies of a kind plus the pods about to release one.
  int count_kind(std::string_view kind) const;
  // The kind of the next drop; draws on the mission generator.
  std::string _pick_kind();

 protected:
  void physics_process(double dt) override;

 private:
  void _swarm_step(float dt);
  void _roller_check();
  void _tick_quiet(float dt);
  void _wave_step(float dt);
  void _start_wave();
  void _drop_one();
  void _drop_pod(Vec2 at, const std::string& kind, std::optional<Vec2> search);
  Vec2 _near(Vec2 point, float spread);
  Vec2 _wave_target() const;
  void _mark_seen_near_objective();
  int _pods() const;
  bool _hunted() const;
};

}  // namespace zorvat
