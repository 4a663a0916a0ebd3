#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class Pilot;

// What shots, blasts and pulls see of a hostile machine: the enemy class fills these in.
// Every enemy stands in the group "enemies".
class EnemyBody : public CanvasItem {
 public:
  static constexpr int FULL_AP = 9;
  static constexpr std::array<std::string_view, 3> ELECTRONIC = {"drone", "sentry", "beacon"};

  using CanvasItem::CanvasItem;

  std::string kind = "skitter";
  float radius = 16.0f;
  bool dead = false;
  float hp = 1.0f;
  float max_hp = 1.0f;
  // Stun time left; only ever raised.
  float _stun = 0.0f;
  // A telegraphed attack's wind-up; 0 cancels it.
  float _windup = 0.0f;
  // Has noticed a pilot and hunts; only alerted enemies draw auto-aim.
  bool alerted = false;
  // Lost its pilot and looks around where it was last seen.
  bool searching = false;

  // Takes a hit from `by` (none for an unowned one); `push` is a knock-back velocity whose
  // direction also tells where the hit came from. Returns the damage applied after armour.
  virtual float hurt(float amount, Vec2 push, Pilot* by, int ap = FULL_AP) = 0;
  virtual void burn(float seconds, Pilot* by) = 0;
  virtual void stagger(float seconds) = 0;
  virtual void push(Vec2 velocity) = 0;
  virtual void slow(float seconds) = 0;
  // The share of a hit's damage that gets past the armour; unarmoured machines take it all.
  virtual float armor_k(int ap, Vec2 push, const Pilot* by) const {
    (void)ap, (void)push, (void)by;
    return 1.0f;
  }

  // A silent kill by a melee strike on an unaware machine.
  virtual void takedown() {
    hp = 0.0f;
    dead = true;
  }
  // Notices the pilots; a quiet alert spreads to nobody.
  virtual void alert(bool noisy = true) {
    (void)noisy;
    alerted = true;
  }
  // Plating level 0 to 2, what a missile salvo aims for first.
  virtual int armor_level() const { return 0; }

  bool is_heavy() const { return kind == "jugg" || kind == "roller"; }
  bool is_boss() const { return kind == "boss" || kind == "titan"; }
  bool is_electronic() const { return std::find(ELECTRONIC.begin(), ELECTRONIC.end(), kind) != ELECTRONIC.end(); }
  // Raises the stun and drops any attack being wound up.
  void stun_at_least(float seconds) {
    _stun = std::max(_stun, seconds);
    _windup = 0.0f;
  }
};

}  // namespace zorvat
