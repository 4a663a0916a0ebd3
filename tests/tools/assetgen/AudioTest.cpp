/*
 * Generates sounds, music and fonts into temporary folders and judges them mostly by the bytes on
 * disk. Two small parsers, one for RIFF chunks and one for MPEG frame headers, turn the files into
 * numbers that the tests hold to limits on length and level. Tests on the fixture start with an
 * empty folder of their own, while the synth and sequencer tests work in memory. The name lists
 * are the yardstick for what has to be generated.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/FontCopy.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/Mp3Encoder.hpp"
#include "tools/assetgen/MusicSequencer.hpp"
#include "tools/assetgen/SoundSynth.hpp"

namespace fs = std::filesystem;
using namespace zorvat::assetgen;

namespace {

// Every sound the game asks for by name.
const char* const SOUND_NAMES[] = {
    "shot_pulse", "shot_scatter", "shot_rail", "shot_arc", "hit", "die_bug", "die_machine",
    "hurt", "alarm", "shield_down", "enemy_shot", "melee", "shot_rocket", "shot_torch",
    "boom_small", "tractor", "iko", "deploy", "objective", "cache", "pickup", "boom", "dash",
    "gadget", "zorvation", "click", "wave", "spotted", "laser_charge", "laser_fire", "win",
    "lose", "drop", "clink"};
// The stem is also the sequencer's track name: hangar.mp3 is rendered from "hangar".
const char* const MUSIC_FILES[] = {"hangar.mp3", "defense.mp3", "offense.mp3", "infiltration.mp3"};

// A file that cannot be opened gives an empty vector, so an equality check between two files needs
// proof elsewhere that they exist.
std::vector<std::uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes 44 AC 00 00 give 0xAC44 = 44100. The top byte is widened to unsigned first, since
// shifting it as an int could run into the sign bit. The caller makes sure four bytes remain.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// ok turns true once a data chunk has been read after a format chunk; until then the samples mean
// nothing.
struct Wav {
  bool ok = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks rather than assuming a 44-byte header.
Wav read_wav(const fs::path& p) {
  Wav w;
  auto b = read_bytes(p);
  // The RIFF header is 12 bytes: the id, a size and the form type. The chunks follow it.
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return w;
  bool have_fmt = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    std::uint32_t size = le32(b, at + 4);
    std::size_t body = at + 8;
    // A chunk that claims more bytes than remain ends the walk before its body is touched.
    if (body + size > b.size()) return w;
    // The last field read, bits per sample, fills bytes 14 and 15, hence the minimum of 16.
    if (id == "fmt " && size >= 16) {
      w.format = le16(b, body);
      w.channels = le16(b, body + 2);
      w.rate = static_cast<int>(le32(b, body + 4));
      w.bits = le16(b, body + 14);
      have_fmt = true;
    } else if (id == "data" && have_fmt) {
      // Reads 16-bit samples whatever the header says; the test checks the bit depth itself. An
      // odd last byte is dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<std::int16_t>(le16(b, body + i)));
      w.ok = true;
    }
    // Chunks are padded to an even length: a body of 5 bytes at 20 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return w;
}

// Duration of an MPEG-1 Layer III file from its frame headers.
struct Mp3Info {
  // An MPEG-1 Layer III frame holds 1152 samples, so 2297 frames at 44100 Hz last about 60.0
  // seconds.
  int frames = 0, rate = 0;
  bool all_frames_synced = false;
  double seconds() const { return rate > 0 ? frames * 1152.0 / rate : 0.0; }
};
Mp3Info read_mp3(const fs::path& p) {
  // Indexed by the header's 4-bit and 2-bit fields. The zeros stand for free-format and reserved
  // values, which the walk refuses.
  static const int KBPS[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int RATES[] = {44100, 48000, 32000, 0};
  Mp3Info info;
  auto b = read_bytes(p);
  std::size_t at = 0;
  // An ID3v2 tag stores its size in four bytes of 7 bits each, without its own 10-byte header: 00
  // 00 02 01 is 2 * 128 + 1 = 257, so audio starts at 267.
  if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    at = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  while (at + 4 <= b.size()) {
    // The mask drops the lowest bit, which tells whether a checksum follows, so FA and FB both
    // match.
    bool sync = b[at] == 0xFF && (b[at + 1] & 0xFE) == 0xFA;  // MPEG-1, Layer III
    int kbps = KBPS[b[at + 2] >> 4], rate = RATES[(b[at + 2] >> 2) & 3];
    // Returning here leaves all_frames_synced false, so stray bytes between frames fail the test.
    if (!sync || kbps == 0 || rate == 0) return info;
    info.rate = rate;
    // Whole division, plus one byte when the padding bit is set: 128 kbps at 44100 Hz gives 417 or
    // 418. One byte out and the next header would be missed.
    std::size_t len = 144 * static_cast<std::size_t>(kbps) * 1000 / static_cast<std::size_t>(rate) + ((b[at + 2] >> 1) & 1);
    std::string head(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 64)));
    // The encoder's leading information frame carries no music, so it is stepped over but not
    // counted. Once a frame has been counted, the same letters inside audio data no longer matter.
    bool tag_frame = info.frames == 0 && (head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos);
    if (!tag_frame) ++info.frames;
    at += len;
  }
  // A last frame cut short carries the position past the end, and trailing bytes leave it short.
  // An empty file counts as synced with no frames, so the length check has to reject it.
  info.all_frames_synced = at == b.size();
  return info;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name together keep parallel runs out of one another's folders.
    dir = fs::temp_directory_path() / ("zorvat_audio_" + std::to_string(getpid()) + "_" + t->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AudioTest, EverySoundIsAnAudibleUnclippedShortMonoWav) {
  ASSERT_TRUE(generate_sounds(dir.string()));
  std::vector<std::vector<std::int16_t>> seen;
  for (const char* name : SOUND_NAMES) {
    SCOPED_TRACE(name);
    Wav w = read_wav(dir / "sfx" / (std::string(name) + ".wav"));
    ASSERT_TRUE(w.ok);
    // Format 1 is uncompressed PCM, which the sample reading above takes for granted.
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 44100 || w.rate == 22050);
    double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 2.5);
    int peak = 0;
    // Widened to int before abs, so the lowest sample, -32768, counts as 32768.
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The floor is 8191, a quarter of full scale.
    EXPECT_GT(peak, 32767 / 4) << "too quiet to level against the others";
    EXPECT_LT(peak, 32000) << "at or near full scale";
    // Clean edges: a sound that starts or stops mid-wave clicks.
    EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 200);
    EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200);
    // Compares whole sample vectors with those of the sounds already read, so each pair is
    // compared once.
    for (const auto& other : seen) EXPECT_NE(other, w.samples) << "two names share one sound";
    seen.push_back(w.samples);
  }
}

TEST_F(AudioTest, SoundsRepeatByteForByte) {
  ASSERT_TRUE(generate_sounds((dir / "a").string()));
  ASSERT_TRUE(generate_sounds((dir / "b").string()));
  for (const char* name : SOUND_NAMES) {
    std::string file = std::string(name) + ".wav";
    EXPECT_EQ(read_bytes(dir / "a" / "sfx" / file), read_bytes(dir / "b" / "sfx" / file)) << name;
  }
}

// Sorted equality ignores order but catches a missing name, an extra one and a duplicate.
TEST(SoundSynth, KnowsExactlyTheGamesSounds) {
  std::vector<std::string> expected(std::begin(SOUND_NAMES), std::end(SOUND_NAMES));
  std::vector<std::string> names = SoundSynth::names();
  std::sort(expected.begin(), expected.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(SoundSynth::render("no_such_sound").empty());
}

TEST_F(AudioTest, MusicTracksAreMp3LoopsOfOneToTwoMinutes) {
  ASSERT_TRUE(generate_music(dir.string()));
  for (const char* file : MUSIC_FILES) {
    SCOPED_TRACE(file);
    Mp3Info mp3 = read_mp3(dir / "music" / file);
    EXPECT_TRUE(mp3.all_frames_synced);
    EXPECT_GE(mp3.seconds(), 60.0);
    EXPECT_LE(mp3.seconds(), 120.0);
    std::string track = fs::path(file).stem().string();
    // Frames over the sample rate give seconds. An MP3 frame at 44100 Hz lasts about 0.026 s, so
    // the 0.1 allowed below has room for three whole ones.
    double loop = static_cast<double>(MusicSequencer::loop_frames(track)) / MusicSequencer::RATE;
    // The encoder pads to whole frames and adds its start-up delay, no more.
    EXPECT_NEAR(mp3.seconds(), loop, 0.1);
  }
  for (const auto& entry : fs::directory_iterator(dir / "music"))
    EXPECT_EQ(entry.path().extension(), ".mp3") << "temporary file left behind: " << entry.path();
}

TEST(MusicSequencer, LoopJoinsWithoutASeamOrAGap) {
  const std::string track = "offense";
  std::vector<float> pcm = MusicSequencer::render(track);
  long frames = MusicSequencer::loop_frames(track);
  // Samples are interleaved: frame i of channel ch is at 2 * i + ch, and the indexing below
  // depends on this size.
  ASSERT_EQ(pcm.size(), static_cast<std::size_t>(frames) * MusicSequencer::CHANNELS);
  const std::size_t n = static_cast<std::size_t>(frames);
  for (std::size_t ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    // Steps between neighbouring samples show how fast the music normally moves, which gives a
    // measure for the jump from the last frame back to the first.
    std::vector<float> steps;
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      float x = pcm[2 * i + ch];
      total += static_cast<double>(x) * x;
      if (i > 0) steps.push_back(std::fabs(x - pcm[2 * (i - 1) + ch]));
    }
    // Takes the 99.9th percentile instead of the largest step, so one click inside the track
    // cannot raise the limit. Of 100000 steps at most 99 are larger. nth_element puts just that
    // position in order, which is cheaper than a full sort.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    float p999 = steps[steps.size() * 999 / 1000];
    float wrap = std::fabs(pcm[ch] - pcm[2 * (n - 1) + ch]);
    EXPECT_LE(wrap, p999) << "the end does not run into the start";
    // Neither side of the join fades to silence: the loop keeps playing through it.
    auto window_rms = [&](std::size_t from) {
      double s = 0.0;
      const std::size_t len = MusicSequencer::RATE / 10;
      for (std::size_t i = 0; i < len; ++i) s += static_cast<double>(pcm[2 * (from + i) + ch]) * pcm[2 * (from + i) + ch];
      return std::sqrt(s / static_cast<double>(len));
    };
    double overall = std::sqrt(total / static_cast<double>(n));
    // The first and last tenth of a second must each reach a fifth of the channel's overall
    // loudness.
    EXPECT_GT(window_rms(0), 0.2 * overall);
    EXPECT_GT(window_rms(n - MusicSequencer::RATE / 10), 0.2 * overall);
  }
  float peak = 0.0f;
  for (float x : pcm) peak = std::max(peak, std::fabs(x));
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.3f);
  // A name that is no track renders to nothing and has length 0.
  EXPECT_TRUE(MusicSequencer::render("rescue").empty());
  EXPECT_EQ(MusicSequencer::loop_frames("rescue"), 0);
}

TEST(MusicSequencer, VoicesRunningPastTheEndContinueAtTheStart) {
  struct Case {
    long start;
    std::size_t length;
    std::vector<std::size_t> frames;  // where the voice's samples land, in order
  };
  // The loop is 10 frames long. Start -2 folds to frame 8, where a plain % would leave -2, and
  // start 27 folds to 7.
  const Case cases[] = {
      {2, 3, {2, 3, 4}},
      {8, 4, {8, 9, 0, 1}},          // a tail over the loop point
      {-2, 3, {8, 9, 0}},            // a pickup before the downbeat
      {27, 2, {7, 8}},               // starts beyond the loop: folded back in
      {5, 12, {5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6}},  // longer than the loop: adds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    std::vector<float> loop(20, 0.0f), expected(20, 0.0f);
    std::vector<float> voice;
    // Samples count 1, 2, 3, so one landing on the wrong frame changes the result. In the
    // 12-sample case frame 5 gets 1 + 11 = 12, hence 6 on the left and 24 on the right.
    for (std::size_t i = 0; i < c.length; ++i) voice.push_back(static_cast<float>(i + 1));
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      expected[2 * c.frames[i]] += voice[i] * 0.5f;
      expected[2 * c.frames[i] + 1] += voice[i] * 2.0f;
    }
    MusicSequencer::add_wrapped(loop, c.start, voice, 0.5f, 2.0f);
    // Exact comparison works because these sums of halves and whole numbers have exact float
    // values.
    EXPECT_EQ(loop, expected);
  }
}

TEST_F(AudioTest, EncoderReportsAFailedRun) {
  ::testing::internal::CaptureStderr();
  // The input does not exist, so the run must return false, name lame on stderr and leave neither
  // the output nor its .part file behind.
  EXPECT_FALSE(Mp3Encoder::encode((dir / "missing.wav").string(), (dir / "out.mp3").string()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("lame"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out.mp3"));
  EXPECT_FALSE(fs::exists(dir / "out.mp3.part"));
}

TEST_F(AudioTest, FontsAreCopiedFromThePackages) {
  // A stand-in package tree, so the test does not depend on what npm installed.
  fs::path modules = dir / "node_modules";
  std::vector<FontCopy::Source> sources = FontCopy::sources(modules.string());
  ASSERT_EQ(sources.size(), 4u);
  for (const auto& s : sources) {
    if (s.to == "symbols.ttf") continue;
    fs::create_directories(fs::path(s.from).parent_path());
    // The content carries the target name, so two fonts swapped on the way would show.
    std::ofstream(s.from, std::ios::binary) << "font:" << s.to;
  }
  ASSERT_TRUE(copy_fonts((dir / "out").string(), modules.string()));
  const char* const files[] = {"rajdhani-latin-700-normal.woff2", "rajdhani-latin-600-normal.woff2",
                               "share-tech-mono-latin-400-normal.woff2", "symbols.ttf"};
  for (const char* f : files) {
    SCOPED_TRACE(f);
    auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.to == f; });
    ASSERT_NE(it, sources.end());
    auto copied = read_bytes(dir / "out" / "fonts" / f);
    // Two unreadable files would compare equal as empty, so the copy must hold something first.
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, read_bytes(it->from));
  }
}

TEST_F(AudioTest, AMissingFontFailsWithALineAndTheRestAreStillCopied) {
  fs::path present = dir / "present.woff2";
  std::ofstream(present, std::ios::binary) << "x";
  // The absent font comes first, so finding the second one copied proves that the run goes on
  // after a failure.
  std::vector<FontCopy::Source> list = {{(dir / "absent.woff2").string(), "absent.woff2"},
                                        {present.string(), "present.woff2"}};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(FontCopy::copy_all(list, (dir / "fonts").string()));
  // Fetching the text also ends the capture, which must happen before the next one starts, as
  // gtest allows one stderr capture at a time.
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("absent.woff2"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "fonts" / "present.woff2"));
  EXPECT_FALSE(fs::exists(dir / "fonts" / "absent.woff2"));

  ::testing::internal::CaptureStderr();
  // The same rule through the full font list: with no package folder the call fails and names a
  // missing font.
  EXPECT_FALSE(copy_fonts((dir / "out").string(), (dir / "no_modules").string()));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("rajdhani-latin-700-normal.woff2"), std::string::npos);
}

}  // namespace
