// The objective side of the mission: each type's start, tasks done and lost, the rescue rules,
// extraction and the dropship call, and the readout the HUD shows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Cell.hpp"
#include "actors/objects/Dropship.hpp"
#include "actors/objects/Evac.hpp"
#include "actors/objects/MissionTask.hpp"
#include "actors/objects/Nest.hpp"
#include "actors/objects/Relay.hpp"
#include "actors/objects/Survivor.hpp"
#include "core/Palette.hpp"
#include "engine/render/Canvas.hpp"
#include "engine/text/Font.hpp"
#include "world/Director.hpp"
#include "world/Tutorial.hpp"
#include "world/World.hpp"

#include "world/net/NetSync.hpp"

namespace zorvat {

namespace {

// Text is cut to 159 characters to fit the buffer. snprintf takes only C types, so strings go in
// as c_str() and string_views as "%.*s" with an int length first, since a view need not end in a
// zero.
std::string format(const char* fmt, auto... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

std::string upper(std::string_view s) {
  std::string out(s);
  // A plain char can be negative for bytes outside ASCII, and toupper is undefined for negative
  // values other than EOF, hence the unsigned char cast.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "power cell" reads "Power Cell".
std::string title_case(std::string_view s) {
  std::string out(s);
  bool start = true;
  for (char& c : out) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Set after the letter is handled, so it speaks for the next one. Only a space starts a word:
    // "off-site cell" reads "Off-site Cell".
    start = c == ' ';
  }
  return out;
}

// Builds the one record shape that objective_status returns from every branch. Progress is clamped
// here, so callers may pass a raw ratio.
Json status(const std::string& title, const std::string& detail, double progress, const std::string& line,
            Color color) {
  return Json{{"title", title},
              {"detail", detail},
              {"progress", std::clamp(progress, 0.0, 1.0)},
              {"line", line},
              {"color", Json::array({color.r, color.g, color.b, color.a})}};
}

}  // namespace

// A type that is not in WORDS gets the first entry's words, so the table must hold at least one.
MissionWords World::words() const {
  for (const auto& [type, w] : WORDS)
    if (type == mission_type) return w;
  return WORDS[0].second;
}

// Counted afresh from the task states, so there is no second tally to keep in step. An empty
// handle is not done, though tasks.size() still includes it.
int World::tasks_done() const {
  return static_cast<int>(std::count_if(tasks.begin(), tasks.end(),
                                        [](const Handle<MissionTask>& t) { return t && t->state == MissionTask::DONE; }));
}

// A map with a need of 3 asks for three survivors; a need of 0, or no map, asks for as many as
// there are tasks.
int World::rescue_need() const {
  return map && map->need > 0 ? map->need : static_cast<int>(tasks.size());
}

// The type check matters because salvage uses CARRIED as well, for a cell in a pilot's hands.
int World::survivors_following() const {
  if (mission_type != "rescue") return 0;
  return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const Handle<MissionTask>& t) {
    return t && t->state == MissionTask::CARRIED;
  }));
}

void World::_announce(const std::string& title, const std::string& detail) {
  if (game) game->objective_changed.emit(title, detail);
}

void World::_start_objective() {
  const MissionWords w = words();
  // Training takes the relay path whatever its mission type says, and _relay_start makes its own
  // announcement.
  if (mission_type == "uplink" || map_id == "training") {
    _relay_start(0);
    return;
  }
  if (mission_type == "hunt") {
    _announce("HUNT", "Kill the " + (boss ? boss->boss_name() : std::string("boss")));
    return;
  }
  // These two types bring their tasks back to the evac zone, so it serves as a drop zone until
  // _start_extract closes it.
  if ((mission_type == "salvage" || mission_type == "rescue") && evac) evac->drop_zone = true;
  _announce(std::string(w.title), format("%.*s %d %.*ss", static_cast<int>(w.verb.size()), w.verb.data(),
                                         static_cast<int>(tasks.size()), static_cast<int>(w.one.size()), w.one.data()));
}

// Rewrites each relay's state from the index alone. With index 1 of 3, relay 0 is DONE, relay 1
// ACTIVE and relay 2 WAITING. An index equal to the relay count marks them DONE and announces
// nothing, which is the case after the last relay.
void World::_relay_start(int index) {
  relay_index = index;
  for (std::size_t r = 0; r < relays.size(); ++r) {
    if (!relays[r]) continue;
    const int i = static_cast<int>(r);
    relays[r]->state = i == index ? MissionTask::ACTIVE : (i < index ? MissionTask::DONE : MissionTask::WAITING);
  }
  if (index < static_cast<int>(relays.size()))
    _announce("UPLINK", format("Switch on relay %d of %d", index + 1, static_cast<int>(relays.size())));
}

void World::_on_task_done(MissionTask&) {
  if (finished) return;
  stats.add("objectives");
  stats.set("relays", stats.get_int("objectives"));
  for (Pilot* p : pilots()) p->on_relay_done();
  play("objective");
  // This reads the task states, so the finished task must already be DONE when the handler runs,
  // or the count is one too high.
  const int left = static_cast<int>(tasks.size()) - tasks_done();
  if (left > 0) {
    const std::string one = title_case(words().one);
    say(format("%s done. %d to go.", one.c_str(), left));
  }
  if (mission_type == "uplink") _relay_start(relay_index + 1);
  // Rescue has its own check because lost survivors never become DONE: left can stay above zero
  // when there is nobody more to save.
  if (mission_type == "rescue") {
    _rescue_check();
  } else if (left <= 0 && !extracting) {
    _start_extract();
  }
}

void World::_rescue_check() {
  const int all = static_cast<int>(tasks.size());
  const int safe = tasks_done();
  // Holds the verdict until each survivor is safe or lost. With 5 tasks, 3 safe and 1 lost make 4,
  // so the mission waits for the fifth even if 3 were enough.
  if (safe + lost_count < all || extracting) return;
  if (safe >= rescue_need()) {
    _start_extract();
  } else {
    // Heavy losses already fail in _on_survivor_lost. This branch covers a need larger than the
    // number of tasks, where even saving everyone falls short.
    say("Not enough of them made it. Mission failed.");
    end_mission(false);
  }
}

void World::_on_survivor_lost(MissionTask&) {
  if (finished) return;
  ++lost_count;
  // Fails as soon as the need is out of reach. With 5 tasks and a need of 3, the second loss
  // leaves 3 and play goes on; the third leaves 2 and ends it.
  if (static_cast<int>(tasks.size()) - lost_count < rescue_need()) {
    say("Too many lost. We can't finish this one.");
    end_mission(false);
    return;
  }
  // This loss may have settled the last open survivor, in which case extraction has to start from
  // here.
  _rescue_check();
}

void World::on_boss_killed(Enemy&) {
  if (finished) return;
  stats.add("objectives");
  stats.set("relays", stats.get_int("objectives"));
  play("objective");
  // The flag test keeps a kill made during extraction from starting it a second time.
  if (!extracting) _start_extract();
}

void World::_start_extract() {
  // From here current_task() returns null, which turns objective_point and objective_status
  // towards the shuttle. The task handlers test the same flag, so they do not start extraction
  // again.
  extracting = true;
  relay_index = static_cast<int>(relays.size());
  if (evac) {
    evac->drop_zone = false;
    evac->open = true;
  }
  if (Director* d = get_director()) d->start_extract();
  _announce("EXTRACT", "Get to the shuttle");
  say("That's the job. Shuttle is down. Run, Captain.");
}

// Sends the ship but does not win the mission: that waits for the flight's finished signal, while
// aborted hands control back to _on_ship_aborted.
void World::call_dropship() {
  if (finished) return;
  // Without an evac object, the map's 'E' cell stands in for the zone.
  const Vec2 zone = evac ? evac->position : _find_char('E');
  Pilot* anchor = nearest_living_pilot(zone);
  if (!anchor) {
    // Nobody is left standing to lift out: that is a loss, never a win.
    end_mission(false);
    return;
  }
  auto flight = std::make_unique<Dropship>();
  // The layer takes ownership and flight is empty after the move, so the wiring below has to use
  // the pointer that add_child returns.
  Dropship* raw = fx_layer ? fx_layer->add_child(std::move(flight)) : add_child(std::move(flight));
  raw->setup(*this, *anchor);
  raw->finished.connect(this, [this] { end_mission(true); });
  raw->aborted.connect(this, [this] { _on_ship_aborted(); });
  ship = raw;
  // Only the host sends the event out to the other players.
  if (net_mode == NET_HOST && event_out) event_out("dropship", Json::array(), 0);
  _announce("EXTRACT", "Hold on. The ship is coming");
}

// The flight lost its anchor before lifting off: let everyone go and hold the zone again, so
// the mission can still end (a new ship, or the loss when nobody is left).
void World::_on_ship_aborted() {
  ship = nullptr;
  // Pilots are released before the finished check, so none stays rooted, immune, shrunk or faded
  // even if the mission has ended meanwhile.
  for (Pilot* p : pilots()) {
    p->rooted = false;
    p->immune = false;
    p->scale = {1.0f, 1.0f};
    p->modulate.a = 1.0f;
  }
  if (evac) evac->rearm();
  if (finished) return;
  bool standing = false;
  for (Pilot* p : pilots()) standing = standing || !p->dead;
  if (!standing) return;  // the downed-pilot rules end it
  _announce("EXTRACT", "Get to the shuttle");
}

// Picks the task that the HUD and the pointer follow. Null means there is none to follow:
// extraction is running, this is a client, the mission is a hunt, or no task is open.
MissionTask* World::current_task() const {
  if (extracting || net_mode == NET_CLIENT) return nullptr;
  if (mission_type == "uplink") {
    if (relay_index < 0 || relay_index >= static_cast<int>(relays.size())) return nullptr;
    return relays[static_cast<std::size_t>(relay_index)].get();
  }
  if (mission_type == "hunt") return nullptr;
  std::vector<Pilot*> list = pilots();
  Pilot* first = list.empty() ? nullptr : list.front();
  // A task in the first pilot's hands wins over nearer ones; other carried tasks are skipped in
  // the loop below.
  if (first && first->carrying)
    if (auto* t = dynamic_cast<MissionTask*>(first->carrying.get())) return t;
  MissionTask* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (const Handle<MissionTask>& h : tasks) {
    MissionTask* t = h.get();
    if (!t || t->state == MissionTask::DONE || t->state == MissionTask::LOST || t->state == MissionTask::CARRIED)
      continue;
    // With no pilot to measure from, the first open task will do.
    if (!first) return t;
    // Squared distances give the same order as real ones and save the square root.
    const float d = first->position.distance_squared_to(t->position);
    if (d < best_d) {
      best_d = d;
      best = t;
    }
  }
  return best;
}

// True while work on the current task is under way. For a sweep that means the charge is armed,
// not that a pilot stands near; the other types go by pilot_near().
bool World::objective_busy() const {
  if (net_mode == NET_CLIENT || mission_type == "hunt" || map_id == "training") return false;
  MissionTask* t = current_task();
  if (!t) return false;
  if (mission_type == "sweep")
    if (auto* n = dynamic_cast<Nest*>(t)) return n->armed;
  return t->pilot_near();
}

Vec2 World::objective_point() const {
  if (net_mode == NET_CLIENT) {
    // A client has no task logic of its own and reads the host's point; until one arrives it gets
    // (0, 0).
    auto pt = sync ? sync->status().field("pt").get_vector(1.0e6f) : std::nullopt;
    return pt.value_or(Vec2{});
  }
  const Vec2 zone = evac ? evac->position : _find_char('E');
  if (tutorial && !extracting) return tutorial->target;
  if (mission_type == "hunt" && !extracting) {
    if (boss && !boss->dead) return boss->position;
    // With the boss dead or gone, the pointer falls back to the zone.
    return zone;
  }
  MissionTask* t = current_task();
  if (!t) return zone;
  // A carried cell moves with its pilot, so the useful target is where it must be delivered.
  if (mission_type == "salvage" && t->state == MissionTask::CARRIED) return zone;
  return t->position;
}

// The order of the branches matters: client, tutorial, rescue escort and live boss are settled
// first, because a null current_task() further down is read as extraction.
Json World::objective_status() const {
  if (net_mode == NET_CLIENT) {
    // The host's record, each field already checked on arrival; a waiting one until it comes.
    const NetSync* ns = sync.get();
    if (!ns || !ns->status().field("obj").get_record())
      return status("CO-OP", "Joining...", 0.0, "WAITING FOR THE HOST", Palette::CYAN);
    const NetValue& o = ns->status().field("obj");
    return status(std::string(o.field("title").get_text(256).value_or("")),
                  std::string(o.field("detail").get_text(256).value_or("")), o.field("progress").get_real(0, 1).value_or(0),
                  std::string(o.field("line").get_text(256).value_or("")), o.field("color").get_color().value_or(Palette::AMBER));
  }
  const MissionWords w = words();
  if (tutorial && !extracting) {
    const int n = static_cast<int>(Tutorial::STEPS.size());
    // A negative step counts as the first, so the bar starts at 0 and the line at STEP 1.
    const int at = std::max(0, tutorial->step);
    std::string title(tutorial->current().title);
    // Lowers every letter that does not follow a space: "MOVE AND AIM" becomes "Move And Aim".
    for (std::size_t i = 1; i < title.size(); ++i)
      if (title[i - 1] != ' ') title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return status("TRAINING", title, static_cast<double>(at) / n, format("STEP %d OF %d", at + 1, n), Palette::AMBER);
  }
  // No open task is left, but some survivors still have to be walked in. The max below keeps an
  // empty task list from dividing by zero.
  if (mission_type == "rescue" && !extracting && !current_task()) {
    const int all = std::max(1, static_cast<int>(tasks.size()));
    return status("RESCUE", "Walk them to the safe zone", static_cast<double>(tasks_done()) / all,
                  format("%d SAFE · %d WITH YOU · NEED %d", tasks_done(), survivors_following(), rescue_need()),
                  Palette::AMBER);
  }
  if (mission_type == "hunt" && !extracting && boss && !boss->dead) {
    const std::string name = boss->boss_name();
    const std::size_t space = name.find(' ');
    // Drops the first word to keep the line short; a one-word name is used whole.
    const std::string second = upper(space == std::string::npos ? name : name.substr(space + 1));
    const double share = boss->max_hp > 0.0f ? std::clamp(static_cast<double>(boss->hp) / boss->max_hp, 0.0, 1.0) : 0.0;
    // The small nudge guards against rounding: 0.29 * 100 comes out just under 29 and would floor
    // to 28.
    const int pct = static_cast<int>(std::floor(share * 100.0 + 1e-9));
    // The bar shows damage dealt, so it fills as the boss loses health.
    return status("HUNT", "Kill the " + name, 1.0 - share,
                  format("%s %d%% · %s", second.c_str(), pct,
                         boss->kind == "boss" ? "HIT THE RED STRIPE" : "HIT IT FROM BEHIND"),
                  Palette::RED);
  }
  MissionTask* t = current_task();
  if (!t) {
    if (evac && evac->ship_called)
      return status("EXTRACT", "Hold on. The ship is coming", 1.0, "DROPSHIP INBOUND · IKO KEEPS FIRING",
                    Palette::GREEN);
    return status("EXTRACT", "Get to the shuttle", evac ? evac->hold / Evac::HOLD : 0.0, "STAND IN THE SHUTTLE ZONE",
                  Palette::GREEN);
  }
  const int count = static_cast<int>(tasks.size());
  const int done = tasks_done();
  const std::string one(w.one);
  // The task in hand is the one after those done: with 1 of 3 done it reads "2 of 3".
  const std::string detail = format("%.*s %s %d of %d", static_cast<int>(w.verb.size()), w.verb.data(), one.c_str(),
                                    done + 1, count);
  double progress = t->progress;
  std::string line = format("%s %d OF %d", upper(one).c_str(), done + 1, count);
  // Work has begun but nobody is close enough to go on with it.
  const bool idle = t->progress > 0.0f && !t->pilot_near();
  if (mission_type == "uplink") {
    if (idle) line += " · PAUSED";
  } else if (mission_type == "sweep") {
    auto* n = dynamic_cast<Nest*>(t);
    if (n && n->armed) {
      line = "CHARGE SET · GET CLEAR";
      // Once armed, the bar follows the fuse instead of the planting.
      progress = n->fuse / Nest::FUSE;
    } else if (idle) {
      line += " · STAND CLOSE TO PLANT";
    }
  } else if (mission_type == "rescue") {
    line = idle ? std::string("STAND CLOSE TO CUT THE POD")
                : format("%d SAFE · %d WITH YOU · NEED %d", done, survivors_following(), rescue_need());
  } else if (mission_type == "salvage") {
    auto* c = dynamic_cast<Cell*>(t);
    if (t->state == MissionTask::CARRIED) {
      // While a cell is carried, the bar shows the share already delivered, since the cutting is
      // over.
      progress = static_cast<double>(done) / std::max(1, count);
      line = "CARRYING · TO THE DROP ZONE";
    } else if (c && c->cut_free) {
      progress = 1.0;
      line = "CUT FREE · PICK IT UP";
    } else {
      line = idle ? std::string("STAND CLOSE TO CUT IT FREE") : format("%d OF %d DELIVERED", done, count);
    }
  }
  return status(std::string(w.title), detail, progress, line, Palette::AMBER);
}

std::optional<Vec2> World::evac_point() const {
  if (!evac) return std::nullopt;
  return evac->position;
}

std::vector<EnemyTarget*> World::following_survivors() const {
  std::vector<EnemyTarget*> out;
  for (const Handle<MissionTask>& h : tasks)
    if (auto* s = dynamic_cast<Survivor*>(h.get()); s && s->state == MissionTask::CARRIED && !s->dead)
      out.push_back(s);
  return out;
}

void World::draw_team_boost(Canvas& canvas, Vec2 at, float radius, float y) {
  const int n = crew_near(at, radius);
  if (n < 2 || !game || !game->font_display) return;
  // TEAM_WORK is indexed by the number of pilots, and a crew larger than the table uses its last
  // entry.
  const double k = TEAM_WORK[std::min(static_cast<std::size_t>(n), TEAM_WORK.size() - 1)];
  const std::string text = format("%d PILOTS · %.1fx FASTER", n, k);
  auto& f = *game->font_display;
  const Vec2 m = f.measure(text, 21);
  // Centres the text in a box 260 wide around the origin: a text 200 wide starts at -100.
  const float x = -130.0f + (260.0f - m.x) * 0.5f;
  canvas.draw_string(f, {x + 1.0f, y + 2.0f}, text, 21, Color{0, 0, 0, 0.75f});
  canvas.draw_string(f, {x, y}, text, 21, Palette::GREEN);
}

}  // namespace zorvat
