/*
 * Hides a prize that first hints, then shows itself, then is taken as a living pilot closes in.
 * step compares each living pilot's distance with three ranges, and _take draws the prize, books
 * it with the world and announces it. The flags hinted, revealed and found go from false to true
 * once, so no stage repeats, and found ends all further stepping. process and draw serve only the
 * look and read those flags.
 */
#include "actors/objects/Secret.hpp"

#include <array>
#include <cmath>
#include <string>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/Kit.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

std::string_view Secret::pick_prize(Rng& rng) {
  const float x = rng.randf() * 100.0f;
  int sum = 0;
  for (std::size_t i = 0; i < PRIZES.size(); ++i) {
    sum += ODDS[i];
    // Compares x with the running sums 40, 70, 90 and 100. A draw of 75 passes 40 and 70 and stops
    // at 90, giving "token". The test is strict, so exactly 40 belongs to the second prize. Should
    // no sum exceed x, the first prize is given.
    if (static_cast<float>(sum) > x) return PRIZES[i];
  }
  return PRIZES[0];
}

void Secret::process(double dt) {
  clock += static_cast<float>(dt);
  // Repeated here because step returns early once found, or where this copy isn't looked after;
  // visibility still follows the flag.
  visible = revealed;
  if (revealed) queue_redraw();
}

void Secret::step(float) {
  if (found || !_looked_after()) return;
  _each_living_pilot([this](Pilot& p) {
    const float d = p.position.distance_to(position);
    // The scanner value is a percentage on top of REVEAL: 50 gives 345 px to reveal and 759 px to
    // hint. TAKE isn't scaled.
    const float reach = REVEAL * (1.0f + p.kv("scanner") / 100.0f);
    if (!hinted && d <= HINT * reach) {
      hinted = true;
      world->say("I'm picking up a signal. Something is hidden close by.");
    }
    if (!revealed && d <= reach) {
      revealed = true;
      world->burst(position, Palette::VIOLET, 14, 180.0f, 4.0f);
      world->play("spotted");
    }
    // Not an else branch: a pilot who arrives within TAKE in a single step gets the hint, the
    // reveal and the prize together. Returning true ends the loop, so only one pilot can take it.
    if (d <= TAKE) {
      _take(p);
      return true;
    }
    return false;
  });
  visible = revealed;
}

void Secret::_take(Pilot& p) {
  found = true;
  revealed = true;
  std::string_view prize = pick_prize(world->extra_rng);
  std::string text;
  std::string line;
  if (prize == "upgrade") {
    const int rank = world->game ? world->game->gun_rank(p.gun_id) : 1;
    const ChipOffer one = Kit::roll_chips(p.chips, rank, world->extra_rng, 1, p.chip_lv, p.gun.kind);
    if (!one.empty() && p.add_chip(one.front())) {
      // The level is read after add_chip, so the title shows the chip as now fitted.
      text = "UPGRADE: " + Kit::chip_title(one.front(), p.chip_level(one.front()));
      line = "A hidden upgrade, fitted. That's the map secret found.";
    } else {
      // With no chip on offer, or one the pilot can't add, the prize becomes credits. That is why
      // the credits test below starts a new if chain instead of continuing this one.
      prize = "credits";
    }
  }
  if (prize == "credits") {
    world->book("bonus_credits", PRIZE_CREDITS);
    text = "CREDITS";
    line = "A hidden stash of credits. That's the map secret found.";
  } else if (prize == "token") {
    world->book("tokens_won");
    text = "REVIVE TOKEN";
    line = "A revive token! Keep it for a bad day. That's the map secret found.";
  } else if (prize == "sealed") {
    world->book_flag("sealed");
    text = "SEALED CHIP \xC2\xB7 OPENS IF YOU WIN";
    line = "A sealed chip! I can only open it back at base, so let's win this.";
  }
  world->book_flag("secret");
  world->burst(position, Palette::VIOLET, 30, 300.0f, 6.0f);
  world->float_text(position + Vec2{0.0f, -50.0f}, text, Palette::VIOLET);
  world->shout("SECRET FOUND!", Palette::VIOLET);
  world->say(line);
  world->play("objective");
}

void Secret::draw(Canvas& canvas) {
  if (!revealed) return;
  const float fade = found ? 0.45f : 1.0f;
  const Color fill = (found ? Palette::DIM : Palette::VIOLET).with_alpha(fade);
  const std::array<Vec2, 4> gem = {Vec2{0.0f, -22.0f}, Vec2{18.0f, 0.0f}, Vec2{0.0f, 22.0f}, Vec2{-18.0f, 0.0f}};
  if (!found) {
    // The ring breathes between 40 and 48 px, about once every 2.1 seconds.
    const float r = 44.0f + 4.0f * std::sin(3.0f * clock);
    canvas.draw_arc({}, r, 0.0f, geo::TAU, 48, Palette::VIOLET.with_alpha(0.5f), 2.0f);
  }
  canvas.draw_polygon(gem, fill);
  canvas.draw_polyline(gem, Palette::VIOLET.lightened(0.4f).with_alpha(fade), 2.0f, true);
  if (!found) _draw_label(canvas, "SECRET", 62.0f, Palette::VIOLET);
}

}  // namespace zorvat
