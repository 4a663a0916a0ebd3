/*
 * Checks that music decoded block by block matches the same track decoded whole, loops without a
 * gap and copes with broken files. Encoded bytes go into an Mp3Clip, the clip opens a source, and
 * the mixer reads that source as it mixes. Most tests pull blocks from a MusicMixer by hand, so no
 * audio thread takes part and the output is repeatable. The StreamedMusic tests depend on SetUp,
 * which opens the device first and then reads back the rate and channel count they decode to.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/MusicMixer.hpp"
#include "engine/audio/PcmClip.hpp"
#include "engine/audio/SdlMixerAudioDevice.hpp"
#ifdef ZORVAT_STREAM_MP3
#include "engine/audio/Mp3Clip.hpp"
#endif

using namespace zorvat;

namespace {

std::string music_file(const char* name) { return std::string(ZORVAT_SOURCE_DIR) + "/assets/music/" + name; }

// A file that cannot be opened gives an empty vector, because the stream iterator is then at its
// end from the start.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  auto dir = std::filesystem::temp_directory_path() / "zorvat_stream_test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // path is handed to a reader.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Pulls frames out of a mixer in blocks the size the device asks for.
std::vector<std::int16_t> pull(MusicMixer& m, long frames, int block = 1024) {
  // A frame is one sample for each channel, so the buffer holds frames times channels samples.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * m.channels()));
  for (long at = 0; at < frames; at += block) {
    // The last block shrinks to what is left: 2500 frames in blocks of 1000 are pulled as 1000,
    // 1000 and 500.
    int n = static_cast<int>(std::min<long>(block, frames - at));
    m.mix(out.data() + at * m.channels(), n);
  }
  return out;
}

// A source that gives a few frames on its first pass and nothing after a rewind.
class OnePassSource : public MusicSource {
 public:
  // Fills one sample per frame, so it suits a mono mixer only. Once _left reaches zero it returns
  // 0 for good, since rewind reports success without refilling it.
  int read(std::int16_t* out, int frames) override {
    int n = std::min(frames, _left);
    std::fill(out, out + n, std::int16_t{100});
    _left -= n;
    return n;
  }
  bool rewind() override { return true; }
  int _left = 5;
};

}  // namespace

TEST(MusicMixer, ASourceThatGivesNothingAfterARewindEndsTheStream) {
  MusicMixer m(1);
  m.play(0, std::make_unique<OnePassSource>(), true);
  // All twelve frames are asked for in one mix call: five come from the first pass, the read after
  // the rewind gives none, and the other seven must come out as silence.
  std::vector<std::int16_t> out = pull(m, 12, 12);
  EXPECT_EQ(out, (std::vector<std::int16_t>{100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(m.is_playing(0)) << "stopped instead of asking it again and again";
}

#ifdef ZORVAT_STREAM_MP3

namespace {

// The real device, open on the dummy driver, and the game's own tracks as the decoder meets
// them; the reference is the track decoded whole to the device's format, as it used to play.
class StreamedMusic : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can use
  // device, rate and channels without checking them.
  void SetUp() override {
    const char* env = std::getenv("SDL_AUDIODRIVER");
    if (!env || std::string(env) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
    if (!std::filesystem::exists(music_file("hangar.mp3"))) GTEST_SKIP() << "no generated music in assets/";
    device = SdlMixerAudioDevice::open(1, nullptr);
    ASSERT_TRUE(device);
    Uint16 format = 0;
    // Asks for the format the device really opened with, which is what both the reference and the
    // clips must be decoded to.
    Mix_QuerySpec(&rate, &format, &channels);
  }
  // Mix_LoadWAV converts to the open device's format, so this works only after SetUp has opened
  // it. The cast relies on that format being 16-bit; alen counts bytes, hence the division. A file
  // that fails to load gives an empty vector.
  std::vector<std::int16_t> whole(const std::string& path) const {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return {};
    std::vector<std::int16_t> pcm(c->alen / sizeof(std::int16_t));
    std::copy_n(reinterpret_cast<const std::int16_t*>(c->abuf), pcm.size(), pcm.begin());
    Mix_FreeChunk(c);
    return pcm;
  }

  std::unique_ptr<SdlMixerAudioDevice> device;
  int rate = 0, channels = 0;
};

}  // namespace

TEST_F(StreamedMusic, PlaysFrameForFrameAsTheWholeTrackAndLoopsWithoutASeam) {
  const std::string path = music_file("hangar.mp3");
  const std::vector<std::int16_t> ref = whole(path);
  ASSERT_FALSE(ref.empty());
  auto clip = Mp3Clip::make(read_bytes(path), rate, channels);
  ASSERT_TRUE(clip);
  // The decoded track must be more than eight times the size of the clip, which would fail if the
  // clip kept samples.
  EXPECT_LT(clip->bytes() * 8, ref.size() * sizeof(std::int16_t)) << "the clip holds the file, not its samples";

  MusicMixer m(channels);
  m.play(0, clip->open(), true);
  const long frames = static_cast<long>(ref.size()) / channels;
  const long tail = 3000;
  // Blocks that never line up with the track's end, so the loop falls inside one.
  std::vector<std::int16_t> out = pull(m, 2 * frames + tail, 1000);
  for (long pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Each pass begins a whole track later, counted in samples: for stereo, pass 1 starts at 2 *
    // frames.
    auto from = out.begin() + pass * frames * channels;
    auto diff = std::mismatch(ref.begin(), ref.end(), from);
    ASSERT_EQ(diff.first, ref.end()) << "first difference at frame " << (diff.first - ref.begin()) / channels;
  }
  EXPECT_TRUE(std::equal(ref.begin(), ref.begin() + tail * channels, out.begin() + 2 * frames * channels))
      << "the third pass starts as the first";
  EXPECT_TRUE(m.is_playing(0));
  // The position counts frames within the current pass, so after 2 * frames + 3000 mixed frames it
  // reads 3000.
  EXPECT_NEAR(m.position(0), static_cast<double>(tail), 1e-6);
}

TEST_F(StreamedMusic, ACrossFadeMixesTwoStreamsAtTheirGains) {
  const std::string a_path = music_file("hangar.mp3"), b_path = music_file("offense.mp3");
  const std::vector<std::int16_t> a = whole(a_path), b = whole(b_path);
  auto a_clip = Mp3Clip::make(read_bytes(a_path), rate, channels);
  auto b_clip = Mp3Clip::make(read_bytes(b_path), rate, channels);
  ASSERT_TRUE(a_clip && b_clip);
  MusicMixer m(channels);
  m.play(0, a_clip->open(), true);
  m.set_gain(0, 0.5f);
  m.play(1, b_clip->open(), true);
  m.set_gain(1, 0.25f);
  const long frames = 2L * rate;
  std::vector<std::int16_t> out = pull(m, frames);
  // Both references must cover the two seconds pulled, or the loop below would index past their
  // ends.
  ASSERT_GE(std::min(a.size(), b.size()), out.size());
  int worst = 0;
  for (std::size_t k = 0; k < out.size(); ++k) {
    // Scales, sums and then clamps to the 16-bit range: samples of 1000 and -400 give 500 - 100 =
    // 400.
    float want = std::clamp(0.5f * a[k] + 0.25f * b[k], -32768.0f, 32767.0f);
    worst = std::max(worst, static_cast<int>(std::abs(out[k] - static_cast<int>(want))));
  }
  // One step of difference is allowed because the cast to int drops the fraction, while the mixer
  // may round it.
  EXPECT_LE(worst, 1);
}

TEST_F(StreamedMusic, AnotherDeviceRateIsResampledAndStillLoops) {
  const std::string path = music_file("hangar.mp3");
  const long ref_frames = static_cast<long>(whole(path).size()) / channels;
  // Picks a rate that differs from the device's, so the decoder has to resample.
  const int other = rate == 48000 ? 44100 : 48000;
  auto clip = Mp3Clip::make(read_bytes(path), other, channels);
  ASSERT_TRUE(clip);
  auto source = clip->open();
  std::vector<std::int16_t> block(static_cast<std::size_t>(4096 * channels));
  long total = 0;
  // Read directly, without a looping mixer, the source ends with a read of 0. The sum is the
  // resampled length, which places the loop for the second half of the test.
  for (int got; (got = source->read(block.data(), 4096)) > 0;) total += got;
  // The resampler keeps back a few milliseconds of the end, as it always did.
  EXPECT_NEAR(static_cast<double>(total), static_cast<double>(ref_frames) * other / rate, other / 40.0);

  MusicMixer m(channels);
  m.play(0, clip->open(), true);
  // The samples are thrown away; this only moves the mixer to 2000 frames before the loop, so that
  // the next 4000 have it in their middle.
  pull(m, total - 2000);
  std::vector<std::int16_t> seam = pull(m, 4000);  // across the loop
  EXPECT_TRUE(m.is_playing(0));
  long quiet_run = 0, longest = 0;
  for (std::size_t f = 0; f < seam.size() / static_cast<std::size_t>(channels); ++f) {
    // Looks at the first channel of each frame, and any sample other than zero starts the count
    // again.
    quiet_run = seam[f * static_cast<std::size_t>(channels)] == 0 ? quiet_run + 1 : 0;
    longest = std::max(longest, quiet_run);
  }
  EXPECT_LT(longest, 32) << "no gap of silence at the loop";
}

TEST_F(StreamedMusic, BrokenFilesLoadAsNothingOrEndEarly) {
  std::vector<std::uint8_t> real = read_bytes(music_file("hangar.mp3"));
  std::vector<std::uint8_t> tagged_junk = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
  // The filler has no 0xFF byte, with which an MP3 frame header must begin, so there is nothing to
  // decode.
  tagged_junk.resize(20000, 0x5A);
  std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F'};
  wav.resize(4096, 0);
  EXPECT_EQ(Mp3Clip::make(tagged_junk, rate, channels), nullptr);
  EXPECT_EQ(Mp3Clip::make(wav, rate, channels), nullptr) << "never taken for an MP3";
  EXPECT_EQ(Mp3Clip::make({}, rate, channels), nullptr);

  // Cut off a few seconds in: it plays what there is, then loops to its start.
  std::vector<std::uint8_t> cut(real.begin(), real.begin() + 64 * 1024);
  auto clip = Mp3Clip::make(cut, rate, channels);
  ASSERT_TRUE(clip);
  auto source = clip->open();
  // Room for ten seconds is more than the cut file can fill, so a single read returns all it has.
  std::vector<std::int16_t> first(static_cast<std::size_t>(rate * 10 * channels));
  const int n = source->read(first.data(), rate * 10);
  // 64 KB is 524288 bits, so two to six seconds fits bit rates from about 87 to 262 kbit/s.
  EXPECT_GT(n, rate * 2);
  EXPECT_LT(n, rate * 6);
  MusicMixer m(channels);
  m.play(0, clip->open(), true);
  std::vector<std::int16_t> out = pull(m, n + 1000);
  // Frame n is the first one after the cut end, so the 1000 frames from there must repeat the
  // opening.
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 1000 * channels, out.begin() + n * channels));

  // The device says nothing of its own for a file it cannot use: the game reports it once.
  const std::string junk_path = write_bytes("junk.mp3", tagged_junk);
  testing::internal::CaptureStderr();
  EXPECT_EQ(device->load_music(junk_path), -1);
  EXPECT_EQ(device->load_music(music_file("no_such_track.mp3")), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(StreamedMusic, TheDeviceHoldsTheFileWhileItPlays) {
  const std::string path = music_file("hangar.mp3");
  const int id = device->load_music(path);
  ASSERT_GE(id, 0);
  device->play_music(0, id, true);
  EXPECT_TRUE(device->is_music_playing(0));
  // The count equals the encoded file's size, so decoded samples are not part of it.
  EXPECT_EQ(device->music_bytes(), std::filesystem::file_size(path));
  SDL_Delay(60);  // the device's own thread mixes a few blocks meanwhile
  EXPECT_TRUE(device->is_music_playing(0));
  device->stop_music(0);
  // Stopping the only track must release its bytes at once, without waiting for another block.
  EXPECT_EQ(device->music_bytes(), 0u);
}

#endif
