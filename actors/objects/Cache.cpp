/*
 * A box that opens once for a pilot who comes within reach and offers upgrade chips. step looks
 * for the pilot and _open settles the result: credits if nothing is left, a direct pick for a bot,
 * a message for a remote pilot, or a signal to the local game. The clock advanced in process only
 * drives the drawing.
 */
#include "actors/objects/Cache.hpp"

#include <array>
#include <cmath>

#include "actors/ActorWorld.hpp"
#include "actors/pilot/Pilot.hpp"
#include "core/Game.hpp"
#include "core/Palette.hpp"
#include "data/gear/Kit.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Canvas.hpp"

namespace zorvat {

void Cache::process(double dt) {
  clock += static_cast<float>(dt);
  queue_redraw();
}

void Cache::step(float) {
  if (opened || !_looked_after()) return;
  _each_living_pilot([this](Pilot& p) {
    if (p.position.distance_to(position) > RADIUS) return false;
    _open(p);
    return true;
  });
}

void Cache::_open(Pilot& p) {
  // Set before anything else, so later steps return at once and the box pays out a single time.
  opened = true;
  world->book("caches");
  world->burst(position, Palette::CYAN, 20, 220.0f, 5.0f);
  world->play("cache");
  // Paid before the roll, so a pilot with this chip gets the credits even when no upgrades are
  // left.
  if (p.has_chip("packrat")) world->book("bonus_credits", PACKRAT_CREDITS);
  const int rank = world->game ? world->game->gun_rank(p.gun_id) : 1;
  const ChipOffer offer =
      Kit::roll_chips(p.chips, rank, world->rng, p.has_chip("lucky") ? 4 : 3, p.chip_lv, p.gun.kind);
  // The roll asks for three chips, or four with "lucky". An empty result must leave here, because
  // the bot branch below takes the front element.
  if (offer.empty()) {
    world->book("bonus_credits", EMPTY_CREDITS);
    world->say("Nothing left to upgrade. I'll sell this one for credits.");
    return;
  }
  // A bot takes the first chip at once, so no offer is stored for it.
  if (p.bot) {
    p.add_chip(offer.front());
    return;
  }
  // Whoever gets the offer may pick from it once; the host checks a client's pick against it.
  p.offered = offer;
  // The ids go to that pilot's peer, and the return keeps the offer from opening on this machine
  // too.
  if (p.net_role == Pilot::ROLE_REMOTE) {
    Json list = Json::array();
    for (const std::string& id : offer) list.push_back(id);
    if (world->event_out) world->event_out("chips", list, p.peer_id);
    return;
  }
  if (world->game) world->game->chip_offer.emit(offer);
}

void Cache::draw(Canvas& canvas) {
  const Color line = opened ? Palette::DIM : Palette::CYAN;
  if (!opened) {
    // The halo's radius swings between 46 and 52 px.
    const float halo = 49.0f + 3.0f * std::sin(3.0f * clock);
    canvas.draw_circle({}, halo, Palette::CYAN.with_alpha(0.1f));
  }
  canvas.draw_rect({-28.0f + 4.0f, -20.0f + 8.0f, 56.0f, 40.0f}, Color{0.0f, 0.0f, 0.0f, 0.35f});
  canvas.draw_rect({-28.0f, -20.0f, 56.0f, 40.0f}, Color::hex("#1C2B35"));
  canvas.draw_rect_outline({-28.0f, -20.0f, 56.0f, 40.0f}, line, 2.0f);
  if (opened) {
    // The lid flaps stand open above the box.
    canvas.draw_line({-28.0f, -20.0f}, {-36.0f, -36.0f}, line, 3.0f);
    canvas.draw_line({28.0f, -20.0f}, {36.0f, -36.0f}, line, 3.0f);
  } else {
    canvas.draw_rect({-28.0f, -20.0f, 56.0f, 10.0f}, line.with_alpha(0.35f));
    // The light is on for the first half of every second.
    if (std::fmod(clock, 1.0f) < 0.5f) canvas.draw_circle({0.0f, 6.0f}, 3.0f, Palette::CYAN);
  }
  for (float x : {-16.0f, 16.0f}) canvas.draw_line({x, -20.0f}, {x, 20.0f}, line.with_alpha(0.7f), 3.0f);
  if (!opened) _draw_label(canvas, "CACHE", 46.0f, Palette::CYAN);
}

}  // namespace zorvat
