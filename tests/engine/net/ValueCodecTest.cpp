/*
 * Checks the binary form of NetValue trees from both ends: good values come back equal, encode()
 * refuses values beyond a limit, and decode() refuses broken bytes. The refusals run through
 * tables whose rows carry a label that is printed on failure. snapshot_like() supplies a realistic
 * tree for the round trip and also the seed that the random test damages; what decode() still
 * accepts there is walked by expect_within() and encoded once more. The last test leaves the codec
 * alone and covers NetValue's typed readers, its nil fallbacks and its editing calls.
 */
#include "engine/net/ValueCodec.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/math/Rng.hpp"

namespace zorvat {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A value shaped like a snapshot head: a record of lists of mixed entries.
NetValue snapshot_like() {
  NetValue entities = NetValue::list();
  for (int i = 0; i < 6; ++i) {
    // A new NetValue starts as nil and takes its kind from the first call: push() makes a list
    // here, set() makes a record of status and head below.
    NetValue e;
    e.push(i + 1).push(i % 3).push(Vec2{120.5f * i, -33.25f}).push(NetValue::list().push(true).push(0.1 * i).push("chaser"));
    entities.push(std::move(e));
  }
  NetValue status;
  status.set("alarm", 2).set("why", "Relay lost").set("timer", 12.75).set("tasks", NetValue::list().push(4).push(9));
  NetValue head;
  head.set("e", std::move(entities)).set("s", std::move(status)).set("g", NetValue::list());
  head.set("tint", Color{1.0f, 0.5f, 0.25f, 0.8f}).set("none", nullptr);
  return head;
}

TEST(ValueCodec, RoundTripsEveryKind) {
  const NetValue cases[] = {
      NetValue(),
      NetValue(false),
      NetValue(true),
      NetValue(0),
      NetValue(-1),
      NetValue(64),
      NetValue(std::numeric_limits<std::int64_t>::max()),
      NetValue(std::numeric_limits<std::int64_t>::min()),
      NetValue(1.5),
      NetValue(0.1),  // needs all 64 bits
      NetValue(-0.0),
      NetValue(1e300),
      NetValue(std::numeric_limits<double>::denorm_min()),
      NetValue(""),
      NetValue("ZORVAT|Ace ★ ✓|2|4"),
      NetValue(Vec2{-3.5f, 1e-8f}),
      NetValue(Color{2.0f, 0.0f, -0.5f, 1.0f}),
      NetValue::list(),
      NetValue::record(),
      snapshot_like(),
  };
  for (const NetValue& v : cases) {
    std::string err;
    auto bytes = ValueCodec::encode(v, {}, &err);
    // This has to be an ASSERT: the next line dereferences the optional, and reading an empty one
    // is undefined behaviour.
    ASSERT_TRUE(bytes) << err;
    auto back = ValueCodec::decode(*bytes, {}, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(*back, v);
    EXPECT_EQ(back->type(), v.type());
  }
  // Keys keep their order; small numbers stay small on the wire.
  auto head = *ValueCodec::decode(*ValueCodec::encode(snapshot_like()));
  const NetRecord& r = *head.get_record();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].key, "e");
  EXPECT_EQ(r[4].key, "none");
  // One version byte, one tag byte, then the payload. 5 fits in a one-byte varint, so 1 + 1 + 1 =
  // 3. The real 1.5 is exact as a float and takes 1 + 1 + 4 = 6, while 0.1 is not and takes 1 + 1
  // + 8 = 10.
  EXPECT_EQ(ValueCodec::encode(NetValue(5))->size(), 3u);
  EXPECT_EQ(ValueCodec::encode(NetValue(1.5))->size(), 6u);
  EXPECT_EQ(ValueCodec::encode(NetValue(0.1))->size(), 10u);
}

// Small limits make every bound easy to reach.
ValueLimits tight() {
  ValueLimits l;
  l.max_depth = 3;
  l.max_count = 5;
  l.max_text = 8;
  l.max_bytes = 200;
  l.max_values = 20;
  return l;
}

// Puts depth lists of one entry around the number 1; a depth of 0 gives the bare number. With
// tight(), nested(3) is the deepest that passes: its lists sit at levels 0 to 2 and the number at
// level 3.
NetValue nested(int depth) {
  NetValue v = 1;
  for (int i = 0; i < depth; ++i) v = NetValue(NetList{v});
  return v;
}

TEST(ValueCodec, EncodeRefusesWhatTheOtherSideWouldRefuse) {
  NetValue long_list;
  for (int i = 0; i < 6; ++i) long_list.push(i);
  NetValue many;  // 21 values in lists of 4
  for (int i = 0; i < 4; ++i) many.push(NetValue::list().push(1).push(2).push(3).push(4));
  NetValue wide;  // within every other limit once values may number 100, but 263 bytes
  // A text takes tag, length and 8 characters, 10 bytes; an inner list 2 + 5 * 10 = 52; the whole
  // 1 + 2 + 5 * 52 = 263, over the 200 allowed. It also holds 1 + 5 + 25 = 31 values, so under
  // tight() the limit of 20 values could refuse it instead. That is why it is tried with roomy.
  for (int i = 0; i < 5; ++i) wide.push(NetValue(NetList{"abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh"}));
  ValueLimits roomy = tight();
  roomy.max_values = 100;
  struct Case {
    const char* what;
    NetValue value;
    ValueLimits lim = tight();
  };
  const Case cases[] = {
      {"NaN real", NetValue(NaN)},
      {"infinite real", NetValue(-INF)},
      {"infinite vector", NetValue(Vec2{1.0f, std::numeric_limits<float>::infinity()})},
      {"NaN colour", NetValue(Color{1, 1, std::numeric_limits<float>::quiet_NaN(), 1})},
      {"NaN deep inside", NetValue(NetList{1, NetValue(NetList{NaN})})},
      {"text not UTF-8", NetValue("\xC0\x80")},
      {"key not UTF-8", NetValue(NetRecord{{"\xFF", 1}})},
      {"key twice", NetValue(NetRecord{{"a", 1}, {"b", 2}, {"a", 3}})},
      {"text too long", NetValue("123456789")},
      {"key too long", NetValue(NetRecord{{"123456789", 1}})},
      {"list too long", long_list},
      {"nested too deep", nested(4)},
      {"too many values", many},
      {"too many bytes", wide, roomy},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(ValueCodec::encode(c.value, c.lim, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  // Just inside every limit is fine.
  for (const NetValue& ok : {nested(3), NetValue("12345678"), NetValue(NetList{1, 2, 3, 4, 5})})
    EXPECT_TRUE(ValueCodec::encode(ok, tight()));
}

// Puts the format version in front, so that the rows below spell out just tag and payload and are
// refused for those, not for their version.
Bytes with_version(std::initializer_list<std::uint8_t> body) {
  Bytes b{ValueCodec::FORMAT_VERSION};
  b.insert(b.end(), body);
  return b;
}

TEST(ValueCodec, DecodeRefusesMalformedBytes) {
  // Tags: 3 int, 4 real32, 5 real64, 6 text, 7 vector, 8 colour, 9 list, 10 record.
  Bytes depth_bomb{ValueCodec::FORMAT_VERSION};
  // Each pair is a list tag and a count of 1, so the bytes nest 100,000 lists around one last
  // value. A reader that recursed without a depth check could run out of stack before it reached
  // the end.
  for (int i = 0; i < 100000; ++i) depth_bomb.insert(depth_bomb.end(), {9, 1});
  depth_bomb.push_back(0);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // In the 64-bit row nine bytes carry 63 bits, so the tenth may add just one; 0x02 would set a
  // bit beyond the last. A list entry takes at least its tag byte, so a count above the number of
  // bytes left can be refused before memory is set aside for it, as with 4 entries claimed and 2
  // bytes left.
  const Case cases[] = {
      {"empty", {}},
      {"version only", with_version({})},
      {"unknown version", {99, 0}},
      {"unknown tag", with_version({200})},
      {"cut varint", with_version({3, 0x80})},
      {"varint over 64 bits", with_version({3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02})},
      {"endless varint", with_version({3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 1})},
      {"cut real", with_version({5, 0, 0, 0})},
      {"NaN real64", with_version({5, 0, 0, 0, 0, 0, 0, 0xf8, 0x7f})},
      {"infinite real32", with_version({4, 0, 0, 0x80, 0x7f})},
      {"infinite vector", with_version({7, 0, 0, 0, 0, 0, 0, 0x80, 0xff})},
      {"NaN colour", with_version({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0, 0x7f, 0, 0, 0, 0})},
      {"text longer than the input", with_version({6, 5, 'a', 'b'})},
      {"overlong UTF-8", with_version({6, 2, 0xC0, 0x80})},
      {"UTF-16 surrogate", with_version({6, 3, 0xED, 0xA0, 0x80})},
      {"beyond U+10FFFF", with_version({6, 4, 0xF4, 0x90, 0x80, 0x80})},
      {"list claims a billion", with_version({9, 0x80, 0x94, 0xeb, 0xdc, 0x03, 0})},
      {"list claims more than is left", with_version({9, 4, 0, 0})},
      {"record key twice", with_version({10, 2, 1, 'k', 0, 1, 'k', 1})},
      {"record key cut", with_version({10, 1, 3, 'k'})},
      {"extra bytes", with_version({0, 0})},
      {"depth bomb", depth_bomb},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(ValueCodec::decode(c.bytes, {}, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  // The same bytes as the row with the doubled key, but with 'j' as the second key, pass. So that
  // row fails for the repeat and not for its layout.
  EXPECT_TRUE(ValueCodec::decode(with_version({10, 2, 1, 'k', 0, 1, 'j', 1})));
}

// Walks a decoded value and checks it respects every limit and holds only finite numbers.
void expect_within(const NetValue& v, const ValueLimits& l, int depth, std::size_t& values) {
  // values is shared by the whole walk and counts containers as well as leaves. A failed ASSERT
  // returns from this call alone, so the callers carry on with the next entry.
  ++values;
  ASSERT_LE(values, l.max_values);
  const auto& s = v.storage();
  switch (v.type()) {
    case NetType::REAL: ASSERT_TRUE(std::isfinite(std::get<double>(s))); break;
    case NetType::VECTOR: ASSERT_TRUE(v.get_vector(std::numeric_limits<float>::max())); break;
    case NetType::COLOR: ASSERT_TRUE(v.get_color()); break;
    case NetType::TEXT: ASSERT_LE(std::get<std::string>(s).size(), l.max_text); break;
    case NetType::LIST:
      // A container must sit above the last level, while a leaf may sit on it: with max_depth 6,
      // lists are allowed at depths 0 to 5 and their leaves down to 6.
      ASSERT_LT(depth, l.max_depth);
      ASSERT_LE(std::get<NetList>(s).size(), l.max_count);
      for (const NetValue& e : std::get<NetList>(s)) expect_within(e, l, depth + 1, values);
      break;
    case NetType::RECORD:
      ASSERT_LT(depth, l.max_depth);
      ASSERT_LE(std::get<NetRecord>(s).size(), l.max_count);
      for (const NetField& f : std::get<NetRecord>(s)) {
        ASSERT_LE(f.key.size(), l.max_text);
        expect_within(f.value, l, depth + 1, values);
      }
      break;
    default: break;
  }
}

TEST(ValueCodec, SurvivesTenThousandHostileBuffers) {
  ValueLimits lim;
  lim.max_depth = 6;
  lim.max_count = 64;
  lim.max_text = 32;
  lim.max_bytes = 4096;
  lim.max_values = 300;
  // The seed has to fit lim, because the optional is read without a check: 60 values against 300,
  // four levels of containers against 6, and a longest text of 10 bytes against 32.
  const Bytes seed_bytes = *ValueCodec::encode(snapshot_like(), lim);
  Rng rng(2024);
  int decoded = 0;
  for (int i = 0; i < 10000; ++i) {
    Bytes b = seed_bytes;
    switch (i % 4) {
      case 0:  // random bytes, sometimes with a valid version in front
        b.resize(static_cast<std::size_t>(rng.index(200)));
        for (auto& x : b) x = static_cast<std::uint8_t>(rng.randi());
        if (!b.empty() && rng.chance(0.5f)) b[0] = ValueCodec::FORMAT_VERSION;
        break;
      case 1:  // cut anywhere
        // index(n) stays below n, so at least one byte is dropped.
        b.resize(static_cast<std::size_t>(rng.index(static_cast<int>(b.size()))));
        break;
      case 2:  // a few bit flips
        for (int f = 0, n = 1 + rng.index(4); f < n; ++f)
          b[static_cast<std::size_t>(rng.index(static_cast<int>(b.size())))] ^=
              static_cast<std::uint8_t>(1u << rng.index(8));
        break;
      default:  // bytes overwritten with random ones, or a slice spliced in twice
        if (rng.chance(0.5f)) {
          for (int f = 0; f < 3; ++f)
            b[static_cast<std::size_t>(rng.index(static_cast<int>(b.size())))] = static_cast<std::uint8_t>(rng.randi());
        } else {
          const auto at = static_cast<std::size_t>(rng.index(static_cast<int>(b.size())));
          // The + 1 gives a length from 1 to size - at, which keeps the slice non-empty and inside
          // the buffer.
          const auto len = static_cast<std::size_t>(rng.index(static_cast<int>(b.size() - at)) + 1);
          // The slice is copied out first, since vector::insert must not be given iterators into
          // the vector it changes.
          Bytes slice(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + len));
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), slice.begin(), slice.end());
        }
        break;
    }
    auto v = ValueCodec::decode(b, lim);
    if (!v) continue;
    ++decoded;
    std::size_t values = 0;
    expect_within(*v, lim, 0, values);
    // Whatever was accepted can be sent on again and reads back the same.
    auto again = ValueCodec::encode(*v, lim);
    ASSERT_TRUE(again) << i;
    EXPECT_EQ(*ValueCodec::decode(*again, lim), *v) << i;
  }
  EXPECT_GT(decoded, 0);  // the flips must also reach the paths that succeed
}

TEST(NetValue, TypedReadersCheckTypeAndRange) {
  NetValue rec;
  rec.set("threat", 3).set("map", "earth_01").set("aim", Vec2{0.6f, 0.8f}).set("alarm", 1.5);
  rec.set("big", std::numeric_limits<std::int64_t>::max()).set("ids", NetValue(NetList{2, 3, 4}));

  EXPECT_EQ(rec.field("threat").get_int(1, 10), 3);
  EXPECT_FALSE(rec.field("threat").get_int(4, 10));
  EXPECT_FALSE(rec.field("big").get_int(0, 1000000));
  EXPECT_FALSE(rec.field("alarm").get_int(0, 10)) << "a real is no whole number";
  EXPECT_EQ(rec.field("threat").get_real(0, 10), 3.0) << "a whole number reads as a real";
  EXPECT_EQ(rec.field("alarm").get_real(0, 2), 1.5);
  EXPECT_FALSE(rec.field("alarm").get_real(0, 1));
  // Infinity lies within -INF to INF and would pass a plain range test, so finiteness has to be
  // checked apart from the range.
  EXPECT_FALSE(NetValue(NaN).get_real(-INF, INF));
  EXPECT_FALSE(NetValue(INF).get_real(-INF, INF));
  EXPECT_EQ(rec.field("map").get_text(16), "earth_01");
  EXPECT_FALSE(rec.field("map").get_text(7));
  EXPECT_FALSE(rec.field("threat").get_text(16));
  EXPECT_TRUE(rec.field("aim").get_vector(1.0f));
  EXPECT_FALSE(rec.field("aim").get_vector(0.7f));
  EXPECT_FALSE(rec.field("map").get_bool());
  EXPECT_FALSE(NetValue(Color{1, 1, 1, std::numeric_limits<float>::infinity()}).get_color());
  EXPECT_NE(rec.field("ids").get_list(3), nullptr);
  EXPECT_EQ(rec.field("ids").get_list(2), nullptr);
  EXPECT_EQ(rec.field("ids").at(2).get_int(0, 9), 4);

  // Missing keys, indexes past the end and walks through the wrong kind all read as nil.
  EXPECT_TRUE(rec.field("nope").is_nil());
  EXPECT_TRUE(rec.field("ids").at(3).is_nil());
  EXPECT_TRUE(rec.field("map").field("x").at(0).is_nil());
  EXPECT_FALSE(rec.field("nope").get_int(0, 1));
  EXPECT_TRUE(rec.has("map"));
  EXPECT_FALSE(rec.field("ids").has("map"));

  // set() replaces in place; push() and set() leave other kinds alone.
  rec.set("threat", 4);
  // Six keys went in, and writing "threat" again keeps the count at six.
  EXPECT_EQ(rec.get_record()->size(), 6u);
  EXPECT_EQ(rec.field("threat").get_int(1, 10), 4);
  NetValue text("x");
  text.push(1).set("k", 2);
  EXPECT_EQ(text, NetValue("x"));
}

}  // namespace
}  // namespace zorvat
