/*
 * Tests a character grid by collecting messages instead of stopping at the first problem. A map's
 * id selects its rules, Grid wraps the rows with bounds-checked reads, and the main check runs
 * from size and characters through counts and fixed cells to reachability and placement.
 * Reachability is a flood from the first 'P', so a grid without one ends the check early. The
 * search for side spots uses the same flood and is also run by the check itself, once for the
 * second objective and then once per spot found for the secret.
 */
#include "data/maps/MapValidator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "data/maps/Maps.hpp"

namespace zorvat {

namespace {

using Cell = MapRules::Cell;

// Out-of-range reads give a wall, as in the mission grid; rows of unequal length stay safe.
class Grid {
 public:
  // The widest row sets the width, so the missing tail of a shorter row reads as wall. Only the
  // view is stored: the rows must outlive the Grid.
  explicit Grid(std::span<const std::string_view> rows) : _rows(rows) {
    for (auto r : rows) _cols = std::max(_cols, static_cast<int>(r.size()));
  }
  int cols() const { return _cols; }
  int lines() const { return static_cast<int>(_rows.size()); }
  char at(int x, int y) const {
    if (y < 0 || y >= lines() || x < 0) return '#';
    auto row = _rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '#';
  }
  bool open(int x, int y) const { return at(x, y) != '#'; }
  // Results are in row-major order, so front() is the topmost match, and the leftmost within its
  // row.
  std::vector<Cell> find_all(char ch) const {
    std::vector<Cell> out;
    for (int y = 0; y < lines(); ++y)
      for (int x = 0; x < static_cast<int>(_rows[static_cast<std::size_t>(y)].size()); ++x)
        if (at(x, y) == ch) out.push_back({x, y});
    return out;
  }
  // Cells reached from a start with 8-neighbour steps and no corner cutting (which reaches
  // exactly the cells that side steps reach).
  std::vector<char> reach(Cell from) const {
    // One flag per cell at y * cols + x. Callers index the result with the same formula, so both
    // sides must change together.
    std::vector<char> seen(static_cast<std::size_t>(_cols * lines()), 0);
    auto idx = [&](int x, int y) { return static_cast<std::size_t>(y * _cols + x); };
    // A start inside a wall or off the grid reaches nothing, and all flags stay 0.
    if (!open(from.x, from.y)) return seen;
    std::deque<Cell> todo{from};
    seen[idx(from.x, from.y)] = 1;
    while (!todo.empty()) {
      Cell c = todo.front();
      todo.pop_front();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dy) continue;
          int nx = c.x + dx, ny = c.y + dy;
          if (nx < 0 || ny < 0 || nx >= _cols || ny >= lines() || !open(nx, ny)) continue;
          // A step from (4, 4) to (5, 5) needs both (5, 4) and (4, 5) open.
          if (dx && dy && (!open(c.x + dx, c.y) || !open(c.x, c.y + dy))) continue;
          if (seen[idx(nx, ny)]) continue;
          // Marking a cell when it is queued, not when it is taken out, keeps it from entering the
          // queue twice.
          seen[idx(nx, ny)] = 1;
          todo.push_back({nx, ny});
        }
    }
    return seen;
  }

 private:
  std::span<const std::string_view> _rows;
  int _cols = 0;
};

// The middle of a cell in pixels: with 80 px cells, (2, 3) gives (200, 280).
Vec2 centre(Cell c) {
  return {(static_cast<float>(c.x) + 0.5f) * Maps::CELL, (static_cast<float>(c.y) + 0.5f) * Maps::CELL};
}

// The format may use up to four %d and nothing else; arguments it does not use are ignored. Text
// beyond 199 characters is cut.
std::string say(const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

// The character is passed first, so %c must be the first conversion in the format.
std::string with_char(const char* fmt, char ch, int a = 0, int b = 0, int c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, ch, a, b, c);
  return buf;
}

struct ShippedRules {
  std::string_view id;
  std::string_view counts;  // pairs of a character and its one-digit count, e.g. "P1E1C4"
  std::vector<std::pair<char, Cell>> fixed;
  int evac_within;
};

// Each map's object counts and fixed cells, as designed.
const std::vector<ShippedRules>& shipped() {
  // Built on the first call and kept, so the reference returned stays valid. Cells are zero-based
  // column and row. A character in `fixed` needs a matching entry in `counts`, or the two rules
  // contradict each other.
  static const std::vector<ShippedRules> rules = {
      {"training", "P1E1", {{'P', {2, 2}}, {'E', {27, 4}}}, -1},
      {"earth_01",
       "P1E1112131C4D4S3W4k7p3B3",
       {{'P', {31, 18}},
        {'E', {3, 33}},
        {'1', {17, 12}},
        {'2', {44, 29}},
        {'3', {54, 8}},
        {'p', {26, 13}},
        {'p', {51, 15}},
        {'p', {17, 23}},
        {'B', {24, 21}},
        {'B', {20, 29}},
        {'B', {52, 32}}},
       -1},
      {"earth_02",
       "P1E1N4C4D4S2W4k7p3B3",
       {{'P', {29, 15}},
        {'E', {14, 35}},
        {'N', {2, 2}},
        {'N', {56, 2}},
        {'N', {2, 35}},
        {'N', {55, 35}},
        {'p', {54, 11}},
        {'p', {37, 20}},
        {'p', {8, 24}},
        {'B', {41, 14}},
        {'B', {25, 18}},
        {'B', {42, 33}}},
       -1},
      {"earth_03",
       "P1E1c4C4D4S2W4k7p5B1",
       {{'P', {30, 18}},
        {'E', {31, 15}},
        {'c', {4, 2}},
        {'c', {56, 3}},
        {'c', {3, 35}},
        {'c', {58, 35}},
        {'p', {6, 8}},
        {'p', {50, 12}},
        {'p', {19, 22}},
        {'p', {57, 23}},
        {'p', {12, 33}},
        {'B', {41, 26}}},
       3},
      {"earth_04",
       "P1E1V3C4D4S2W4k7p5B1",
       {{'P', {32, 17}},
        {'E', {31, 17}},
        {'V', {2, 2}},
        {'V', {56, 2}},
        {'V', {27, 32}},
        {'p', {52, 5}},
        {'p', {23, 13}},
        {'p', {40, 14}},
        {'p', {10, 21}},
        {'p', {34, 35}},
        {'B', {38, 26}}},
       3},
      {"earth_05",
       "P1E1T1C4D3S2W3k6p3",
       {{'P', {35, 24}}, {'E', {29, 27}}, {'T', {30, 14}}, {'p', {24, 32}}, {'p', {42, 32}}, {'p', {57, 34}}},
       -1},
      {"earth_06",
       "P1E1X1C4D3S2W3k7p3",
       {{'P', {31, 33}}, {'E', {30, 30}}, {'X', {30, 6}}, {'p', {34, 18}}, {'p', {11, 32}}, {'p', {50, 32}}},
       -1},
  };
  return rules;
}

// "P1E1112131" reads as P 1, E 1, then relays '1', '2' and '3' once each. A count above 9 cannot
// be written in this form, and an odd last character is ignored.
std::vector<std::pair<char, int>> parse_counts(std::string_view text) {
  std::vector<std::pair<char, int>> out;
  // Relay digits are characters too, so each count is exactly one digit after its character.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.emplace_back(text[i], text[i + 1] - '0');
  return out;
}

}  // namespace

// Starts from the basic rules for the given size and overwrites them when the id is a shipped one.
MapRules MapValidator::rules_for(std::string_view map_id, int cols, int lines) {
  MapRules r;
  r.cols = cols;
  r.lines = lines;
  r.counts = {{'P', 1}, {'E', 1}};
  for (const auto& s : shipped()) {
    if (s.id != map_id) continue;
    r.counts = parse_counts(s.counts);
    r.fixed = s.fixed;
    r.evac_within = s.evac_within;
    if (map_id == "training") {
      // The designed size replaces the caller's, otherwise a shipped map with a lost row would be
      // measured against itself and pass.
      r.cols = 32;
      r.lines = 14;
      r.road_rows = {6, 7};
      // Lesson cells: move marker, takedown robot, grenade group, brute, armoured robot, swarm.
      r.ground = {{9, 3}, {15, 3}, {10, 11}, {20, 11}, {24, 11}, {27, 11}};
      // The grenade group and the swarm spread up to about 50 px either side of their cell.
      r.open = {{9, 11}, {11, 11}, {26, 11}, {28, 11}};
    } else {
      r.cols = 60;
      r.lines = 38;
      r.side_spots = true;
    }
  }
  return r;
}

// The width passed on is that of the first row, so for an unknown id the other rows are compared
// with that one.
std::vector<std::string> MapValidator::check(const MapDef& map) {
  return check(map.rows, rules_for(map.id, map.cols(), map.lines()));
}

// Applies the cheap tests on each cell first and the distance tests after them. Without a drop
// point there is nothing to measure from, and the result is empty.
std::vector<Vec2> MapValidator::side_spots(std::span<const std::string_view> rows, float drop_px, float gap_px,
                                           std::span<const Vec2> avoid, bool room) {
  Grid g(rows);
  std::vector<Vec2> out;
  auto drops = g.find_all('P');
  if (drops.empty()) return out;
  Vec2 drop = centre(drops.front());
  // The caller's extra points and the listed map objects go into one list, as the same gap applies
  // to both.
  std::vector<Vec2> keep_away(avoid.begin(), avoid.end());
  for (char ch : std::string_view("Nc V123CE")) {
    if (ch == ' ') continue;
    for (Cell c : g.find_all(ch)) keep_away.push_back(centre(c));
  }
  auto seen = g.reach(drops.front());
  // Leaves a margin of two cells on each side: a 60 by 38 grid is searched over x 2..57 and y
  // 2..35. A grid under five cells in either direction yields nothing.
  for (int y = 2; y <= g.lines() - 3; ++y)
    for (int x = 2; x <= g.cols() - 3; ++x) {
      char ch = g.at(x, y);
      if (ch != '.' && ch != ',') continue;
      if (room && !(g.open(x - 1, y) && g.open(x + 1, y) && g.open(x, y - 1) && g.open(x, y + 1))) continue;
      Vec2 p = centre({x, y});
      // A distance equal to the limit is accepted. For 950 px, 11 cells in a straight line (880
      // px) are too near and 12 (960 px) are enough.
      if (p.distance_to(drop) < drop_px) continue;
      bool clear = std::all_of(keep_away.begin(), keep_away.end(),
                               [&](Vec2 a) { return p.distance_to(a) >= gap_px; });
      if (!clear || !seen[static_cast<std::size_t>(y * g.cols() + x)]) continue;
      out.push_back(p);
    }
  return out;
}

// The order of the tests is the order of the messages. An empty result means that no test failed.
std::vector<std::string> MapValidator::check(std::span<const std::string_view> rows, const MapRules& rules) {
  std::vector<std::string> out;
  Grid g(rows);

  // Size: the declared one, and every row as long as the first.
  if (g.lines() != rules.lines) out.push_back(say("map has %d rows, expected %d", g.lines(), rules.lines));
  for (int y = 0; y < g.lines(); ++y) {
    int len = static_cast<int>(rows[static_cast<std::size_t>(y)].size());
    if (len != rules.cols) out.push_back(say("row %d is %d cells long, expected %d", y, len, rules.cols));
  }

  // Characters: terrain or a known object.
  for (int y = 0; y < g.lines(); ++y)
    for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
      char ch = g.at(x, y);
      if (TERRAIN.find(ch) == std::string_view::npos && OBJECTS.find(ch) == std::string_view::npos)
        out.push_back(with_char("unknown character '%c' at (%d, %d)", ch, x, y));
    }

  // Enclosure.
  int border_gaps = 0;
  for (int y = 0; y < g.lines(); ++y)
    for (int x = 0; x < g.cols(); ++x) {
      bool edge = x == 0 || y == 0 || x == g.cols() - 1 || y == g.lines() - 1;
      // The counter rises only for open edge cells and goes on past five, while messages stop
      // there. Eight gaps give five lines and then "3 more".
      if (edge && g.open(x, y) && ++border_gaps <= 5) out.push_back(say("border cell (%d, %d) is not a wall", x, y));
    }
  if (border_gaps > 5) out.push_back(say("%d more border cells are not walls", border_gaps - 5));

  // Object counts.
  for (char ch : OBJECTS) {
    auto it = std::find_if(rules.counts.begin(), rules.counts.end(), [&](const auto& c) { return c.first == ch; });
    // An object the rules do not list is expected zero times, so a stray one is reported.
    int want = it == rules.counts.end() ? 0 : it->second;
    int have = static_cast<int>(g.find_all(ch).size());
    if (have != want) out.push_back(with_char("'%c' appears %d times, expected %d", ch, have, want));
  }

  // Fixed cells.
  for (const auto& [ch, c] : rules.fixed)
    if (g.at(c.x, c.y) != ch) {
      // Formatted here because the characters come after the numbers, which neither helper allows.
      char buf[120];
      std::snprintf(buf, sizeof buf, "cell (%d, %d) should hold '%c' but holds '%c'", c.x, c.y, ch, g.at(c.x, c.y));
      out.push_back(buf);
    }
  // Stricter than the walkable test below: a road or an object on a `ground` cell fails, while an
  // `open` cell accepts anything but a wall.
  for (Cell c : rules.ground)
    if (g.at(c.x, c.y) != '.') out.push_back(say("cell (%d, %d) should be open ground", c.x, c.y));
  for (Cell c : rules.open)
    if (!g.open(c.x, c.y)) out.push_back(say("cell (%d, %d) should be walkable", c.x, c.y));

  // Roads.
  if (!rules.road_rows.empty()) {
    // Works both ways: no road outside the listed rows, and at least one road cell in each of
    // them.
    for (Cell c : g.find_all(',')) {
      if (std::find(rules.road_rows.begin(), rules.road_rows.end(), c.y) == rules.road_rows.end())
        out.push_back(say("road cell (%d, %d) lies outside the road rows", c.x, c.y));
    }
    for (int row : rules.road_rows) {
      bool any = false;
      for (int x = 0; x < g.cols(); ++x) any = any || g.at(x, row) == ',';
      if (!any) out.push_back(say("row %d holds no road", row));
    }
  }

  // Reachability from the drop point.
  auto drops = g.find_all('P');
  // Returning here also skips the evacuation and side spot tests, which depend on the drop point.
  if (drops.empty()) {
    out.push_back("no drop point 'P': reachability not checked");
    return out;
  }
  auto seen = g.reach(drops.front());
  // Every open cell must be reachable, not just those holding objects, so a sealed empty room is
  // reported too.
  int cut_off = 0;
  for (int y = 0; y < g.lines(); ++y)
    for (int x = 0; x < g.cols(); ++x)
      if (g.open(x, y) && !seen[static_cast<std::size_t>(y * g.cols() + x)] && ++cut_off <= 5)
        out.push_back(say("cell (%d, %d) cannot be reached from the drop point", x, y));
  if (cut_off > 5) out.push_back(say("%d more cells cannot be reached from the drop point", cut_off - 5));

  // The evacuation zone beside the drop point, where the cargo is brought.
  if (rules.evac_within >= 0) {
    for (Cell e : g.find_all('E')) {
      Cell p = drops.front();
      // The larger of the two axis distances counts. For earth_03, 'P' at (30, 18) and 'E' at (31,
      // 15) give max(1, 3) = 3, exactly the limit.
      int d = std::max(std::abs(e.x - p.x), std::abs(e.y - p.y));
      if (d > rules.evac_within)
        out.push_back(say("evacuation zone is %d cells from the drop point, at most %d allowed", d, rules.evac_within));
    }
  }

  // Room for the second objective and the secret.
  if (rules.side_spots) {
    // The mission may pick any of these spots, so each must still leave a place for the secret.
    auto spots = side_spots(rows, SIDE_DROP, SIDE_GAP, {}, true);
    if (spots.empty()) out.push_back("no spot for a stronghold or bounty");
    int without_secret = 0;
    for (Vec2 s : spots) {
      Vec2 avoid[1] = {s};
      // Repeats the whole search, flood included, for each spot, so the cost grows with the number
      // of spots. The secret needs no open side neighbours, hence the false.
      if (side_spots(rows, SECRET_DROP, SECRET_GAP, avoid, false).empty()) ++without_secret;
    }
    if (without_secret > 0) out.push_back(say("%d stronghold spots leave no hiding spot for the secret", without_secret));
  }
  return out;
}

}  // namespace zorvat
