// The world replicator between a host and a client mission: the snapshot's byte form and
// chunks, puppets and their glide, gone ids, the pilots' fields, the status, and input that
// does not fit its fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actors/enemies/Enemy.hpp"
#include "actors/objects/Cache.hpp"
#include "actors/ordnance/Shell.hpp"
#include "core/net/Net.hpp"
#include "engine/math/Rng.hpp"
#include "engine/net/Deflate.hpp"
#include "engine/net/ValueCodec.hpp"
#include "tests/world/CoopPairFixture.hpp"
#include "world/net/NetSyncWire.hpp"

namespace zorvat::test {
namespace {

// ---- byte form

const NetSyncWire::Shapes& shapes() { return NetSync::SHAPES(); }

// A missile (type 15: from, dur, bend, lift, big, colour, blast; then t, to) and a side mark
// (type 17: label, size; then done), with values as a host gives them.
NetValue missile_entry(int id, Color color) {
  // The reals are exact in binary (0.0078125 is 1/128), so a round trip can be compared for
  // equality without a tolerance. Only the colour is left to the caller, because it can travel in
  // two forms.
  return NetValue(NetList{NetValue(id), NetValue(15), NetValue(Vec2{12.5f, -4.0f}),
                          NetValue(NetList{NetValue(Vec2{300.5f, 2000.0f}), NetValue(0.25), NetValue(Vec2{-8.0f, 3.5f}),
                                           NetValue(40), NetValue(true), NetValue(color), NetValue(96),
                                           NetValue(0.0078125), NetValue(Vec2{-0.5f, 16384.0f})})});
}

// A text, a real and a flag in one small entry. Its short encoding is what the malformed-entry
// test below picks apart byte by byte.
NetValue mark_entry(int id, const char* label) {
  return NetValue(NetList{NetValue(id), NetValue(17), NetValue(Vec2{640.0f, 480.5f}),
                          NetValue(NetList{NetValue(label), NetValue(-2.5), NetValue(false)})});
}

// Covers the awkward cases together: a colour made of whole bytes and one that needs floats, ids
// far apart (3, 4 and 900000), and a text beyond ASCII. There is no status or pilot list, so it
// also stands for a tail.
NetValue sample_chunk() {
  NetValue c = NetValue::record();
  c.set("t", NetValue(7));
  NetValue e = NetValue::list();
  e.push(missile_entry(3, Color{1, 0, 0, 1}));
  e.push(missile_entry(4, Color{0.3f, 0.1f, 0.7f, 0.55f}));  // not on the byte grid
  e.push(mark_entry(900000, "Über den Fluss"));
  c.set("e", e);
  c.set("g", NetValue(NetList{NetValue(1), NetValue(2)}));
  return c;
}

// Equal sizes plus a match for each sent field mean that nothing is missing and nothing was added.
// The order of the fields does not matter.
void expect_same_chunk(const NetValue& back, const NetValue& sent) {
  ASSERT_TRUE(back.get_record());
  EXPECT_EQ(back.get_record()->size(), sent.get_record()->size());
  for (const NetField& f : *sent.get_record()) EXPECT_EQ(back.field(f.key), f.value) << f.key;
}

TEST(NetSyncWire, ChunkRoundTripsWithThePlainSizeInItsLastThreeBytes) {
  const NetValue chunk = sample_chunk();
  auto bytes = NetSyncWire::pack(chunk, shapes());
  ASSERT_TRUE(bytes);
  auto plain = NetSyncWire::plain(chunk, shapes());
  ASSERT_TRUE(plain);
  const std::size_t n = bytes->size();
  // The trailer holds the size before compression, lowest byte first: a plain size of 300 would
  // end in 44, 1, 0. A reader thus knows how much to expect before it inflates anything.
  EXPECT_EQ(static_cast<std::size_t>((*bytes)[n - 3]) | (static_cast<std::size_t>((*bytes)[n - 2]) << 8) |
                (static_cast<std::size_t>((*bytes)[n - 1]) << 16),
            plain->size());
  auto back = NetSyncWire::unpack(*bytes, shapes());
  ASSERT_TRUE(back);
  expect_same_chunk(*back, chunk);
  // The replicator's own chunks deflate against its dictionary, and come back through it.
  ASSERT_FALSE(NetSync::dictionary().empty());
  // Both ends must use the same dictionary, so NetSync::unpack(), which takes none from the
  // caller, is the one to read this chunk. Coming out smaller shows that the dictionary earns its
  // place.
  auto with_dict = NetSyncWire::pack(chunk, shapes(), NetSync::dictionary());
  ASSERT_TRUE(with_dict);
  EXPECT_LT(with_dict->size(), bytes->size());
  auto again = NetSync::unpack(*with_dict);
  ASSERT_TRUE(again);
  expect_same_chunk(*again, chunk);
  // A chunk with no entries reads back with an empty list.
  NetValue bare = NetValue::record();
  // Field "e" is not set here, yet unpacking supplies an empty list, so a reader need not tell "no
  // entries" from "no field".
  bare.set("t", NetValue(1));
  auto bare_back = NetSyncWire::unpack(*NetSyncWire::pack(bare, shapes()), shapes());
  ASSERT_TRUE(bare_back);
  EXPECT_EQ(bare_back->field("e"), NetValue::list());
}

TEST(NetSyncWire, EveryRowsHostEntryRoundTripsAndNeedsNoTypeTags) {
  // A fresh instance of every row, as the host reads it: each comes back value for value, and
  // in fewer bytes than the tagged encoding spends on it.
  const auto& reg = NetSync::REG();
  // Running over the registry itself means that a new row is covered as soon as it is added, with
  // the type id being its index.
  for (std::size_t type = 0; type < reg.size(); ++type) {
    std::unique_ptr<CanvasItem> n = reg[type].make();
    if (auto* e = dynamic_cast<Enemy*>(n.get())) e->kind = "brute";
    NetList values;
    // Constructor values first, then state values: this is the order in which an entry lists them,
    // and a reader knows a value's meaning only by its place.
    for (const auto& f : reg[type].ctor) values.push_back(f.get(*n));
    for (const auto& f : reg[type].state) values.push_back(f.get(*n));
    // The position is not a round number, so it goes through wire_vec() first. The entry then
    // holds what the wire can carry, and the comparison below can be exact.
    const NetValue entry(NetList{NetValue(123456), NetValue(static_cast<int>(type)),
                                 NetSync::wire_vec(Vec2{1234.3f, 87.8f}), NetValue(values)});
    auto bytes = NetSyncWire::write_entry(entry, shapes());
    ASSERT_TRUE(bytes) << reg[type].cls;
    auto back = NetSyncWire::read_entry(*bytes, shapes());
    ASSERT_TRUE(back) << reg[type].cls;
    EXPECT_EQ(*back, entry) << reg[type].cls;
    EXPECT_LT(bytes->size(), ValueCodec::encode(entry)->size()) << reg[type].cls;
    // Told from a base above or below, the id comes back the same.
    for (std::int64_t base : {0, 1, 123456, 999999}) {
      // The id is written as a distance from the base, so writer and reader must be given the same
      // one. The bases lie below, on and above the id 123456 to cover distances of either sign and
      // zero.
      auto from = NetSyncWire::read_entry(*NetSyncWire::write_entry(entry, shapes(), base), shapes(), base);
      ASSERT_TRUE(from) << reg[type].cls << " from " << base;
      EXPECT_EQ(*from, entry) << reg[type].cls << " from " << base;
    }
  }
  // Directions arrive as the host holds them once passed through direction().
  for (Vec2 d : {Vec2{1, 0}, Vec2{0, -1}, Vec2{0.6f, 0.8f}, Vec2{}, Vec2{0.25f, 0.5f}, Vec2{3, 4}}) {
    // Passing a direction through twice must give the same as once. That lets the host keep the
    // rounded value and a client arrive at exactly the same one. Zero and (3, 4) are included
    // because the length has to survive too, not only the angle.
    const Vec2 held = NetSyncWire::direction(d);
    EXPECT_NEAR(held.x, d.x, 0.02f) << d.x << "," << d.y;
    EXPECT_NEAR(held.y, d.y, 0.02f) << d.x << "," << d.y;
    EXPECT_EQ(NetSyncWire::direction(held), held) << d.x << "," << d.y;
  }
  // A value of the wrong kind for its row cannot be written.
  EXPECT_FALSE(NetSyncWire::write_entry(mark_entry(1, "x").at(0), shapes()));
  NetValue wrong(NetList{NetValue(5), NetValue(17), NetValue(Vec2{}),
                         NetValue(NetList{NetValue(3), NetValue(-2.5), NetValue(false)})});
  EXPECT_FALSE(NetSyncWire::write_entry(wrong, shapes())) << "a number for a text";
  // The type decides how many values follow; a list of one where three belong is refused rather
  // than filled up.
  NetValue short_values(NetList{NetValue(5), NetValue(17), NetValue(Vec2{}), NetValue(NetList{NetValue("x")})});
  EXPECT_FALSE(NetSyncWire::write_entry(short_values, shapes())) << "too few values";
}

// The stated size is a separate argument so that a test can lie about it. Only its low 24 bits are
// kept.
std::vector<std::uint8_t> with_trailer(std::vector<std::uint8_t> body, std::size_t stated) {
  body.push_back(static_cast<std::uint8_t>(stated & 0xFF));
  body.push_back(static_cast<std::uint8_t>((stated >> 8) & 0xFF));
  body.push_back(static_cast<std::uint8_t>((stated >> 16) & 0xFF));
  return body;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC, 0x02.
// The cast drops the bits above the lowest byte, which the shift then brings down for the next
// round.
void put_varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// A chunk's plain bytes built by hand: the record, then the entry count, the ids' base and each
// entry.
std::vector<std::uint8_t> framed(const std::vector<std::uint8_t>& record, const std::vector<std::vector<std::uint8_t>>& entries,
                                 std::optional<std::uint64_t> count = std::nullopt, std::uint64_t base = 0) {
  std::vector<std::uint8_t> out;
  put_varint(out, record.size());
  out.insert(out.end(), record.begin(), record.end());
  // `count` can state another number of entries than are really there, which is how the table
  // below gets its false counts.
  put_varint(out, count.value_or(entries.size()));
  // The base belongs to the entries, so a frame without entries ends right after its count.
  if (count.value_or(entries.size()) > 0 && !entries.empty()) put_varint(out, base);
  for (const auto& e : entries) {
    put_varint(out, e.size());
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

// The trailer is honest here. A chunk refused after this step is refused for its content, not for
// its size.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& plain) {
  return with_trailer(*Deflate::compress(plain), plain.size());
}

TEST(NetSyncWire, UnpackRefusesEveryMalformedChunk) {
  const auto plain = *NetSyncWire::plain(sample_chunk(), shapes());
  const auto good = *Deflate::compress(plain);
  const auto record = *ValueCodec::encode(NetValue(NetRecord{{"t", NetValue(7)}}), NetSyncWire::limits());
  const auto entry = *NetSyncWire::write_entry(mark_entry(5, "a"), shapes());
  // Sound framing around the wrong things: a list where a record belongs, and a record with its
  // own "e", which is reserved for the entries that follow it.
  const auto list_plain = framed(*ValueCodec::encode(NetValue(NetList{NetValue(1)})), {});
  const auto with_e = framed(*ValueCodec::encode(NetValue(NetRecord{{"e", NetValue::list()}})), {});
  std::vector<std::uint8_t> past_end = framed(record, {entry});
  past_end.pop_back();  // the last entry's stated length runs past the end
  std::vector<std::uint8_t> extra = framed(record, {entry});
  extra.push_back(0);
  // With no entries the count is the last byte of the frame, so dropping one byte removes exactly
  // the count.
  std::vector<std::uint8_t> no_count = framed(record, {});
  no_count.pop_back();
  std::vector<std::uint8_t> record_past_end;
  put_varint(record_past_end, 500);
  record_past_end.insert(record_past_end.end(), record.begin(), record.end());
  // One byte more than a chunk may hold, yet a run of zeros deflates to very little. It is sent
  // with a stated size of 100, so inflating must stop at the stated size and not at the end of the
  // stream.
  const std::vector<std::uint8_t> zeros(NetSyncWire::MAX_PLAIN + 1, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> cut_short(good.begin(), good.end() - 2);
  // Each row breaks one thing and leaves the rest sound, so a failure points to a single check.
  // The size is tried one below and one above the truth, because it has to match exactly and not
  // merely be large enough.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"trailer only", {1, 0, 0}},
      {"size zero", with_trailer(good, 0)},
      {"stated one short", with_trailer(good, plain.size() - 1)},
      {"stated one long", with_trailer(good, plain.size() + 1)},
      {"stated past the bound", with_trailer(good, NetSyncWire::MAX_PLAIN + 1)},
      {"a bomb under a small stated size", with_trailer(*Deflate::compress(zeros), 100)},
      {"stream cut short", with_trailer(cut_short, plain.size())},
      {"not deflate at all", with_trailer(std::vector<std::uint8_t>(40, 0xFF), 40)},
      {"a list, not a record", deflated(list_plain)},
      {"entries inside the record", deflated(with_e)},
      {"the record's length past the end", deflated(record_past_end)},
      {"an entry's length past the end", deflated(past_end)},
      {"more entries stated than sent", deflated(framed(record, {entry}, 2))},
      {"more entries than any chunk holds", deflated(framed(record, {}, NetSyncWire::MAX_ENTRIES + 1))},
      {"bytes after the last entry", deflated(extra)},
      {"an ids' base past 63 bits", deflated(framed(record, {entry}, std::nullopt, UINT64_MAX))},
      {"no entry count", deflated(no_count)},
  };
  for (const Case& c : cases) EXPECT_FALSE(NetSyncWire::unpack(c.bytes, shapes())) << c.what;
  // Guards the table itself: if the untouched stream or a hand-built frame were refused too, the
  // refusals above would prove nothing.
  EXPECT_TRUE(NetSyncWire::unpack(with_trailer(good, plain.size()), shapes())) << "the same stream, honestly sized";
  EXPECT_TRUE(NetSyncWire::unpack(deflated(framed(record, {entry})), shapes())) << "a hand-built chunk";
  // Raw deflate carries no checksum, so a flipped byte may still inflate to the stated size. Then
  // the chunk is refused, or every entry that comes back is nil or fits its row as sent.
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::vector<std::uint8_t> flipped = good;
    // XOR with a value that is not zero changes the byte whatever it was, so no round tests the
    // intact stream by accident.
    flipped[at] ^= 0x5A;
    auto back = NetSyncWire::unpack(with_trailer(flipped, plain.size()), shapes());
    if (!back) continue;
    ASSERT_TRUE(back->get_record()) << at;
    const NetList* e = back->field("e").get_list(NetSyncWire::MAX_ENTRIES);
    ASSERT_NE(e, nullptr) << at;
    // Writing the entry again under the same shapes serves as the check that it fits its row. Nil
    // stands for an entry that could not be read.
    for (const NetValue& one : *e) EXPECT_TRUE(one.is_nil() || NetSyncWire::write_entry(one, shapes())) << at;
  }
}

TEST(NetSyncWire, AMalformedEntryReadsAsNothingAndTheOthersStand) {
  const auto good = *NetSyncWire::write_entry(mark_entry(5, "abc"), shapes());
  const auto missile = *NetSyncWire::write_entry(missile_entry(6, Color{0.3f, 0.1f, 0.7f, 0.55f}), shapes());
  // Both helpers take the bytes by value and return a changed copy, so the sound entry stays
  // intact for the next case.
  auto changed = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  auto plus = [](std::vector<std::uint8_t> b, std::vector<std::uint8_t> more) {
    b.insert(b.end(), more.begin(), more.end());
    return b;
  };
  // The mark's bytes: type 17, flag byte, label length 3, "abc", size, x, x, y, y, then id 5 as
  // its distance from 0.
  ASSERT_EQ(good[0], 17);
  const std::size_t flags_at = 1, text_at = 2;
  ASSERT_EQ(good[text_at], 3);
  // Distances are folded so that small ones of either sign stay short: 5 is written as 10, and 1
  // means -1. The case "an id below zero" uses just that.
  ASSERT_EQ(good.back(), 10);
  // Id 5 takes a single byte at the end, so cutting one byte and adding others swaps the id alone.
  auto id_as = [&](std::vector<std::uint8_t> id) { return plus(std::vector<std::uint8_t>(good.begin(), good.end() - 1), id); };
  // The missile's colour: its form byte, then 0.3f first.
  const std::uint8_t point_three[] = {0x9A, 0x99, 0x99, 0x3E};  // 0.3f, least significant byte first
  std::size_t colour_at = 0;
  // The colour's place is searched for rather than counted, so changes to the fields before it do
  // not matter. It takes 17 bytes: the form byte 1 and four floats of four bytes.
  for (std::size_t i = 0; i + 17 <= missile.size(); ++i)
    if (missile[i] == 1 && std::equal(std::begin(point_three), std::end(point_three), missile.begin() + static_cast<std::ptrdiff_t>(i + 1)))
      colour_at = i;
  ASSERT_GT(colour_at, 0u) << "the float form of the colour";
  std::vector<std::uint8_t> bad_float = missile;
  // The bytes 00 00 C0 7F, lowest first, make 0x7FC00000, which is a NaN. The form byte before
  // them stays valid, so only the number itself can be the reason to refuse.
  bad_float[colour_at + 1] = 0x00;
  bad_float[colour_at + 2] = 0x00;
  bad_float[colour_at + 3] = 0xC0;
  bad_float[colour_at + 4] = 0x7F;  // NaN
  // The bytes of the text are really there, one more than allowed, so the entry is refused for the
  // bound and not for running out of data.
  std::vector<std::uint8_t> long_text = {17, 0};  // type, flags
  put_varint(long_text, NetSyncWire::MAX_TEXT + 1);
  long_text.insert(long_text.end(), NetSyncWire::MAX_TEXT + 1, 'a');
  long_text.push_back(0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // 0xC3 opens a two-byte character in UTF-8, but the "b" after it cannot continue one. In the row
  // with length 40 the text would run past the end of the entry.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"type id past the table", changed(good, 0, 18)},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"a byte too many", plus(good, {0})},
      {"a type varint that never ends", std::vector<std::uint8_t>(12, 0xFF)},
      {"an id varint that never ends", id_as(std::vector<std::uint8_t>(11, 0xFF))},
      {"an id past 64 bits", id_as({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"an id below zero", id_as({0x01})},
      {"no id", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"a text that is not UTF-8", changed(good, text_at + 1, 0xC3)},
      {"a text past its bound", long_text},
      {"a text longer than the entry", changed(good, text_at, 40)},
      {"spare flag bits set", changed(good, flags_at, 0x02)},
      {"an unknown colour form", changed(missile, colour_at, 2)},
      {"a colour that is not a number", bad_float},
  };
  for (const Case& c : cases) {
    // Each case is read twice: alone, where it must fail, and then between two sound entries in a
    // chunk.
    EXPECT_FALSE(NetSyncWire::read_entry(c.bytes, shapes())) << c.what;
    const auto record = *ValueCodec::encode(NetValue(NetRecord{{"t", NetValue(3)}}), NetSyncWire::limits());
    auto chunk = NetSyncWire::unpack(deflated(framed(record, {good, c.bytes, missile})), shapes());
    ASSERT_TRUE(chunk) << c.what << ": the chunk stands";
    const NetList* e = chunk->field("e").get_list(10);
    ASSERT_TRUE(e && e->size() == 3) << c.what;
    EXPECT_EQ((*e)[0], mark_entry(5, "abc")) << c.what;
    // The broken entry keeps its place as nil. Its neighbours keep their ids, because each id is
    // told from the chunk's base and not from the entry before it; the stated lengths let the
    // reader step over the bad bytes.
    EXPECT_TRUE((*e)[1].is_nil()) << c.what;
    EXPECT_EQ((*e)[2], missile_entry(6, Color{0.3f, 0.1f, 0.7f, 0.55f})) << c.what;
  }
}

// ---- chunk cutting

NetList small_entries(int n) {
  // Ids start at 1 because zero is not a valid id for a puppet. Type 6 carries a single flag,
  // which makes these entries small enough for the counts, not the bytes, to decide the cuts.
  NetList out;
  for (int i = 0; i < n; ++i)
    out.push_back(NetValue(NetList{NetValue(i + 1), NetValue(6), NetValue(Vec2{10.0f * static_cast<float>(i), 5.0f}),
                                   NetValue(NetList{NetValue(false)})}));
  return out;
}

// Entries that deflate poorly: random texts.
std::string noise_text(Rng& rng, std::size_t n) {
  std::string noise;
  // 58 characters from "A" to "z", one byte each, so the text is valid UTF-8 and its length in
  // bytes is exactly `n`.
  for (std::size_t k = 0; k < n; ++k) noise.push_back(static_cast<char>('A' + rng.randi() % 58));
  return noise;
}

NetList bulky_entries(int n, std::size_t text_bytes) {
  // A fixed seed gives the same texts on each run, so the cuts made from them do not vary.
  Rng rng(5);
  NetList out;
  for (int i = 0; i < n; ++i)
    out.push_back(NetValue(NetList{NetValue(i + 1), NetValue(17), NetValue(Vec2{}),
                                   NetValue(NetList{NetValue(noise_text(rng, text_bytes)), NetValue(150), NetValue(false)})}));
  return out;
}

TEST(NetSyncWire, CutsBySizeWithinTheHeadAndTailCounts) {
  const NetValue status = NetValue::record();
  const NetValue none = NetValue::list();
  struct Case {
    const char* what;
    NetList entries;
    std::vector<std::size_t> counts;  // empty: only the bounds are checked
  };
  const std::vector<Case> cases = {
      {"no actors: one head", {}, {0}},
      {"23 small actors", small_entries(23), {6, 16, 1}},
      {"exactly one head and one tail", small_entries(22), {6, 16}},
      {"bulky actors", bulky_entries(40, 200), {}},
  };
  for (const Case& c : cases) {
    const auto cut = NetSyncWire::cut(c.entries, status, none, none, 9, shapes());
    ASSERT_FALSE(cut.chunks.empty()) << c.what;
    std::size_t total = 0;
    for (std::size_t i = 0; i < cut.chunks.size(); ++i) {
      EXPECT_LE(cut.chunks[i].size(), NetSyncWire::MAX_CHUNK) << c.what << " chunk " << i;
      EXPECT_LE(cut.counts[i], i == 0 ? NetSyncWire::HEAD_MAX : NetSyncWire::PER_CHUNK) << c.what;
      auto back = NetSyncWire::unpack(cut.chunks[i], shapes());
      ASSERT_TRUE(back) << c.what;
      // The status travels in the first chunk only, and its presence is what marks a head. The
      // tick is in each chunk, so a tail can be placed in time even when its head is lost.
      EXPECT_EQ(back->has("s"), i == 0) << c.what;
      EXPECT_EQ(back->field("t").get_int(0, 100), 9) << c.what << ": every chunk carries its tick";
      EXPECT_EQ(back->field("e").get_list(100)->size(), cut.counts[i]);
      total += cut.counts[i];
    }
    // Cutting may neither lose an entry nor send one twice.
    EXPECT_EQ(total, c.entries.size()) << c.what;
    if (!c.counts.empty()) {
      EXPECT_EQ(cut.counts, c.counts) << c.what;
    }
  }
  // 16 bulky entries would pass 1200 bytes: the size, not the count, cut them.
  const auto bulky = NetSyncWire::cut(bulky_entries(40, 200), status, none, none, 1, shapes());
  EXPECT_GT(bulky.chunks.size(), 3u);
  // The head is skipped because it has its own, lower limit. Even the fullest tail stays under the
  // count, so the byte limit must have closed it.
  EXPECT_LT(*std::max_element(bulky.counts.begin() + 1, bulky.counts.end()), NetSyncWire::PER_CHUNK);
}

TEST(NetSyncWire, AnEntryTooLargeForAnyChunkOrOffItsShapeIsLeftOutAlone) {
  // Type 0 of this table is twelve poorly compressing texts: well past one chunk's bytes.
  NetSyncWire::Shapes wide = shapes();
  // Works on a copy of the table; the replicator's own shapes stay as they are. Row 0 becomes one
  // list of texts so that a single entry can be made as large as needed.
  wide[0] = {NetSyncWire::Wire::TEXTS};
  Rng rng(5);
  NetList texts;
  // 2400 random characters out of 58 hold almost six bits each, about 1750 bytes even when packed
  // perfectly, which is more than one chunk's 1200.
  for (int i = 0; i < 12; ++i) texts.push_back(NetValue(noise_text(rng, 200)));
  NetList entries = small_entries(4);
  // The two bad entries end up second and fourth, with sound ones on both sides. One is too large,
  // the other gives a text for a flag; both must be skipped without ending the cut.
  entries.insert(entries.begin() + 1, NetValue(NetList{NetValue(99), NetValue(0), NetValue(Vec2{}),
                                                       NetValue(NetList{NetValue(texts)})}));
  entries.insert(entries.begin() + 3, NetValue(NetList{NetValue(98), NetValue(6), NetValue(Vec2{}),
                                                       NetValue(NetList{NetValue("open")})}));
  const auto cut = NetSyncWire::cut(entries, NetValue::record(), NetValue::list(), NetValue::list(), 1, wide,
                                    NetSyncWire::MAX_CHUNK, 0, NetSyncWire::PER_CHUNK);
  // The caller is told how many were left out, and the four sound entries are still sent.
  EXPECT_EQ(cut.dropped, 2u);
  std::size_t total = 0;
  for (std::size_t n : cut.counts) total += n;
  EXPECT_EQ(total, 4u);
  for (const auto& c : cut.chunks) EXPECT_LE(c.size(), NetSyncWire::MAX_CHUNK);
}

// ---- host and client

class NetSyncPair : public CoopPair {};

TEST_F(NetSyncPair, WithNoActorsEverySnapshotIsOneHeadWithPilotsAndStatus) {
  // Clear the host's actor layer of everything but the pilots.
  for (const auto& c : host->world->actor_layer().children())
    if (!dynamic_cast<Pilot*>(c.get())) c->queue_free();
  // Lets the queued removals happen and their frame pass before counting starts from an empty
  // `sent`.
  steps(2);
  sent.clear();
  steps(12);  // 0.2 s: four snapshots
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& bytes : sent) {
    auto c = NetSync::unpack(bytes);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->has("s"));
    // The pilots travel in their own list "p" and not among the entries, so an empty "e" beside
    // two pilots is the expected picture.
    EXPECT_EQ(c->field("e").get_list(10)->size(), 0u);
    EXPECT_EQ(c->field("p").get_list(10)->size(), 2u);
  }
  EXPECT_TRUE(client->sync()->has_status());
}

TEST_F(NetSyncPair, HostActorsBecomePuppetsWithTheirFieldsAndNoFixedStep) {
  Enemy* e = host->world->spawn_enemy("brute", {900, 700}, true);
  ASSERT_NE(e, nullptr);
  e->set_physics_process(false);  // it stands where the test puts it
  // An odd value, so that a match on the client can only come from the host and not from a
  // default.
  e->hp = 37.0f;
  // Snapshots go out every third step, so four steps hold at least one.
  steps(4);
  const int id = host->sync()->id_of(e);
  ASSERT_GT(id, 0);
  auto* copy = dynamic_cast<Enemy*>(client->sync()->node(id));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, "brute");
  EXPECT_EQ(copy->armored, e->armored);
  EXPECT_FLOAT_EQ(copy->hp, 37.0f);
  EXPECT_TRUE(copy->alerted);
  EXPECT_FALSE(copy->is_physics_processing());
  // The lookup has to work both ways, from id to node and from node to id, and the id is the
  // host's.
  EXPECT_EQ(client->sync()->id_of(copy), id);
  EXPECT_EQ(copy->get_parent(), &client->world->actor_layer());
  // It glides to where the host has it.
  e->position = {960, 700};
  // Two snapshot intervals: one to hear of the new place and one to glide there. The puppet has no
  // fixed step, so the movement is the replicator's doing.
  steps(6);
  EXPECT_NEAR(copy->position.x, 960.0f, 1.0f);
}

TEST_F(NetSyncPair, AFreedActorIsNamedInTheNextSixHeads) {
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  steps(4);
  // The id is read while the actor still lives; once it is freed there is no node left to ask
  // with.
  const int id = host->sync()->id_of(e);
  e->queue_free();
  steps(1);
  int named = 0;
  for (int i = 0; i < 8; ++i) {
    // Building a snapshot by hand uses up one of the heads that name the id, just as sending one
    // does. Eight builds are two more than needed, so the test also sees the naming stop.
    NetValue snap = host->sync()->build_snapshot();
    for (const NetValue& g : *snap.field("g").get_list(100))
      if (g.get_int(0, 1 << 30) == id) ++named;
  }
  EXPECT_EQ(named, NetSync::GONE_HEADS);
}

TEST_F(NetSyncPair, APuppetWhoseGoneHeadsWereAllLostGoesOneSecondAfterItsLastEntry) {
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  steps(4);
  const int id = host->sync()->id_of(e);
  ASSERT_NE(client->sync()->node(id), nullptr);
  e->queue_free();
  // The six heads that name it are lost; later ones arrive.
  int heads_lost = 0;
  // `keep` decides the fate of each chunk on its way to the client; false loses it. Only the first
  // six heads are lost here, so those that arrive later no longer name the id and the puppet must
  // go by its age.
  keep = [&](const std::vector<std::uint8_t>& bytes) {
    if (is_head(bytes) && heads_lost < NetSync::GONE_HEADS) {
      ++heads_lost;
      return false;
    }
    return true;
  };
  steps(24);  // 0.4 s
  EXPECT_NE(client->sync()->node(id), nullptr) << "still within its second";
  const double took = [&] {
    for (int i = 0; i < 120; ++i) {
      steps(1);
      // 24 frames have already passed and the current one counts too, so i = 0 stands for 25. The
      // last entry may have been sent a few frames before the actor was freed, hence the lower
      // bound just under a second. 99 means that it never went.
      if (!client->sync()->node(id)) return (i + 25) / 60.0;
    }
    return 99.0;
  }();
  EXPECT_GT(took, 0.95);
  EXPECT_LT(took, 1.1);
}

// Enough standing enemies that some ride in tails.
std::vector<Enemy*> crowd_of(World& w, int n) {
  std::vector<Enemy*> crowd;
  for (int i = 0; i < n; ++i) {
    Enemy* e = w.spawn_enemy("skitter", {700.0f + 30.0f * static_cast<float>(i), 700}, true);
    e->set_physics_process(false);
    // Health and its maximum rise together, so the enemies are not hurt ones with a huge maximum.
    e->hp = e->max_hp = 1e6f;  // the pilots' drones must not thin the crowd
    crowd.push_back(e);
  }
  return crowd;
}

// A client that heard nothing for a while (a hitch, a full socket) keeps the puppets the host
// still has, even those whose tail is lost again in the first tick after the gap, and drops
// the one that left within half a second of hearing again.
TEST_F(NetSyncPair, AfterAGapInEveryChunkOnlyTheDepartedPuppetGoes) {
  // Twelve are more than the six entries a head can hold, so part of the crowd travels in tails
  // and the lost tail matters.
  std::vector<Enemy*> crowd = crowd_of(*host->world, 12);
  steps(4);
  std::vector<std::pair<int, Handle<Node>>> puppets;
  for (Enemy* e : crowd) {
    const int id = host->sync()->id_of(e);
    ASSERT_NE(client->sync()->node(id), nullptr);
    // The handle is kept beside the id. A puppet removed and made again would have the same id but
    // not be the same node, and only the handle can tell.
    puppets.emplace_back(id, Handle<Node>(client->sync()->node(id)));
  }
  const int leaver = puppets.back().first;
  keep = [](const std::vector<std::uint8_t>&) { return false; };
  steps(30);
  // The leaver goes in the middle of the silence. The sixty steps after it send about twenty
  // snapshots, so the heads that name it are long over when the client hears again.
  crowd.back()->queue_free();
  steps(60);  // 1.5 s without a chunk
  int heads = 0;
  // While exactly one head has been heard, only heads pass. From the second head on the condition
  // is true for tails as well.
  keep = [&](const std::vector<std::uint8_t>& bytes) {
    if (is_head(bytes)) ++heads;
    return heads != 1 || is_head(bytes);  // the first tick's tails are lost too
  };
  steps(36);
  for (const auto& [id, h] : puppets) {
    if (id == leaver) {
      EXPECT_EQ(client->sync()->node(id), nullptr) << "gone within ten ticks heard after the gap";
      continue;
    }
    // Had the host's own actor died meanwhile, a missing puppet would be right and the check below
    // would say nothing about the gap.
    ASSERT_NE(host->sync()->node(id), nullptr) << "the host's actor " << id << " must live for this to say anything";
    EXPECT_TRUE(h.get() && h.get() == client->sync()->node(id)) << "puppet " << id << " was replaced";
  }
}

TEST_F(NetSyncPair, WithEveryHeadLostADepartedPuppetStillGoesInItsSecond) {
  std::vector<Enemy*> crowd = crowd_of(*host->world, 12);
  steps(4);
  const int id = host->sync()->id_of(crowd.front());
  ASSERT_NE(client->sync()->node(id), nullptr);
  keep = [](const std::vector<std::uint8_t>& bytes) { return !is_head(bytes); };
  // The heads that would name the id are the very chunks being lost, so only the age of the last
  // entry can remove the puppet.
  crowd.front()->queue_free();
  int frames = 0;
  // The limit of three seconds ends the loop if the puppet never goes; the upper bound below then
  // fails.
  while (client->sync()->node(id) && frames < 180) {
    steps(1);
    ++frames;
  }
  EXPECT_GT(frames / 60.0, 0.9);
  EXPECT_LT(frames / 60.0, 1.1) << "the tails alone bring the second to an end";
}

TEST_F(NetSyncPair, TheLocalPilotKeepsItsPositionWhileHostFieldsFollow) {
  steps(2);
  Pilot* own = client->world->local_pilot();
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->peer_id, 2);
  Pilot* copy = host->world->pilot_for(2);
  ASSERT_NE(copy, nullptr);
  // The two copies of the same mech are set apart on purpose. If the host's position were taken
  // over, the client's would jump to (300, 300).
  own->position = {500, 400};
  copy->position = {300, 300};
  copy->net_pos = copy->position;
  copy->hp = 41.0f;
  copy->shield = 3.0f;
  copy->grenades = 0;
  copy->missile_cd = 2.5f;
  copy->add_chip("rapid");
  copy->add_chip("rapid");
  ASSERT_GE(copy->chip_level("rapid"), 1);
  // Host steps until a snapshot goes; the client's own mech does not move in between.
  const std::size_t before = sent.size();
  // Six steps are twice the snapshot interval. The loop stops at the first snapshot, so the fields
  // are compared before the host's copy has time to change much.
  for (int i = 0; i < 6 && sent.size() == before; ++i) {
    client->tree.step_frame(SceneTree::FIXED_STEP);
    host->step();
  }
  ASSERT_GT(sent.size(), before);
  EXPECT_EQ(own->position, (Vec2{500, 400}));
  EXPECT_FLOAT_EQ(own->hp, copy->hp);
  // The tolerance is the step of that grid: 3.0 or 2.5 may come back up to 1/256 off, while hp and
  // whole numbers are compared more tightly.
  EXPECT_NEAR(own->shield, copy->shield, 1.0 / 256) << "reals travel on a fine grid";
  EXPECT_EQ(own->grenades, copy->grenades);
  EXPECT_NEAR(own->missile_cd, copy->missile_cd, 1.0 / 256);
  EXPECT_EQ(own->chip_level("rapid"), copy->chip_level("rapid")) << "levels travel with the upgrades";
  EXPECT_EQ(own->chips, copy->chips);
  // And the other pilot, the host's own mech, glides to the host's position.
  Pilot* lead = client->world->pilot_for(1);
  host->world->pilot_for(1)->position = {700, 200};
  steps(8);
  // Here the position does follow. On the client the lead pilot is a puppet without a fixed step,
  // unlike the client's own mech, which moves itself.
  EXPECT_NEAR(lead->position.x, 700.0f, 1.0f);
  EXPECT_EQ(lead->net_role, Pilot::ROLE_PUPPET);
  EXPECT_FALSE(lead->is_physics_processing());
}

TEST_F(NetSyncPair, AnAlarmChangeRaisesAlarmChangedOnceOnTheClient) {
  std::vector<int> heard;
  client->game->alarm_changed.connect([&](int level) { heard.push_back(level); });
  steps(4);
  host->world->get_director()->alarm = 2;
  // Twenty steps carry about six snapshots with the same level. The signal must follow the change,
  // not each snapshot that repeats it.
  steps(20);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  EXPECT_EQ(client->world->get_director()->alarm, 2);
}

TEST_F(NetSyncPair, TheClientShowsTheHostObjectiveAndWaitsBeforeTheFirstHead) {
  // No step has run yet, so the client has no status and must show a line of its own instead of
  // working out an objective locally.
  EXPECT_EQ(json::get_text(client->world->objective_status(), "line", ""), "WAITING FOR THE HOST");
  steps(4);
  EXPECT_EQ(client->world->objective_status(), host->world->objective_status());
  EXPECT_EQ(client->world->objective_point(), host->world->objective_point());
}

TEST_F(NetSyncPair, TheClientSendsItsOwnMechThirtyTimesASecondAndTheHostCopyFollows) {
  steps(2);
  // Inputs sent while the pair was starting up would spoil the count for the one second that
  // follows.
  inputs.clear();
  client->world->local_pilot()->position = {420, 330};
  steps(60);
  EXPECT_NEAR(static_cast<double>(inputs.size()), 30.0, 1.0);
  // The input lands in net_pos, the place the host's copy is steered towards, so this is the field
  // to compare.
  EXPECT_EQ(host->world->pilot_for(2)->net_pos, (Vec2{420, 330}));
}

TEST_F(NetSyncPair, AClientInputThatDoesNotFitIsIgnoredWhole) {
  steps(2);
  Pilot* copy = host->world->pilot_for(2);
  ASSERT_NE(copy, nullptr);
  // Kept so that a refused input shows as no change at all.
  const Vec2 kept = copy->net_pos;
  auto input = [](NetValue pos, NetValue vel, NetValue aim, NetValue manual, NetValue automatic) {
    NetValue in = NetValue::record();
    in.set("pos", std::move(pos));
    in.set("vel", std::move(vel));
    in.set("aim", std::move(aim));
    in.set("manual", std::move(manual));
    in.set("auto", std::move(automatic));
    return in;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Vec2 p{640, 480};
  struct Case {
    const char* what;
    NetValue in;
  };
  // Each row after the first differs from a sound input in one field. Several have a good position
  // of (640, 480), so taking the fields one by one before checking the rest would move net_pos and
  // be noticed.
  const std::vector<Case> cases = {
      {"not a record", NetValue(NetList{NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true)})},
      {"position a number", input(NetValue(3), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"position not finite", input(NetValue(Vec2{inf, 0}), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"speed past any dash", input(NetValue(p), NetValue(Vec2{1e7f, 0}), NetValue(Vec2{1, 0}), NetValue(true), NetValue(true))},
      {"aim far from a unit", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{50, 0}), NetValue(true), NetValue(true))},
      {"fire flag a text", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue("yes"), NetValue(true))},
      {"auto-aim missing", input(NetValue(p), NetValue(Vec2{}), NetValue(Vec2{1, 0}), NetValue(true), NetValue())},
  };
  for (const Case& c : cases) {
    host->world->net_remote_input(2, c.in);
    EXPECT_EQ(copy->net_pos, kept) << c.what;
  }
  const NetValue good = input(NetValue(p), NetValue(Vec2{10, 0}), NetValue(Vec2{0, 1}), NetValue(true), NetValue(false));
  // Peer 1 is the host itself. Even a sound input under that number must not steer its mech, so
  // net_pos stays at zero.
  host->world->net_remote_input(1, good);
  EXPECT_EQ(host->world->pilot_for(1)->net_pos, Vec2{}) << "the host's own mech takes no input";
  host->world->net_remote_input(2, good);
  EXPECT_EQ(copy->net_pos, p);
  EXPECT_TRUE(copy->net_manual);
  EXPECT_FALSE(copy->net_auto);
}

TEST_F(NetSyncPair, ATailWhoseHeadWasLostStartsItsOwnGlide) {
  // With 23 extra enemies a snapshot does not fit into one head and one tail, so there are tails
  // in plenty to be heard without it.
  for (int i = 0; i < 23; ++i) host->world->spawn_enemy("skitter", {400.0f + 20.0f * static_cast<float>(i), 900}, true);
  steps(4);
  // Only tails get through for a while.
  keep = [](const std::vector<std::uint8_t>& bytes) { return !is_head(bytes); };
  // Nine steps are three snapshot ticks without a head.
  steps(9);
  NetSync* s = client->sync();
  // Less than 0.02 s is about one frame, so the clock was restarted by the newest tail. The gap of
  // 0.05 s is the three frames between snapshots, measured from tails alone.
  EXPECT_LT(s->since_head(), 0.02) << "a tail of a newer tick restarts the glide clock";
  EXPECT_NEAR(s->gap(), 0.05, 0.02);
  EXPECT_EQ(s->tick(), host->sync()->tick());
}

// A chunk of our own, for the malformed-input table.
NetValue chunk_with(NetList entries, std::int64_t tick) {
  // Goes straight to apply(), past packing and its shape checks. That is the only way to hand the
  // client values that the writer would refuse.
  NetValue c = NetValue::record();
  c.set("t", NetValue(tick));
  c.set("e", NetValue(std::move(entries)));
  return c;
}

NetValue cache_entry(int id, NetValue opened, Vec2 at = {600, 600}) {
  // `opened` is taken as a plain value and not as a bool, so a test can put a text or a number
  // where the flag belongs.
  return NetValue(NetList{NetValue(id), NetValue(6), NetValue(at), NetValue(NetList{std::move(opened)})});
}

TEST_F(NetSyncPair, EntriesThatDoNotFitTheirFieldsAreDroppedAloneAndNothingElse) {
  const float inf = std::numeric_limits<float>::infinity();
  // An enemy's values as a host would send them, with its kind replaced.
  auto enemy_values = [](const char* kind) {
    // The values are read off a real enemy through its registry row, so their number, order and
    // kinds are right and the name of the kind is the only thing that can be wrong.
    Enemy model;
    model.kind = kind;
    const auto& row = NetSync::REG()[0];
    NetList v;
    for (const auto& f : row.ctor) v.push_back(f.get(model));
    for (const auto& f : row.state) v.push_back(f.get(model));
    return v;
  };
  struct Case {
    const char* what;
    NetValue entry;
  };
  // The rows cover each part of an entry in turn: type, number of values, kind of value, position
  // and id. Infinity stands for a position off the map, and an id in the pilots' range must never
  // become an ordinary puppet.
  const std::vector<Case> cases = {
      {"type id past the table", NetValue(NetList{NetValue(50), NetValue(99), NetValue(Vec2{}), NetValue(NetList{})})},
      {"negative type id", NetValue(NetList{NetValue(51), NetValue(-1), NetValue(Vec2{}), NetValue(NetList{NetValue(true)})})},
      {"one value too many", NetValue(NetList{NetValue(52), NetValue(6), NetValue(Vec2{}),
                                              NetValue(NetList{NetValue(true), NetValue(true)})})},
      {"no values", NetValue(NetList{NetValue(53), NetValue(6), NetValue(Vec2{}), NetValue(NetList{})})},
      {"a text for a flag", cache_entry(54, NetValue("yes"))},
      {"position not a vector", NetValue(NetList{NetValue(55), NetValue(6), NetValue(3), NetValue(NetList{NetValue(true)})})},
      {"position far off any map", cache_entry(56, NetValue(true), Vec2{inf, 0})},
      {"id zero", cache_entry(0, NetValue(true))},
      {"id in the pilots' range", cache_entry(NetSync::PILOT_ID_BASE + 1, NetValue(true))},
      {"an enemy kind no table knows", NetValue(NetList{NetValue(57), NetValue(0), NetValue(Vec2{}),
                                                        NetValue(enemy_values("dragon"))})},
      {"a short entry", NetValue(NetList{NetValue(58), NetValue(6)})},
      {"an entry that is a record", NetValue::record()},
  };
  steps(4);
  const std::size_t before = client->sync()->puppet_count();
  NetList entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  // The two sound entries come last, so they are reached only if the bad ones before them do not
  // stop the reading.
  entries.push_back(cache_entry(60, NetValue(true)));
  entries.push_back(NetValue(NetList{NetValue(61), NetValue(0), NetValue(Vec2{700, 700}),
                                     NetValue(enemy_values("skitter"))}));
  // One tick past the client's latest, so the chunk counts as newer than what it has already
  // taken.
  client->sync()->apply(chunk_with(entries, client->sync()->tick() + 1));
  EXPECT_EQ(client->sync()->puppet_count(), before + 2) << "only the two good entries made puppets";
  auto* cache = dynamic_cast<Cache*>(client->sync()->node(60));
  ASSERT_NE(cache, nullptr);
  EXPECT_TRUE(cache->opened);
  EXPECT_NE(dynamic_cast<Enemy*>(client->sync()->node(61)), nullptr);
  // Ids 50 to 58 can be looked up directly. The rows with id zero, the pilot id and the plain
  // record are covered by the puppet count above.
  for (int id = 50; id <= 58; ++id) EXPECT_EQ(client->sync()->node(id), nullptr) << id;
  // A bad value for a puppet that exists leaves it as it was.
  client->sync()->apply(chunk_with({cache_entry(60, NetValue(3.5))}, client->sync()->tick() + 1));
  EXPECT_TRUE(cache->opened);
}

TEST_F(NetSyncPair, AMalformedHeadKeepsThePilotsAndStatusItCannotRead) {
  steps(4);
  Pilot* lead = client->world->pilot_for(1);
  const float hp = lead->hp;
  NetValue c = chunk_with({}, client->sync()->tick() + 1);
  // Both lists have the right length, so the kinds of the values are the only ground for refusing
  // them.
  NetList view(NetSync::PILOT_VIEW().size(), NetValue(0.0));
  NetList auth(NetSync::PILOT_AUTH().size(), NetValue(1.0));  // flags and lists given as numbers
  c.set("p", NetValue(NetList{NetValue(NetList{NetValue(1), NetValue(Vec2{}), NetValue(view), NetValue(auth)})}));
  NetValue s = NetValue::record();
  // 9 is a number but not an alarm level, and the objective is a text. Only the point is sound,
  // and it must be taken although its neighbours are not.
  s.set("alarm", NetValue(9));
  s.set("obj", NetValue("not a record"));
  s.set("pt", NetValue(Vec2{1, 2}));
  c.set("s", s);
  c.set("g", NetValue("not a list"));
  const Json obj_before = client->world->objective_status();
  const int alarm_before = client->world->get_director()->alarm;
  client->sync()->apply(c);
  // The refused list offered 1.0 throughout. The pilot's health staying as it was shows that no
  // part of it was taken over.
  EXPECT_FLOAT_EQ(lead->hp, hp);
  EXPECT_EQ(client->world->get_director()->alarm, alarm_before);
  EXPECT_EQ(client->world->objective_status(), obj_before);
  EXPECT_EQ(client->world->objective_point(), (Vec2{1, 2})) << "what does fit is still taken";
}

TEST_F(NetSyncPair, ALandedShellOnTheClientWaitsForTheHostsRemovalInsteadOfComingBack) {
  steps(2);
  Shell* shell = host->world->lob_shell({600, 600}, {900, 600});
  steps(3);
  const int id = host->sync()->id_of(shell);
  Node* copy = client->sync()->node(id);
  ASSERT_NE(copy, nullptr);
  // The client's copy flies ahead on its own frames and lands before the host's does.
  static_cast<Shell*>(copy)->_t = static_cast<Shell*>(copy)->_dur;
  client->tree.step_frame(SceneTree::FIXED_STEP);
  steps(2);
  // The host still lists the shell, so freeing the copy on landing would make the next snapshot
  // create a new one. It is hidden instead and keeps its id until the host lets go.
  EXPECT_EQ(client->sync()->node(id), copy) << "the same puppet, not a fresh one";
  EXPECT_FALSE(static_cast<CanvasItem*>(copy)->visible);
  for (int i = 0; i < 120 && client->sync()->node(id); ++i) steps(1);
  EXPECT_EQ(client->sync()->node(id), nullptr) << "gone with the host's";
}

TEST_F(NetSyncPair, AfterTheMissionIsFinishedSnapshotsAreIgnored) {
  steps(4);
  Enemy* e = host->world->spawn_enemy("skitter", {900, 700}, true);
  // Only the client is finished; the host goes on sending. The enemy was spawned just before and
  // was never heard of, so a puppet for it could only come from a snapshot taken after the end.
  client->world->finished = true;
  steps(4);
  EXPECT_EQ(client->sync()->node(host->sync()->id_of(e)), nullptr);
}

// A mission that leaves the tree after the next one registered must not unhook the next one.
TEST(NetSyncWorld, AMissionRegistersWithNetAndALeavingOneUnhooksOnlyItself) {
  SceneTree tree;
  Game* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
  Net* net = tree.root()->add_child(std::make_unique<Net>());
  auto mission = [&] {
    auto w = std::make_unique<World>();
    w->game = game;
    w->net_mode = World::NET_HOST;
    // Host mode with two players is what gives the world its replicator, which the checks on
    // `sync` below rely on.
    w->net_players = {1, 2};
    w->setup("earth_01", 1, Json::object());
    return tree.root()->add_child(std::move(w));
  };
  World* first = mission();
  EXPECT_EQ(net->world_node(), first);
  ASSERT_NE(first->sync.get(), nullptr);
  EXPECT_EQ(first->sync->get_name(), "NetSync");
  first->queue_free();  // as the router swaps screens: the old one goes at the end of the frame
  // The first mission is only queued for removal, so for a moment both are in the tree and the
  // newer one has taken over the registration.
  World* second = mission();
  EXPECT_EQ(net->world_node(), second);
  // The first mission leaves at the end of this frame. It may clear the registration only if it
  // still holds it, otherwise the running mission would be cut off from the network.
  tree.step_frame(SceneTree::FIXED_STEP);
  EXPECT_EQ(net->world_node(), second) << "the first one's leaving kept the second";
  EXPECT_TRUE(net->has_world());
  // The second one does hold it, so its leaving must clear the registration and keep Net from
  // pointing at a world that is gone.
  tree.root()->remove_child(second);
  EXPECT_FALSE(net->has_world());
}

}  // namespace
}  // namespace zorvat::test
