#pragma once
#include <array>
#include <string_view>

#include "actors/objects/Stash.hpp"
#include "engine/math/Rng.hpp"

namespace zorvat {

class Pilot;

// The map's hidden secret: shows itself to a pilot who comes near and gives one prize to the
// first who reaches it.
class Secret : public Stash {
 public:
  static constexpr float REVEAL = 230.0f;
  static constexpr float HINT = 2.2f;
  static constexpr float TAKE = 60.0f;
  static constexpr std::array<int, 4> ODDS = {40, 30, 20, 10};
  static constexpr std::array<std::string_view, 4> PRIZES = {"credits", "upgrade", "token", "sealed"};
  static constexpr int PRIZE_CREDITS = 150;

  Secret() : Stash("Secret") { visible = false; }

  bool revealed = false;
  bool found = false;
  bool hinted = false;

  // A prize id drawn with ODDS on `rng`.
  static std::string_view pick_prize(Rng& rng);
  void step(float dt) override;

 protected:
  void process(double dt) override;
  void draw(Canvas& canvas) override;

 private:
  void _take(Pilot& p);
};

}  // namespace zorvat
