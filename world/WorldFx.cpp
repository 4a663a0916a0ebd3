// The mission's effect facade: the ten mirrored effects, the hit-stop, the after-images and
// flybys, and the checked runner for effects a co-op peer names.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "actors/pilot/MechPart.hpp"
#include "core/Art.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/CanvasLayer.hpp"
#include "world/World.hpp"
#include "world/fx/Ambient.hpp"
#include "world/fx/Anim.hpp"
#include "world/fx/Burst.hpp"
#include "world/fx/Decals.hpp"
#include "world/fx/FloatText.hpp"
#include "world/fx/Flyby.hpp"
#include "world/fx/Ghost.hpp"
#include "world/fx/Gibs.hpp"
#include "world/fx/LineFlash.hpp"
#include "world/fx/Ring.hpp"
#include "world/fx/Swing.hpp"

namespace zorvat {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The hot end of the blend in flame_fx, which swaps in the caller's alpha so that only the hue
// moves towards it.
const Color FLAME_HOT{1.0f, 0.9f, 0.4f};

// The wire form of a point, two numbers in x, y order; Args::point refuses an array of another
// length.
Json pt(Vec2 v) { return Json::array({v.x, v.y}); }
// Writes four channels every time, alpha last, although Args::color also takes three.
Json col(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Readers of a peer's arguments: each refuses the wrong type, a value off its range and a
// missing slot.
struct Args {
  // A reference and not a copy, so the Json passed in has to outlive the reader.
  const Json& a;
  // Sticky: a refusal clears it and nothing sets it again. A caller can therefore read all its
  // slots in a row and test once, through done().
  bool ok = true;

  // The one place that checks the index. It gives null for a missing slot or when the arguments
  // are no array, so the readers test the pointer before the type.
  const Json* at(std::size_t i) {
    if (!a.is_array() || i >= a.size()) {
      ok = false;
      return nullptr;
    }
    return &a[i];
  }
  // Both bounds are inclusive. The test runs on the double, before narrowing, so NaN and infinity
  // are refused and a huge value cannot turn into a float first.
  float num(std::size_t i, float lo, float hi) {
    const Json* v = at(i);
    if (!v || !v->is_number()) return fail();
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return fail();
    return static_cast<float>(d);
  }
  // Compares as 64 bits before narrowing to int, so 4294967297 is refused instead of wrapping to
  // 1. A number written as 5.0 is refused too, since it is no integer in Json.
  int whole(std::size_t i, int lo, int hi) {
    const Json* v = at(i);
    if (!v || !v->is_number_integer()) return static_cast<int>(fail());
    const auto n = v->get<std::int64_t>();
    if (n < lo || n > hi) return static_cast<int>(fail());
    return static_cast<int>(n);
  }
  // A 0 or 1 is refused; the slot must hold a real boolean. On refusal fail() gives 0.0f, so the
  // comparison yields false.
  bool flag(std::size_t i) {
    const Json* v = at(i);
    if (!v || !v->is_boolean()) return fail() != 0.0f;
    return v->get<bool>();
  }
  // The length counts bytes, not characters. Line breaks and tabs refuse the whole text instead of
  // being stripped; an empty text passes.
  std::string text(std::size_t i, std::size_t longest) {
    const Json* v = at(i);
    if (!v || !v->is_string()) return fail(), std::string();
    std::string s = v->get<std::string>();
    if (s.size() > longest || s.find_first_of("\r\n\t") != std::string::npos) return fail(), std::string();
    return s;
  }
  Vec2 point(std::size_t i) {
    const Json* v = at(i);
    if (!v || !v->is_array() || v->size() != 2) return fail(), Vec2{};
    Args inner{*v};
    const Vec2 p{inner.num(0, -FAR, FAR), inner.num(1, -FAR, FAR)};
    // The inner reader has its own ok flag, so its refusal has to be carried up by hand or a bad
    // coordinate would go unnoticed by done().
    if (!inner.ok) fail();
    return p;
  }
  // Accepts a rough direction and makes it exact: (0.6, 0.6) has length 0.85, passes, and comes
  // back as about (0.71, 0.71). A length under 0.5 or over 1.5 is refused.
  Vec2 unit(std::size_t i) {
    Vec2 d = point(i);
    if (ok && (d.length() < 0.5f || d.length() > 1.5f)) fail();
    return d.normalized();
  }
  Color color(std::size_t i) {
    const Json* v = at(i);
    if (!v || !v->is_array() || (v->size() != 3 && v->size() != 4)) return fail(), Color{};
    Args inner{*v};
    // A missing fourth channel means opaque. Each channel must lie within 0 to 1, so an
    // over-bright colour refuses the effect.
    Color c{inner.num(0, 0, 1), inner.num(1, 0, 1), inner.num(2, 0, 1), v->size() == 4 ? inner.num(3, 0, 1) : 1.0f};
    if (!inner.ok) fail();
    return c;
  }
  // Asks for the exact count, so surplus arguments refuse the effect just as missing ones do.
  bool done(std::size_t count) const { return ok && a.is_array() && a.size() == count; }
  // Returns a zero so that a reader can refuse and return in one expression; the value means
  // nothing once ok is false.
  float fail() {
    ok = false;
    return 0.0f;
  }
  static constexpr float FAR = 100000.0f;
};

bool known_anim(std::string_view name) {
  return std::any_of(World::ANIMS.begin(), World::ANIMS.end(), [&](const World::AnimDef& d) { return d.name == name; });
}

}  // namespace

Decals* World::decals_node() const { return _decals.get(); }
Ambient* World::ambient_node() const { return _ambient.get(); }

// Without an effect layer the effects become children of the world itself, so callers need no null
// check.
CanvasItem& World::_fx_parent() { return fx_layer ? *fx_layer.get() : static_cast<CanvasItem&>(*this); }

// Calls the hook without testing it, so each caller asks _hosting_fx() first. _fx_skip names the
// peer to leave out, which net_remote_act sets while a landing runs.
void World::_send_fx(const char* name, Json args) const { fx_out(name, args, _fx_skip); }

void World::burst(Vec2 at, Color color, int count, float spread, float size) {
  // The argument order is a contract with the "burst" branch of run_fx, which reads by slot
  // number. Change one and the other must follow; the same holds for each mirrored effect below.
  if (_hosting_fx()) _send_fx("burst", Json::array({pt(at), col(color), count, spread, size}));
  auto b = std::make_unique<Burst>();
  b->position = at;
  b->setup(rng, color, std::max(0, count), spread, size);
  _fx_parent().add_child(std::move(b));
}

void World::gibs(Vec2 at, Color color, float size, bool machine) {
  // On the wire machine comes before size, the reverse of this method's parameters. run_fx reads
  // slot 2 as a boolean and slot 3 as a number, so swapping them here would refuse each one.
  if (_hosting_fx()) _send_fx("gibs", Json::array({pt(at), col(color), machine, size}));
  auto g = std::make_unique<Gibs>();
  g->position = at;
  g->setup(color, machine, size, rng);
  _fx_parent().add_child(std::move(g));
}

void World::anim(const std::string& name, Vec2 at, float scale_by, Color tint, float rot, bool additive) {
  if (_hosting_fx()) _send_fx("anim", Json::array({name, pt(at), scale_by, col(tint), rot, additive}));
  // The table supplies the frame count and rate for the texture of the same name. A name outside
  // it draws nothing, and run_fx tests against the same table.
  const auto def = std::find_if(ANIMS.begin(), ANIMS.end(), [&](const AnimDef& d) { return d.name == name; });
  if (def == ANIMS.end()) return;
  auto a = std::make_unique<Anim>();
  a->position = at;
  a->rotation = rot;
  a->scale = {scale_by, scale_by};
  a->setup(Art::tex(name), def->frames, def->fps, tint, additive);
  _fx_parent().add_child(std::move(a));
}

void World::float_text(Vec2 at, const std::string& text, Color color) {
  if (_hosting_fx()) _send_fx("float_text", Json::array({pt(at), text, col(color)}));
  auto t = std::make_unique<FloatText>();
  t->position = at;
  t->setup(game ? game->font_display : nullptr, text, color);
  _fx_parent().add_child(std::move(t));
}

// Scatters three small bursts in the cone around dir. One message stands for all three, and the
// receiver rolls its own positions and sizes, so the puffs need not match between devices.
void World::flame_fx(Vec2 at, Vec2 dir, float reach, float half_angle, Color color) {
  if (_hosting_fx()) _send_fx("flame_fx", Json::array({pt(at), pt(dir), reach, half_angle, col(color)}));
  for (int i = 0; i < 3; ++i) {
    // Each roll is its own statement, which fixes the order of draws from rng. As arguments of a
    // single call their order would be unspecified.
    const float turn = rng.randf_range(-half_angle, half_angle);
    // The max keeps the range from turning backwards for a short reach: 12 gives 10 to 10, while
    // 200 gives 10 to 100.
    const float dist = rng.randf_range(10.0f, std::max(10.0f, reach * 0.5f));
    const float blend = rng.randf_range(0.0f, 1.0f);
    const float size = rng.randf_range(6.0f, 12.0f);
    auto b = std::make_unique<Burst>();
    b->position = at + dir.rotated(turn) * dist;
    b->setup(rng, color.lerp(FLAME_HOT.with_alpha(color.a), blend), 2, reach * 1.2f, size);
    _fx_parent().add_child(std::move(b));
  }
}

void World::punch_fx(Vec2 at, Vec2 dir, float reach, const std::string& style, Color color) {
  if (_hosting_fx()) _send_fx("punch_fx", Json::array({pt(at), pt(dir), reach, style, col(color)}));
  auto s = std::make_unique<Swing>();
  s->position = at;
  s->rotation = dir.angle();
  s->reach = reach;
  s->style = style;
  s->color = color;
  _fx_parent().add_child(std::move(s));
}

void World::line_flash(Vec2 a, Vec2 b, Color color, float width, bool jagged) {
  if (_hosting_fx()) _send_fx("line_flash", Json::array({pt(a), pt(b), col(color), width, jagged}));
  auto f = std::make_unique<LineFlash>();
  // The two ends go to setup as they are and position is left alone, unlike the effects placed at
  // a point.
  f->setup(a, b, color, width, jagged, rng);
  _fx_parent().add_child(std::move(f));
}

void World::shake(float amount) {
  // Sent before the setting below is read, so a host who turned shaking off still passes it on,
  // and the receiver applies its own setting.
  if (_hosting_fx()) _send_fx("shake", Json::array({amount}));
  if (game) {
    const Json* on = game->data.find("shake");
    // An explicit false is what turns shaking off; a missing entry or one of another type leaves
    // it on.
    if (on && on->is_boolean() && !on->get<bool>()) return;
  }
  if (!camera) return;
  const float x = rng.randf_range(-1.0f, 1.0f);
  const float y = rng.randf_range(-1.0f, 1.0f);
  // Replaces the offset instead of adding to it, so shakes in quick succession do not pile up. The
  // amount is a limit per axis: 10 can move the view about 14 along a diagonal.
  camera->offset = Vec2{x, y} * amount;
  if (tree()) tree()->create_tween(camera.get())->tween_property(&camera->offset, Vec2{}, SHAKE_BACK);
}

void World::emp_fx(Vec2 at, float radius) {
  if (_hosting_fx()) _send_fx("emp_fx", Json::array({pt(at), radius}));
  auto r = std::make_unique<Ring>();
  r->position = at;
  r->setup(radius, EMP_COLOR);
  _fx_parent().add_child(std::move(r));
}

void World::splat(Vec2 at, Color color, float size) {
  if (_hosting_fx()) _send_fx("splat", Json::array({pt(at), col(color), size}));
  // Marks go into the one shared Decals node instead of a new child; without that node nothing is
  // drawn here, though the message has gone out.
  if (Decals* d = decals_node()) d->add_splat(at, color, size, rng);
}

void World::hitstop(float seconds) {
  SceneTree* t = tree();
  // The time scale belongs to the whole tree, hence solo play only. The test for 1.0 means a hit
  // during a slow-down neither restarts nor lengthens it, and the timer's reset to 1.0 cannot undo
  // some other scale that was set first.
  if (!t || net_mode != SOLO || t->time_scale() != 1.0) return;
  t->set_time_scale(HITSTOP_SCALE);
  TimerOptions real;
  real.process_always = true;
  // The timer must count real seconds. Counted in slowed time, 0.05 seconds at a scale of 0.1
  // would last half a second.
  real.ignore_time_scale = true;
  // Owned by no node: a mission freed during the slow-down must not leave the game in it.
  t->create_timer(seconds, nullptr, [t] { t->set_time_scale(1.0); }, real);
}

void World::add_ghost(const std::vector<const MechPart*>& parts, Color tint) {
  auto g = std::make_unique<Ghost>();
  // The part's global position less its local one gives its parent's origin: (510, 300) less (10,
  // -20) is (500, 320). This holds while the parent is neither turned nor scaled. With no first
  // part the ghost keeps its default position.
  if (!parts.empty() && parts.front()) g->position = parts.front()->get_global_position() - parts.front()->position;
  g->setup(parts, tint);
  _fx_parent().add_child(std::move(g));
}

void World::add_flyby(const std::string& kind, Vec2 target, double delay, Vec2 fire_dir, Color color) {
  auto f = std::make_unique<Flyby>();
  f->setup(kind, target, delay, fire_dir, color);
  _fx_parent().add_child(std::move(f));
}

void World::_add_ambient() {
  // Takes the former layer out first, so a repeated call replaces the ambience instead of stacking
  // a second one.
  if (Node* old = find_child("AmbientLayer")) remove_child(old);
  auto* layer = make_child<CanvasLayer>("AmbientLayer");
  layer->layer = AMBIENT_LAYER;
  auto* a = layer->make_child<Ambient>();
  // Without a camera it gets an empty handle and a fixed 1280 by 720 view.
  a->setup(camera ? Handle<Camera2D>(camera.get()) : Handle<Camera2D>(), camera ? camera->viewport_size() : Vec2{1280, 720});
  _ambient = a;
}

// Each branch reads its slots, checks them once with done(), then calls the same method the game
// itself uses. A false return means nothing was drawn, be it for an unknown name or a bad
// argument.
bool World::run_fx(std::string_view name, const Json& args) {
  Args in{args};
  if (name == "burst") {
    const Vec2 at = in.point(0);
    const Color c = in.color(1);
    // Bounds in these branches refuse and do not clamp: a count of 64 draws, 65 drops the whole
    // burst. A stronger effect in the game needs its bound raised here too.
    const int count = in.whole(2, 0, 64);
    const float spread = in.num(3, 0, 2000), size = in.num(4, 0, 40);
    if (!in.done(5)) return false;
    burst(at, c, count, spread, size);
  } else if (name == "gibs") {
    const Vec2 at = in.point(0);
    const Color c = in.color(1);
    const bool machine = in.flag(2);
    const float size = in.num(3, 0, 4);
    if (!in.done(4)) return false;
    gibs(at, c, size, machine);
  } else if (name == "anim") {
    const std::string what = in.text(0, 16);
    const Vec2 at = in.point(1);
    const float scale_by = in.num(2, 0, 8);
    const Color tint = in.color(3);
    const float rot = in.num(4, -8 * PI, 8 * PI);
    const bool additive = in.flag(5);
    // The name is checked here because anim() returns nothing, so the caller could not learn that
    // it was unknown.
    if (!in.done(6) || !known_anim(what)) return false;
    anim(what, at, scale_by, tint, rot, additive);
  } else if (name == "float_text") {
    const Vec2 at = in.point(0);
    const std::string text = in.text(1, 64);
    const Color c = in.color(2);
    if (!in.done(3)) return false;
    float_text(at, text, c);
  } else if (name == "flame_fx") {
    const Vec2 at = in.point(0);
    const Vec2 dir = in.unit(1);
    const float reach = in.num(2, 0, 2000), half = in.num(3, 0, PI);
    const Color c = in.color(4);
    if (!in.done(5)) return false;
    flame_fx(at, dir, reach, half, c);
  } else if (name == "punch_fx") {
    const Vec2 at = in.point(0);
    const Vec2 dir = in.unit(1);
    const float reach = in.num(2, 0, 2000);
    const std::string style = in.text(3, 16);
    const Color c = in.color(4);
    if (!in.done(5)) return false;
    punch_fx(at, dir, reach, style, c);
  } else if (name == "line_flash") {
    const Vec2 a = in.point(0), b = in.point(1);
    const Color c = in.color(2);
    const float width = in.num(3, 0, 64);
    const bool jagged = in.flag(4);
    if (!in.done(5)) return false;
    line_flash(a, b, c, width, jagged);
  } else if (name == "shake") {
    const float amount = in.num(0, 0, 64);
    if (!in.done(1)) return false;
    shake(amount);
  } else if (name == "emp_fx") {
    const Vec2 at = in.point(0);
    const float r = in.num(1, 0, 2000);
    if (!in.done(2)) return false;
    emp_fx(at, r);
  } else if (name == "splat") {
    const Vec2 at = in.point(0);
    const Color c = in.color(1);
    const float size = in.num(2, 0, 4);
    if (!in.done(3)) return false;
    splat(at, c, size);
  } else {
    return false;
  }
  return true;
}

}  // namespace zorvat
