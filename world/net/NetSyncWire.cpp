/*
 * Turns replication chunks into compact bytes and back. `plain` splits a chunk into a head,
 * encoded by ValueCodec, and its actor entries, each written value by value after the Shape of its
 * type; `pack` deflates the result against a preset dictionary and appends its length. `unpack`
 * runs the same steps backwards through a Reader whose fault flag sticks. `cut` sits on top and
 * packs slices of the entry list so that they fit a byte budget, head first. Both ends need the
 * same shapes and dictionary, as the bytes name neither. Nothing is kept between calls, so a chunk
 * unpacks without its neighbours.
 */
#include "world/net/NetSyncWire.hpp"

#include <algorithm>

#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/net/Deflate.hpp"
#include "engine/text/Utf8.hpp"

namespace zorvat {

// Applied to the head both when encoding and when decoding. The actor entries do not pass through
// ValueCodec and have their own bounds, such as MAX_ENTRIES and MAX_ITEMS.
ValueLimits NetSyncWire::limits() {
  ValueLimits l;
  l.max_depth = 8;
  l.max_count = 1024;
  l.max_text = 256;
  l.max_bytes = MAX_PLAIN;
  l.max_values = 16384;
  return l;
}

namespace {

// A negative value tells zlib to expect raw deflate, here with a 32 KB window: no header and no
// checksum. The length trailer and the exact-size test stand in for part of that.
constexpr int RAW_WINDOW_BITS = -15;
constexpr int LEVEL = 6;

// Exactly `size` bytes or nothing: the buffer has one byte more, so a longer stream shows.
std::optional<std::vector<std::uint8_t>> inflate_exactly(std::span<const std::uint8_t> bytes, std::size_t size,
                                                         NetSyncWire::Dictionary dict) {
  if (bytes.size() > UINT_MAX / 2) return std::nullopt;
  z_stream z{};
  if (inflateInit2(&z, RAW_WINDOW_BITS) != Z_OK) return std::nullopt;
  // With raw deflate the dictionary is set right after init, before any input; zlib asks for one
  // by itself only when the stream has a zlib header.
  if (!dict.empty() && inflateSetDictionary(&z, dict.data(), static_cast<uInt>(dict.size())) != Z_OK) {
    inflateEnd(&z);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size + 1);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = ::inflate(&z, Z_FINISH);
  // All three must hold: the stream ended, no input is left over and the size is the promised one.
  // If 100 bytes were promised and 101 come out, they fit the buffer but total_out gives them
  // away; a still longer stream does not reach its end.
  const bool ok = rc == Z_STREAM_END && z.avail_in == 0 && z.total_out == size;
  inflateEnd(&z);
  if (!ok) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace

namespace {

using Bytes = std::vector<std::uint8_t>;
using Wire = NetSyncWire::Wire;

constexpr double REAL_GRID = 256.0;
constexpr double POINT_GRID = 2.0;
constexpr double DIR_GRID = 32.0;
// Past this a value times its grid no longer fits a whole number exactly.
constexpr double GRID_MAX = 9.0e15;

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 goes as 0xAC
// 0x02.
void put_varint(Bytes& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. Cast directly, -1
// would fill ten bytes.
void put_signed(Bytes& out, std::int64_t v) {
  put_varint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// The value goes as a count of grid steps, so 10.5 on a grid of 2 is 21. On failure `out` may
// already hold an earlier component, so the caller must discard the whole buffer, as write_entry
// does.
bool put_grid(Bytes& out, double v, double grid) {
  const double q = std::round(v * grid);
  if (!std::isfinite(q) || std::fabs(q) > GRID_MAX) return false;
  put_signed(out, static_cast<std::int64_t>(q));
  return true;
}

void put_text(Bytes& out, std::string_view t) {
  put_varint(out, t.size());
  out.insert(out.end(), t.begin(), t.end());
}

bool put_float(Bytes& out, float f) {
  if (!std::isfinite(f)) return false;
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  return true;
}

// A channel as a byte, or -1 when the byte would not give the same float back.
int channel_byte(float c) {
  if (!(c >= 0.0f && c <= 1.0f)) return -1;
  // 0.2 gives 51, and 51/255 is the same float again, so a byte is enough. 0.5 gives 128, which
  // reads back as about 0.502, so it is reported as -1.
  const int k = static_cast<int>(std::lround(c * 255.0f));
  return static_cast<float>(k) / 255.0f == c ? k : -1;
}

// A direction in one byte: 0 for none, 1 + one of DIR_STEPS angles for a unit vector, DIR_FREE
// and the vector on its grid for anything else.
constexpr int DIR_STEPS = 240;
constexpr int DIR_FREE = 255;
constexpr double TAU = 6.283185307179586;
constexpr float DIR_SNAP = 4096.0f;

int dir_code(Vec2 v) {
  // Both components lie under 1/64 here, so the vector would vanish on the grid anyway and has no
  // useful angle.
  if (std::round(v.x * DIR_GRID) == 0.0 && std::round(v.y * DIR_GRID) == 0.0) return 0;
  const double len = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
  if (std::fabs(len - 1.0) > 0.01) return DIR_FREE;
  const double a = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x));
  // One step is 1.5 degrees. Up, (0, -1), has the angle -90 degrees and gives -60; the double
  // modulo in the return brings that to 180, so the code is 181. The axis (0, 1) gives 61.
  const long k = std::lround(a / TAU * DIR_STEPS);
  return 1 + static_cast<int>(((k % DIR_STEPS) + DIR_STEPS) % DIR_STEPS);
}

// Snapped, so the axes come out exact.
Vec2 dir_of(int code) {
  if (code <= 0 || code > DIR_STEPS) return Vec2{};
  const double a = static_cast<double>(code - 1) * TAU / DIR_STEPS;
  return Vec2{std::round(static_cast<float>(std::cos(a)) * DIR_SNAP) / DIR_SNAP,
              std::round(static_cast<float>(std::sin(a)) * DIR_SNAP) / DIR_SNAP};
}

// Reads every byte at most once and never past the end; any fault sticks.
struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  bool bad = false;

  bool done() const { return !bad && at == in.size(); }
  std::uint8_t byte() {
    // After a fault each read yields 0 without moving on, so callers may read several values and
    // test `bad` once.
    if (bad || at >= in.size()) {
      bad = true;
      return 0;
    }
    return in[at++];
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      if (bad) return 0;
      // The tenth byte has room for bit 63 alone. Anything above 1 would overflow or ask for an
      // eleventh byte, and both count as a fault.
      if (shift == 63 && b > 1) break;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    bad = true;
    return 0;
  }
  std::int64_t zigzag() {
    const std::uint64_t u = varint();
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  double grid(double g) {
    const std::int64_t q = zigzag();
    if (std::fabs(static_cast<double>(q)) > GRID_MAX) bad = true;
    return static_cast<double>(q) / g;
  }
  std::span<const std::uint8_t> take(std::uint64_t n) {
    // Compared with what is left rather than as `at + n`, which a huge length could wrap around.
    // `at` does not pass the end, so the subtraction cannot wrap either.
    if (bad || n > in.size() - at) {
      bad = true;
      return {};
    }
    auto s = in.subspan(at, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    return s;
  }
  std::optional<std::string> text() {
    const auto n = varint();
    if (n > NetSyncWire::MAX_TEXT) bad = true;
    auto s = take(n);
    if (bad) return std::nullopt;
    std::string t(s.begin(), s.end());
    // Only text that reads back byte for byte is UTF-8.
    std::string again;
    for (char32_t cp : Utf8::decode(t)) Utf8::append(again, cp);
    if (again != t) {
      bad = true;
      return std::nullopt;
    }
    return t;
  }
  float real32() {
    auto s = take(4);
    if (bad) return 0.0f;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(s[static_cast<std::size_t>(i)]) << (8 * i);
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    if (!std::isfinite(f)) bad = true;
    return f;
  }
};

// Whole reals as whole numbers, as the host's fields give them.
NetValue grid_real(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1.0e15) return NetValue(static_cast<std::int64_t>(v));
  return NetValue(v);
}

// Returns false when the value does not have the type its wire kind asks for or lies out of range.
// Bytes may have been appended by then, so a false result makes `out` unusable.
bool put_value(Bytes& out, const NetValue& v, Wire w) {
  switch (w) {
    case Wire::WHOLE: {
      auto i = v.get_int(INT64_MIN, INT64_MAX);
      if (!i) return false;
      put_signed(out, *i);
      return true;
    }
    case Wire::FLAG: return false;  // flags go in the flag bytes
    case Wire::REAL: {
      auto r = v.get_real(-GRID_MAX / REAL_GRID, GRID_MAX / REAL_GRID);
      if (!r) return false;
      const double q = std::round(*r * REAL_GRID);
      if (!std::isfinite(q)) return false;
      // Whole values (full health, a cooldown at rest) travel without the grid's 8 bits.
      const bool whole = std::fmod(q, REAL_GRID) == 0.0;
      // The lowest bit tells the two forms apart, 0 for whole and 1 for grid steps. A health of
      // 100 is sent as 100, zigzag 200, shifted to 400: two bytes, where its 25600 grid steps
      // would need three. 0.5 is 128 steps and becomes 513.
      const std::int64_t n = static_cast<std::int64_t>(whole ? q / REAL_GRID : q);
      put_varint(out, ((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63)) << 1 | (whole ? 0 : 1));
      return true;
    }
    case Wire::POINT: {
      auto p = v.get_vector(static_cast<float>(GRID_MAX));
      return p && put_grid(out, p->x, POINT_GRID) && put_grid(out, p->y, POINT_GRID);
    }
    case Wire::DIR: {
      auto p = v.get_vector(static_cast<float>(GRID_MAX));
      if (!p) return false;
      const int code = dir_code(*p);
      out.push_back(static_cast<std::uint8_t>(code));
      return code != DIR_FREE || (put_grid(out, p->x, DIR_GRID) && put_grid(out, p->y, DIR_GRID));
    }
    case Wire::COLOUR: {
      auto c = v.get_color();
      if (!c) return false;
      const int k[4] = {channel_byte(c->r), channel_byte(c->g), channel_byte(c->b), channel_byte(c->a)};
      if (k[0] >= 0 && k[1] >= 0 && k[2] >= 0 && k[3] >= 0) {
        out.push_back(0);
        for (int b : k) out.push_back(static_cast<std::uint8_t>(b));
        return true;
      }
      // One channel that is not an exact byte sends all four as floats, so a colour takes 5 or 17
      // bytes and comes back unchanged in both forms.
      out.push_back(1);
      return put_float(out, c->r) && put_float(out, c->g) && put_float(out, c->b) && put_float(out, c->a);
    }
    case Wire::TEXT: {
      auto t = v.get_text(NetSyncWire::MAX_TEXT);
      if (!t) return false;
      put_text(out, *t);
      return true;
    }
    case Wire::REALS:
    case Wire::TEXTS: {
      const NetList* l = v.get_list(NetSyncWire::MAX_ITEMS);
      if (!l) return false;
      put_varint(out, l->size());
      for (const NetValue& e : *l)
        if (!put_value(out, e, w == Wire::REALS ? Wire::REAL : Wire::TEXT)) return false;
      return true;
    }
  }
  return false;
}

NetValue read_value(Reader& r, Wire w) {
  switch (w) {
    case Wire::WHOLE: return NetValue(r.zigzag());
    case Wire::FLAG: r.bad = true; return {};
    case Wire::REAL: {
      const std::uint64_t u = r.varint();
      const std::uint64_t z = u >> 1;
      const std::int64_t n = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
      // Whole values have the tighter limit, because the writer bounds the real itself and not the
      // number sent. The value returned after a fault means nothing; callers look at `r.bad`.
      if (std::fabs(static_cast<double>(n)) > GRID_MAX / ((u & 1) ? 1.0 : REAL_GRID)) r.bad = true;
      return grid_real(static_cast<double>(n) / ((u & 1) ? REAL_GRID : 1.0));
    }
    case Wire::POINT: {
      const double x = r.grid(POINT_GRID);
      const double y = r.grid(POINT_GRID);
      return NetValue(Vec2{static_cast<float>(x), static_cast<float>(y)});
    }
    case Wire::DIR: {
      const int code = r.byte();
      if (code == DIR_FREE) {
        const double x = r.grid(DIR_GRID);
        const double y = r.grid(DIR_GRID);
        return NetValue(Vec2{static_cast<float>(x), static_cast<float>(y)});
      }
      if (code > DIR_STEPS) r.bad = true;
      return NetValue(dir_of(code));
    }
    case Wire::COLOUR: {
      const std::uint8_t form = r.byte();
      float c[4] = {};
      if (form == 0) {
        for (float& ch : c) ch = static_cast<float>(r.byte()) / 255.0f;
      } else if (form == 1) {
        for (float& ch : c) ch = r.real32();
      } else {
        r.bad = true;
      }
      return NetValue(Color{c[0], c[1], c[2], c[3]});
    }
    case Wire::TEXT: {
      auto t = r.text();
      return t ? NetValue(std::move(*t)) : NetValue();
    }
    case Wire::REALS:
    case Wire::TEXTS: {
      const std::uint64_t n = r.varint();
      if (n > NetSyncWire::MAX_ITEMS) r.bad = true;
      NetValue l = NetValue::list();
      // Stops at the first fault, so a large count with little data behind it neither spins nor
      // fills the list.
      for (std::uint64_t i = 0; i < n && !r.bad; ++i) l.push(read_value(r, w == Wire::REALS ? Wire::REAL : Wire::TEXT));
      return l;
    }
  }
  r.bad = true;
  return {};
}

std::size_t flag_count(const NetSyncWire::Shape& shape) {
  return static_cast<std::size_t>(std::count(shape.begin(), shape.end(), Wire::FLAG));
}

// The order values go in within an entry: what rarely changes and what entries of a kind share
// first, what moves every tick last, so deflate finds one long match for the start of each entry.
int rank(Wire w) {
  switch (w) {
    case Wire::REAL: return 1;
    case Wire::POINT: return 2;
    case Wire::DIR: return 3;
    default: return 0;
  }
}

std::vector<std::size_t> value_order(const NetSyncWire::Shape& shape) {
  std::vector<std::size_t> order;
  // Must reach the highest result of `rank`, or values of that rank would be skipped on both
  // sides. Within a rank the field order stays: REAL, TEXT, FLAG, DIR, REAL gives the indices 1,
  // 0, 4, 3.
  for (int r = 0; r <= 3; ++r)
    for (std::size_t i = 0; i < shape.size(); ++i)
      if (shape[i] != Wire::FLAG && rank(shape[i]) == r) order.push_back(i);
  return order;
}

}  // namespace

Vec2 NetSyncWire::direction(Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Vec2{};
  const int code = dir_code(v);
  if (code != DIR_FREE) return dir_of(code);
  return Vec2{static_cast<float>(std::round(v.x * DIR_GRID) / DIR_GRID),
              static_cast<float>(std::round(v.y * DIR_GRID) / DIR_GRID)};
}

// An entry: type id, flag bytes, the other values in `value_order`, position, then the id.
std::optional<Bytes> NetSyncWire::write_entry(const NetValue& entry, const Shapes& shapes, std::int64_t base) {
  const NetList* l = entry.get_list(4);
  if (!l || l->size() != 4) return std::nullopt;
  const auto id = (*l)[0].get_int(0, INT64_MAX);
  const auto type = (*l)[1].get_int(0, static_cast<std::int64_t>(shapes.size()) - 1);
  const NetList* values = (*l)[3].get_list(MAX_ITEMS);
  if (!id || !type || !values) return std::nullopt;
  const Shape& shape = shapes[static_cast<std::size_t>(*type)];
  if (values->size() != shape.size()) return std::nullopt;
  Bytes out;
  put_varint(out, static_cast<std::uint64_t>(*type));
  // Rounded up to full bytes: no flags take 0 bytes, 3 take one, 9 take two. The reader computes
  // the same count from the shape, so it is not sent.
  std::vector<std::uint8_t> flags((flag_count(shape) + 7) / 8, 0);
  std::size_t bit = 0;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] != Wire::FLAG) continue;
    auto b = (*values)[i].get_bool();
    if (!b) return std::nullopt;
    if (*b) flags[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    ++bit;
  }
  out.insert(out.end(), flags.begin(), flags.end());
  for (std::size_t i : value_order(shape))
    if (!put_value(out, (*values)[i], shape[i])) return std::nullopt;
  if (!put_value(out, (*l)[2], Wire::POINT)) return std::nullopt;
  // Ids of one chunk lie close together, so each goes as its distance from the chunk's first.
  put_signed(out, static_cast<std::int64_t>(static_cast<std::uint64_t>(*id) - static_cast<std::uint64_t>(base)));
  return out;
}

std::optional<NetValue> NetSyncWire::read_entry(std::span<const std::uint8_t> bytes, const Shapes& shapes,
                                               std::int64_t base) {
  Reader r{bytes};
  const std::uint64_t type = r.varint();
  if (r.bad || type >= shapes.size()) return std::nullopt;
  const Shape& shape = shapes[static_cast<std::size_t>(type)];
  auto flags = r.take((flag_count(shape) + 7) / 8);
  if (r.bad) return std::nullopt;
  NetList values(shape.size());
  std::size_t bit = 0;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] != Wire::FLAG) continue;
    values[i] = NetValue((flags[bit / 8] >> (bit % 8) & 1) != 0);
    ++bit;
  }
  // Spare bits in the last flag byte are zero, so one entry has one byte form.
  if (bit % 8 != 0 && (flags[bit / 8] >> (bit % 8)) != 0) return std::nullopt;
  for (std::size_t i : value_order(shape)) {
    values[i] = read_value(r, shape[i]);
    if (r.bad) return std::nullopt;
  }
  NetValue at = read_value(r, Wire::POINT);
  const std::int64_t step = r.zigzag();
  // Leftover bytes refuse the entry. The range test runs before the addition so that `base + step`
  // can neither overflow nor fall below 0: with a base of 500 a step of -501 is refused. `base <
  // 0` has to be tested first, since the rest relies on it.
  if (!r.done() || base < 0 || (step < 0 ? step < -base : step > INT64_MAX - base)) return std::nullopt;
  return NetValue(NetList{NetValue(base + step), NetValue(static_cast<std::int64_t>(type)),
                          std::move(at), NetValue(std::move(values))});
}

// Lays out the head's length, the head, the entry count, the base id when there are entries, then
// each entry behind its own length. An entry that cannot be written fails the whole chunk here,
// whereas `unpack` gives up just the one it cannot read.
std::optional<Bytes> NetSyncWire::plain(const NetValue& chunk, const Shapes& shapes) {
  const NetRecord* rec = chunk.get_record();
  if (!rec) return std::nullopt;
  NetRecord rest;
  const NetList* entries = nullptr;
  for (const NetField& f : *rec) {
    if (f.key == "e") entries = f.value.get_list(MAX_ENTRIES);
    else rest.push_back(f);
  }
  // Tells a chunk without entries, which is written with a count of 0, from one whose "e" is no
  // list or too long, which is refused.
  if (chunk.has("e") && !entries) return std::nullopt;
  auto head = ValueCodec::encode(NetValue(std::move(rest)), limits());
  if (!head) return std::nullopt;
  Bytes out;
  put_varint(out, head->size());
  out.insert(out.end(), head->begin(), head->end());
  put_varint(out, entries ? entries->size() : 0);
  std::int64_t base = 0;
  if (entries && !entries->empty()) {
    base = entries->front().at(0).get_int(0, INT64_MAX).value_or(0);
    put_varint(out, static_cast<std::uint64_t>(base));
  }
  if (entries)
    for (const NetValue& e : *entries) {
      auto bytes = write_entry(e, shapes, base);
      if (!bytes) return std::nullopt;
      put_varint(out, bytes->size());
      out.insert(out.end(), bytes->begin(), bytes->end());
    }
  if (out.size() > MAX_PLAIN) return std::nullopt;
  return out;
}

std::optional<Bytes> NetSyncWire::pack(const NetValue& chunk, const Shapes& shapes, Dictionary dict) {
  auto bytes = plain(chunk, shapes);
  if (!bytes) return std::nullopt;
  auto out = Deflate::compress(*bytes, LEVEL, dict);
  if (!out) return std::nullopt;
  // The length of the plain bytes goes last in three bytes, low byte first: 70000 is 0x70 0x11
  // 0x01. MAX_PLAIN therefore has to stay below 2^24, and TRAILER has to equal 3.
  const std::size_t n = bytes->size();
  out->push_back(static_cast<std::uint8_t>(n & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
  out->push_back(static_cast<std::uint8_t>((n >> 16) & 0xFF));
  return out;
}

std::optional<NetValue> NetSyncWire::unpack(std::span<const std::uint8_t> bytes, const Shapes& shapes,
                                            Dictionary dict) {
  if (bytes.size() <= TRAILER) return std::nullopt;
  const std::size_t at = bytes.size() - TRAILER;
  const std::size_t n = static_cast<std::size_t>(bytes[at]) | (static_cast<std::size_t>(bytes[at + 1]) << 8) |
                        (static_cast<std::size_t>(bytes[at + 2]) << 16);
  // Tested before inflating, because this number decides how large a buffer is allocated.
  if (n == 0 || n > MAX_PLAIN) return std::nullopt;
  auto plain = inflate_exactly(bytes.first(at), n, dict);
  if (!plain) return std::nullopt;
  Reader r{*plain};
  auto head = r.take(r.varint());
  if (r.bad) return std::nullopt;
  auto value = ValueCodec::decode(head, limits());
  // A head with its own "e" is refused, so the entries under that key come from the typed section
  // read below.
  if (!value || !value->get_record() || value->has("e")) return std::nullopt;
  const std::uint64_t count = r.varint();
  if (r.bad || count > MAX_ENTRIES) return std::nullopt;
  const std::uint64_t base = count > 0 ? r.varint() : 0;
  if (r.bad || base > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  NetValue entries = NetValue::list();
  for (std::uint64_t i = 0; i < count; ++i) {
    auto one = r.take(r.varint());
    if (r.bad) return std::nullopt;
    auto e = read_entry(one, shapes, static_cast<std::int64_t>(base));
    // The length prefix has already moved the reader past this entry, so a bad one becomes an
    // empty value in its place and the next is still read. A fault in a length itself fails the
    // chunk.
    entries.push(e ? std::move(*e) : NetValue());
  }
  if (!r.done()) return std::nullopt;
  value->set("e", std::move(entries));
  return value;
}

namespace {

NetValue slice(const NetList& entries, std::size_t from, std::size_t count) {
  NetList part(entries.begin() + static_cast<std::ptrdiff_t>(from),
               entries.begin() + static_cast<std::ptrdiff_t>(from + count));
  return NetValue(std::move(part));
}

}  // namespace

NetSyncWire::Cut NetSyncWire::cut(const NetList& entries, const NetValue& status, const NetValue& pilots,
                                  const NetValue& gone, std::int64_t tick, const Shapes& shapes,
                                  std::size_t budget, std::size_t head_max, std::size_t per_chunk,
                                  Dictionary dict) {
  Cut out;
  auto make = [&](bool head, std::size_t from, std::size_t count) {
    NetValue c = NetValue::record();
    c.set("t", NetValue(tick));
    c.set("e", slice(entries, from, count));
    if (head) {
      c.set("s", status);
      c.set("p", pilots);
      c.set("g", gone);
    }
    return pack(c, shapes, dict);
  };
  std::size_t at = 0;
  bool head = true;
  // The `head` test lets a snapshot without entries still produce its one chunk with status,
  // pilots and gone ids.
  while (head || at < entries.size()) {
    // `per_chunk` has to be at least 1, or a later chunk would take nothing and `at` would stand
    // still.
    const std::size_t most = std::min(head ? head_max : per_chunk, entries.size() - at);
    // Most chunks fit whole; otherwise look for the largest count that does.
    std::optional<std::vector<std::uint8_t>> best = make(head, at, most);
    std::size_t taken = most;
    if (!best || best->size() > budget) {
      best.reset();
      taken = 0;
      // `most` has just failed, so the search covers 1 to most - 1 and treats size as growing with
      // the count. With 8 entries of which 5 fit it tries 4, 6, 5 and keeps 5. As mid is at least
      // 1, `hi` cannot wrap below 0.
      std::size_t lo = 1, hi = most == 0 ? 0 : most - 1;
      while (lo <= hi) {
        const std::size_t mid = (lo + hi) / 2;
        auto bytes = make(head, at, mid);
        if (bytes && bytes->size() <= budget) {
          best = std::move(bytes);
          taken = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
    }
    if (!best && head) {
      // The status and pilots go out even when no entry fits beside them.
      best = make(true, at, 0);
      // This head is not measured against the budget, so the first chunk can be larger than the
      // rest.
      taken = 0;
    }
    if (!best) {
      // A tail whose first entry alone is too large: that entry is left out.
      ++out.dropped;
      ++at;
      continue;
    }
    out.chunks.push_back(std::move(*best));
    // Runs parallel to `chunks`; a head sent without entries counts 0.
    out.counts.push_back(taken);
    at += taken;
    head = false;
  }
  return out;
}

}  // namespace zorvat
