#pragma once
// How closely the friends' puppets follow the host's actors in a co-op run across processes.
// The host notes, at each snapshot tick, every replicated actor's id and place; each friend
// notes, every frame, each puppet's id, its glided place and the host tick it glides toward.
// Both stamp their lines with the machine's monotonic clock, which all processes share, so the
// host can set each puppet beside its actor at the same instant once the mission is over.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/enemies/Enemy.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/render/CanvasItem.hpp"
#include "world/World.hpp"
#include "world/net/NetSync.hpp"

namespace zorvat {

class SyncLog {
 public:
  // The in-process co-op test's bounds, by loss: a puppet trails by about one snapshot's walk,
  // more when snapshots are lost; departed actors vanish within a second and a little.
  struct Bounds {
    float median_px, p95_px;
  };
  static constexpr double VANISH_MAX_S = 1.05;
  // A friend is judged from a second after it settles: after its last start-up jump, when the
  // mission was loading there and the host's ticks went by unheard.
  static constexpr std::int64_t SETTLE_TICKS = 20;
  static constexpr std::int64_t JUMP_TICKS = 20;          // a gap this long in a friend's ticks
  static constexpr std::int64_t START_UP_TICKS = 600;     // counts as start-up in its first 30 s
  static constexpr double BRACKET_MAX_MS = 250.0;  // host notes further apart say nothing between
  static constexpr std::size_t SAMPLES_MIN = 200;
  static Bounds bounds_for(int loss_percent) {
    if (loss_percent <= 0) return {20.0f, 45.0f};
    if (loss_percent <= 10) return {20.0f, 50.0f};
    return {25.0f, 70.0f};
  }

  struct Result {
    std::size_t samples = 0;
    float median = 0.0f, p95 = 0.0f;
    double worst_vanish = 0.0;       // in the host's game time: its ticks between the leaving and the vanishing
    double worst_vanish_wall = 0.0;  // the same on the machine's clock
    int checked_gone = 0;
    int flicker = 0;
  };

  // Host: notes this tick's actors when the replicator built a new snapshot since the last call.
  void host_frame(World& w, std::int64_t now_ms) {
    NetSync* sync = w.sync.get();
    if (!sync || sync->tick() == _last_tick) return;
    _last_tick = sync->tick();
    _text += "T " + std::to_string(_last_tick) + " " + std::to_string(now_ms) + "\n";
    for (const auto& c : w.actor_layer().children()) {
      const int id = sync->id_of(c.get());
      auto* item = dynamic_cast<CanvasItem*>(c.get());
      if (id <= 0 || id >= NetSync::PILOT_ID_BASE || !item || c->is_queued_for_deletion()) continue;
      // Only the living, alerted enemies move; the rest count for vanishing alone.
      auto* e = dynamic_cast<Enemy*>(c.get());
      const bool moving = e && !e->dead && e->alerted;
      _line(id, item->position, moving);
    }
  }

  // A friend: notes every puppet as it stands this frame.
  void client_frame(World& w, std::int64_t now_ms) {
    NetSync* sync = w.sync.get();
    if (!sync) return;
    _text += "F " + std::to_string(sync->tick()) + " " + std::to_string(now_ms) + "\n";
    for (const auto& c : w.actor_layer().children()) {
      const int id = sync->id_of(c.get());
      auto* item = dynamic_cast<CanvasItem*>(c.get());
      if (id <= 0 || id >= NetSync::PILOT_ID_BASE || !item || c->is_queued_for_deletion()) continue;
      _line(id, item->position, false);
    }
  }

  bool write(const std::string& path) const { return FileSystem::write_atomic(path, _text); }

  // Sets each friend's log beside the host's. nullopt when a log cannot be read.
  static std::optional<Result> compare(const std::string& host_text, const std::vector<std::string>& friend_texts) {
    std::vector<Frame> host = parse(host_text, 'T');
    if (host.empty()) return std::nullopt;
    // Each actor's track on the host, and when it left (the first tick without it).
    std::map<int, std::vector<std::pair<std::int64_t, Spot>>> track;
    struct Left {
      std::int64_t tick, ms;
    };
    std::map<int, Left> gone_at;
    std::set<int> was;
    for (const Frame& f : host) {
      std::set<int> now;
      for (const auto& [id, s] : f.spots) {
        track[id].push_back({f.ms, s});
        now.insert(id);
      }
      for (int id : was)
        if (!now.count(id)) gone_at.emplace(id, Left{f.tick, f.ms});
      was = std::move(now);
    }
    Result r;
    std::set<int> judged_gone;
    std::vector<float> errors;
    for (const std::string& text : friend_texts) {
      std::vector<Frame> frames = parse(text, 'F');
      if (frames.empty()) return std::nullopt;
      const std::int64_t settled = settled_tick(frames);
      std::int64_t settled_ms = frames.back().ms;
      for (const Frame& f : frames)
        if (f.tick >= settled) {
          settled_ms = f.ms;
          break;
        }
      std::map<int, std::size_t> last_frame;  // id to the index of the last frame it stood in
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        for (const auto& [id, s] : f.spots) {
          auto lf = last_frame.find(id);
          if (lf != last_frame.end() && lf->second + 1 < i) {
            // Back after frames without it: a flicker, unless the host's actor had left by then.
            const std::int64_t missed = frames[lf->second + 1].ms;
            auto g = gone_at.find(id);
            if (g == gone_at.end() || g->second.ms > missed) ++r.flicker;
          }
          last_frame[id] = i;
          if (f.tick < settled) continue;
          if (auto at = host_at(track, id, f.ms)) errors.push_back(at->distance_to(s.at));
        }
      }
      for (const auto& [id, left] : gone_at) {
        if (left.tick < settled || left.ms < settled_ms) continue;
        judged_gone.insert(id);
        auto lf = last_frame.find(id);
        if (lf == last_frame.end()) continue;
        const Frame& last = frames[lf->second];
        if (last.ms <= left.ms) continue;
        // Gone in the first frame after its last one; a friend that ended still showing it
        // counts up to its last frame.
        const Frame& after = lf->second + 1 < frames.size() ? frames[lf->second + 1] : last;
        const auto ticks = static_cast<double>(std::max<std::int64_t>(0, after.tick - left.tick));
        r.worst_vanish = std::max(r.worst_vanish, ticks * NetSync::SNAP_EVERY);
        r.worst_vanish_wall = std::max(r.worst_vanish_wall, static_cast<double>(after.ms - left.ms) / 1000.0);
      }
    }
    r.checked_gone = static_cast<int>(judged_gone.size());
    r.samples = errors.size();
    r.median = percentile(errors, 0.5);
    r.p95 = percentile(errors, 0.95);
    return r;
  }

  static float percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
  }

 private:
  struct Spot {
    Vec2 at;
    bool moving = false;
  };
  struct Frame {
    std::int64_t tick = 0, ms = 0;
    std::map<int, Spot> spots;
  };

  void _line(int id, Vec2 at, bool moving) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %.1f %.1f %d\n", id, static_cast<double>(at.x), static_cast<double>(at.y),
                  moving ? 1 : 0);
    _text += buf;
  }

  // The frames of a log whose frame lines begin with `head`; empty when it holds none or a line
  // does not parse.
  static std::vector<Frame> parse(const std::string& text, char head) {
    std::vector<Frame> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line[0] == head) {
        Frame f;
        if (std::sscanf(line.c_str() + 1, " %" SCNd64 " %" SCNd64, &f.tick, &f.ms) != 2) return {};
        out.push_back(std::move(f));
        continue;
      }
      int id = 0, moving = 0;
      float x = 0.0f, y = 0.0f;
      if (out.empty() || std::sscanf(line.c_str(), "%d %f %f %d", &id, &x, &y, &moving) != 4) return {};
      out.back().spots[id] = Spot{Vec2(x, y), moving != 0};
    }
    return out;
  }

  // The host's tick from which a friend's frames are judged.
  static std::int64_t settled_tick(const std::vector<Frame>& frames) {
    std::int64_t from = frames.front().tick;
    for (std::size_t i = 1; i < frames.size() && frames[i].tick < frames.front().tick + START_UP_TICKS; ++i)
      if (frames[i].tick - frames[i - 1].tick >= JUMP_TICKS) from = frames[i].tick;
    return from + SETTLE_TICKS;
  }

  // Where the host's actor stood at `ms`, between the two ticks around it, when it moved in both.
  static std::optional<Vec2> host_at(const std::map<int, std::vector<std::pair<std::int64_t, Spot>>>& track, int id,
                                     std::int64_t ms) {
    auto t = track.find(id);
    if (t == track.end()) return std::nullopt;
    const auto& v = t->second;
    auto after = std::lower_bound(v.begin(), v.end(), ms, [](const auto& e, std::int64_t m) { return e.first < m; });
    if (after == v.end()) return std::nullopt;
    if (after->first == ms) {
      if (!after->second.moving) return std::nullopt;
      return after->second.at;
    }
    if (after == v.begin()) return std::nullopt;
    auto before = std::prev(after);
    if (!before->second.moving || !after->second.moving) return std::nullopt;
    const double span = static_cast<double>(after->first - before->first);
    if (span <= 0.0 || span > BRACKET_MAX_MS) return std::nullopt;
    const float k = static_cast<float>(static_cast<double>(ms - before->first) / span);
    return before->second.at + (after->second.at - before->second.at) * k;
  }

  std::string _text;
  std::int64_t _last_tick = -1;
};

}  // namespace zorvat
