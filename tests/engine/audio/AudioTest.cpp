/*
 * Covers the audio code from decibel conversion up to the Audio class, with WAV files written to
 * the temporary directory as input. Pool and cross-fade tests run Audio on a RecordingAudioDevice
 * and read back its log of calls, so they need no sound driver. The mixer and track tests call
 * MusicMixer and MusicTracks directly and compare samples, positions and held bytes. Tests of the
 * real SDL_mixer device are skipped unless the dummy driver is selected, and check that its caches
 * keep within their budgets without freeing what is playing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/Decibels.hpp"
#include "engine/audio/MusicMixer.hpp"
#include "engine/audio/MusicTracks.hpp"
#include "engine/audio/PcmClip.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "engine/audio/SdlMixerAudioDevice.hpp"
#include "engine/core/SceneTree.hpp"

using namespace zorvat;

namespace {

// A mono 16-bit WAV of `frames` samples of one value.
std::string write_wav(const std::string& name, int rate, int frames, std::int16_t value = 8000) {
  // The directory is shared and a file of the same name is overwritten, so tests need names of
  // their own if they may run side by side.
  auto dir = std::filesystem::temp_directory_path() / "zorvat_audio_test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  std::ofstream f(path, std::ios::binary);
  // Raw bytes are copied from memory, which matches the little-endian WAV format only on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample. For 100 frames that is 200 data bytes, a RIFF size of 236 and a file of
  // 244 bytes, as the header takes 44.
  std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
  f.write("RIFF", 4); u32(36 + data); f.write("WAVE", 4);
  // PCM, one channel, then the sample rate, bytes per second, bytes per frame and bits per sample.
  // The last three must agree with mono 16-bit data.
  f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
  f.write("data", 4); u32(data);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(value));
  return path;
}

// A path in the same directory that write_wav is never asked to create, so loading it has to fail.
std::string missing_path() {
  return (std::filesystem::temp_directory_path() / "zorvat_audio_test" / "no_such_sound.wav").string();
}

// SDL_mixer opens only on the dummy driver here: tests of the real device need it.
bool on_dummy_driver() {
  const char* env = std::getenv("SDL_AUDIODRIVER");
  // The variable may be unset, and a std::string must not be built from a null pointer, so the
  // pointer is tested first.
  return env && std::string(env) == "dummy";
}

// The clip is a temporary that is gone when this returns, so the source it opened has to keep the
// samples alive by itself.
std::unique_ptr<MusicSource> mono(std::vector<std::int16_t> v) { return PcmClip(std::move(v), 1).open(); }

}  // namespace

// Volume is 128 * 10^(db/20), so -6.02 dB halves the gain and gives 64, and -12.04 dB gives 32.
// Gains above 0 dB are held at 128, and minus infinity and NaN both come out as 0, so a broken
// level means silence and not a wild number.
TEST(Decibels, MixerVolumeAndGain) {
  struct Case { float db; int volume; };
  const Case cases[] = {{0.0f, 128}, {-6.02f, 64}, {-12.04f, 32}, {-80.0f, 0}, {-200.0f, 0}, {6.0f, 128},
                        {-INFINITY, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(Decibels::to_mixer_volume(c.db), c.volume) << c.db;
  EXPECT_NEAR(Decibels::to_linear(-6.0206f), 0.5f, 1e-4f);
  EXPECT_NEAR(Decibels::from_linear(0.5f), -6.0206f, 1e-3f);
  // The logarithm of 0 is minus infinity; a finite floor is returned in its place, which a tween
  // can still work with.
  EXPECT_FLOAT_EQ(Decibels::from_linear(0.0f), Decibels::SILENT_DB);
}

// An unknown driver name must still give a usable device with the requested number of channels, so
// callers need no special path for a machine without sound.
TEST(AudioDevice, FallsBackToTheNullDeviceWhenNoDriverOpens) {
  auto d = AudioDevice::open(14, "no-such-audio-driver");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->backend(), "null");
  EXPECT_EQ(d->channel_count(), 14);
  // It still tells a present file from a missing one, and plays both as silence.
  int present = d->load_sound(write_wav("null_present.wav", 22050, 100));
  EXPECT_GE(present, 0);
  EXPECT_EQ(d->load_sound(missing_path()), -1);
  EXPECT_EQ(d->load_music(missing_path()), -1);
  d->play_sound(0, present, 128, 1.0f);
  // Channel 99 and a sound or track id of -1 lie outside what exists and have to be ignored
  // without harm.
  d->play_sound(99, -1, 128, 1.0f);
  d->play_music(0, -1, true);
  EXPECT_FALSE(d->is_sound_playing(0));
}

TEST(AudioDevice, DummyDriverOpensTheMixerOnceAtATime) {
  if (!on_dummy_driver()) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto first = AudioDevice::open(14);
  EXPECT_EQ(first->backend(), "sdl_mixer");
  auto second = AudioDevice::open(14);
  EXPECT_EQ(second->backend(), "null") << "SDL_mixer is one global device";
  // The first device must be closed before the next open, since it holds the mixer while it lives.
  // The device opened below is a temporary and closes again with its statement.
  first.reset();
  EXPECT_EQ(AudioDevice::open(14)->backend(), "sdl_mixer");
}

// A pitched sound is a resampled copy of the file, made once per small range of pitches and then
// reused. Here 1.25 and 1.251 share a copy, and 1.004 is close enough to 1 to need none.
TEST(SdlMixerAudioDevice, PitchResamplesAndCachesPerBucket) {
  if (!on_dummy_driver()) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto d = SdlMixerAudioDevice::open(4, nullptr);
  ASSERT_TRUE(d);
  int s = d->load_sound(write_wav("pitch.wav", 44100, 4410));
  ASSERT_GE(s, 0);
  EXPECT_EQ(d->load_sound(missing_path()), -1);
  const Mix_Chunk* plain = d->chunk(s, 1.0f);
  const Mix_Chunk* up = d->chunk(s, 1.25f);
  const Mix_Chunk* down = d->chunk(s, 0.5f);
  // The lengths below are read through these pointers, so the test stops here if one is null.
  ASSERT_TRUE(plain && up && down);
  // Higher is shorter: the length scales by 1 / pitch.
  EXPECT_NEAR(static_cast<double>(up->alen) / plain->alen, 0.8, 0.02);
  EXPECT_NEAR(static_cast<double>(down->alen) / plain->alen, 2.0, 0.02);
  EXPECT_EQ(d->chunk(s, 1.251f), up) << "the same bucket is made once";
  EXPECT_EQ(d->chunk(s, 1.004f), plain) << "near 1 plays the file itself";
  // The copies for 1.25 and 0.5; the unpitched sound is not counted.
  EXPECT_EQ(d->pitched_chunk_count(), 2);
  d->play_sound(0, s, 100, 1.25f);
  EXPECT_TRUE(d->is_sound_playing(0));
  d->stop_sound(0);
  EXPECT_FALSE(d->is_sound_playing(0));
}

TEST(Audio, SoundPoolTakesPlayersInTurnAndCutsOffTheOldest) {
  auto rec = std::make_unique<RecordingAudioDevice>(3);
  // Audio takes over the device, so the log is kept as a plain pointer. It is valid for as long as
  // `audio` lives.
  auto* log = rec.get();
  Audio audio(std::move(rec), 3);
  int hit = audio.load_sound(write_wav("hit.wav", 22050, 100));
  ASSERT_GE(hit, 0);
  EXPECT_EQ(audio.load_sound(missing_path()), -1);
  EXPECT_EQ(audio.play(-1, 0.0f), nullptr);
  EXPECT_EQ(audio.next_sound_player(), 0) << "a missing sound uses up no player";

  // Four sounds for three players: the turn goes 0, 1, 2 and back to 0. The pitch rises by 0.1
  // each time, so the fourth play carries 1.3.
  for (int i = 0; i < 4; ++i) audio.play(hit, -6.02f, 1.0f + 0.1f * static_cast<float>(i));
  auto plays = log->calls_of("play_sound");
  ASSERT_EQ(plays.size(), 4u);
  std::vector<int> channels;
  for (const auto& p : plays) channels.push_back(p.target);
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_FLOAT_EQ(plays[0].value, 64.0f);
  EXPECT_FLOAT_EQ(plays[3].pitch, 1.3f);
  auto stops = log->calls_of("stop_sound");
  // Players taken for the first time get no stop call, so the single stop belongs to the reused
  // player 0.
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].target, 0) << "the fourth sound cuts off the first";
}

TEST(Audio, MusicCrossFadesThroughTweensWhilePaused) {
  auto rec = std::make_unique<RecordingAudioDevice>(1);
  auto* log = rec.get();
  Audio audio(std::move(rec), 1);
  int track = audio.load_music(write_wav("track.wav", 22050, 2205));
  ASSERT_GE(track, 0);
  EXPECT_EQ(audio.load_music(missing_path()), -1);

  MusicPlayer& old_p = audio.music_player(0);
  MusicPlayer& new_p = audio.music_player(1);
  old_p.set_track(track);
  old_p.play();
  new_p.set_track(track);
  new_p.set_volume_db(-40.0f);
  new_p.play();

  SceneTree tree;
  // The tree is paused on purpose: music has to go on fading while the game stands still.
  tree.set_pause(true);
  auto tw = tree.create_tween(nullptr);
  // Without set_process_always the paused tree would hold the tween back, and without set_parallel
  // the second fade would wait for the first to end.
  tw->set_process_always().set_parallel();
  tw->tween_method([&](double db) { old_p.set_volume_db(static_cast<float>(db)); }, 0.0, -60.0, 1.2);
  tw->tween_method([&](double db) { new_p.set_volume_db(static_cast<float>(db)); }, -40.0, -9.0, 1.5);
  // 100 frames of 1/60 s make about 1.67 s, longer than the slower fade of 1.5 s, so both reach
  // their end values.
  for (int i = 0; i < 100; ++i) tree.step_frame(1.0 / 60.0);

  EXPECT_FLOAT_EQ(old_p.volume_db(), -60.0f);
  EXPECT_FLOAT_EQ(new_p.volume_db(), -9.0f);
  auto gains = log->calls_of("music_gain");
  ASSERT_FALSE(gains.empty());
  // The old track is done after 1.2 s and the new one after 1.5 s, so the last gain sent is for
  // player 1.
  EXPECT_EQ(gains.back().target, 1);
  EXPECT_NEAR(gains.back().value, Decibels::to_linear(-9.0f), 1e-5f);
  auto starts = log->calls_of("play_music");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(starts[1].loop);
}

TEST(MusicMixer, MixesTwoStreamsWithGainPitchAndLoop) {
  struct Case {
    const char* name;
    std::vector<std::int16_t> a;
    float gain_a, pitch_a;
    bool loop_a;
    std::vector<std::int16_t> b;  // empty: stream 1 silent
    float gain_b;
    std::vector<std::int16_t> expect;
  };
  // Half pitch reads frames at 0, 0.5, 1, 1.5 and 2. From {0, 100} that gives 0, then 50 between
  // the two, then 100, 100 again as there is no later frame to blend with, and 0 past the end.
  // Double pitch reads frames 0, 2 and 4, then silence. Two streams of 30000 add up to 60000,
  // which is held at 32767.
  const Case cases[] = {
      {"sum with gains", {1000, 1000, 1000}, 1.0f, 1.0f, false, {2000, 2000, 2000}, 0.5f, {2000, 2000, 2000}},
      {"loops back to the start", {1, 2, 3}, 1.0f, 1.0f, true, {}, 0.0f, {1, 2, 3, 1, 2}},
      {"ends in silence", {1, 2, 3}, 1.0f, 1.0f, false, {}, 0.0f, {1, 2, 3, 0, 0}},
      {"double pitch reads every other frame", {0, 10, 20, 30, 40, 50}, 1.0f, 2.0f, false, {}, 0.0f, {0, 20, 40, 0}},
      {"half pitch interpolates", {0, 100}, 1.0f, 0.5f, false, {}, 0.0f, {0, 50, 100, 100, 0}},
      {"saturates instead of wrapping", {30000}, 1.0f, 1.0f, false, {30000}, 1.0f, {32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MusicMixer m(1);
    m.play(0, mono(c.a), c.loop_a);
    m.set_gain(0, c.gain_a);
    m.set_pitch(0, c.pitch_a);
    if (!c.b.empty()) {
      m.play(1, mono(c.b), false);
      m.set_gain(1, c.gain_b);
    }
    // Filled with a value that no case expects, so a frame the mixer leaves unwritten, or adds to
    // instead of setting, is caught. The streams are mono, so samples and frames are the same
    // number.
    std::vector<std::int16_t> out(c.expect.size(), 7777);
    m.mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, c.expect);
  }
}

TEST(MusicMixer, AStreamFadedToSilenceKeepsItsPlace) {
  MusicMixer m(2);
  // 200 samples in two channels are 100 frames; positions are counted in frames.
  m.play(0, PcmClip(std::vector<std::int16_t>(200, 500), 2).open(), true);
  // A silent stream must still move on, or a track faded out and back in would resume where it
  // fell silent and not where it would have been.
  m.set_gain(0, 0.0f);
  std::vector<std::int16_t> out(2 * 80);  // room for the longer block below
  m.mix(out.data(), 30);
  EXPECT_NEAR(m.position(0), 30.0, 1e-9);
  EXPECT_TRUE(m.is_playing(0));
  m.mix(out.data(), 80);  // 110 frames into a 100-frame loop
  EXPECT_NEAR(m.position(0), 10.0, 1e-9);
}

TEST(MusicTracks, HoldsOnlyWhatTheStreamsPlayAndReadsAgainLater) {
  // Each path reads as many samples as its name is long, so sizes tell tracks apart.
  std::vector<std::string> decoded;
  bool fail = false;
  // The decoder captures `decoded` and `fail` by reference. The test can so count decodes and
  // later make each file fail without building a new MusicTracks.
  MusicTracks tracks([&](const std::string& path) -> MusicClipPtr {
    if (fail || path == "bad") return nullptr;
    decoded.push_back(path);
    return PcmClip::make(std::vector<std::int16_t>(path.size(), 1), 1);
  });
  // A failed load takes no id, so the count below is three and not four.
  EXPECT_EQ(tracks.load("bad"), -1);
  const int a = tracks.load("aaaa"), b = tracks.load("bbbbbbbb"), c = tracks.load("cc");
  ASSERT_EQ(tracks.count(), 3);
  EXPECT_EQ(decoded.size(), 3u);
  EXPECT_EQ(tracks.held_bytes(), 2u * (4 + 8 + 2)) << "fresh loads wait for their play";

  // Playing one track lets go of the other fresh loads. "aaaa" is four samples of two bytes, so 8
  // bytes remain of the 28.
  ASSERT_TRUE(tracks.play(0, a));
  EXPECT_EQ(tracks.held_bytes(), 2u * 4) << "loads no stream took are let go";
  EXPECT_EQ(decoded.size(), 3u) << "a fresh load is played without decoding again";

  // A cross-fade: b comes in on stream 1 while a fades out on stream 0.
  ASSERT_TRUE(tracks.play(1, b));
  EXPECT_TRUE(tracks.is_held(a));
  EXPECT_EQ(tracks.held_bytes(), 2u * (4 + 8));
  // Back to a before its fade ended: the stream still had it, so nothing is decoded.
  ASSERT_TRUE(tracks.play(0, a));
  EXPECT_EQ(decoded.size(), 4u) << "only b was decoded again";
  tracks.stop(1);
  EXPECT_FALSE(tracks.is_held(b));
  EXPECT_EQ(tracks.held_bytes(), 2u * 4);

  // Replacing a stream's track lets the old one go.
  ASSERT_TRUE(tracks.play(0, c));
  EXPECT_FALSE(tracks.is_held(a));
  EXPECT_EQ(tracks.held_bytes(), 2u * 2);
  tracks.stop(0);
  EXPECT_EQ(tracks.held_bytes(), 0u);

  // A file that no longer decodes, an unknown id or stream: nothing held, nothing played.
  fail = true;
  // No stream holds a any more, so playing it has to decode, which now fails. Id 7 and stream 5 do
  // not exist. None of the three may leave bytes behind.
  EXPECT_EQ(tracks.play(0, a), nullptr);
  EXPECT_EQ(tracks.play(0, 7), nullptr);
  EXPECT_EQ(tracks.play(5, c), nullptr);
  EXPECT_EQ(tracks.held_bytes(), 0u);
  fail = false;
  // A failed decode must not spoil the id: the same track plays once its file can be read again.
  ASSERT_TRUE(tracks.play(1, a));
  EXPECT_EQ(tracks.held_bytes(), 2u * 4) << "a later play that decodes plays again";
}

TEST(SdlMixerAudioDevice, SwitchingThroughEveryTrackHoldsOnlyTheTwoCurrent) {
  if (!on_dummy_driver()) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto opened = SdlMixerAudioDevice::open(1, nullptr);
  ASSERT_TRUE(opened);
  // Ownership moves into Audio on the next line; this pointer stays valid while `audio` lives and
  // is used to read the byte counts.
  SdlMixerAudioDevice* d = opened.get();
  Audio audio(std::move(opened), 1);
  // Four tracks of different lengths; the device mixes them on its own thread meanwhile.
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i)
    ids.push_back(audio.load_music(write_wav("switch" + std::to_string(i) + ".wav", 44100, 20000 * (i + 1))));
  for (int id : ids) ASSERT_GE(id, 0);
  // What each holds decoded, alone.
  std::vector<std::size_t> size(ids.size());
  // Each track is played and stopped alone, so the count read in between belongs to that track
  // only.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    audio.music_player(0).set_track(ids[i]);
    audio.music_player(0).play();
    size[i] = d->music_bytes();
    audio.music_player(0).stop();
  }
  EXPECT_EQ(d->music_bytes(), 0u);
  // The sizes must differ, or the checks below could not tell which track is being held.
  for (std::size_t i = 1; i < size.size(); ++i) EXPECT_GT(size[i], size[i - 1]);

  // Two rounds of switches, the new track on the other player while the old one still plays.
  for (int round = 0; round < 8; ++round) {
    // `now` walks through 0 to 3 twice and `before` is the track of the previous round, wrapping
    // from 0 to 3.
    std::size_t now = static_cast<std::size_t>(round) % ids.size(), before = (now + ids.size() - 1) % ids.size();
    // The round number itself picks the player, so numbers past 1 have to wrap round to the two
    // players, and `round` and `round + 1` must name different ones.
    MusicPlayer& p = audio.music_player(round);
    p.set_track(ids[now]);
    p.play();
    EXPECT_TRUE(p.is_playing());
    // During the switch both tracks may be held, but nothing from the rounds before.
    EXPECT_LE(d->music_bytes(), size[now] + size[before]) << round;
    audio.music_player(round + 1).stop();  // the fade-out of the old one ends
    // Once the old player stops, its track must be freed at once, leaving exactly the new one.
    EXPECT_EQ(d->music_bytes(), size[now]) << round;
  }
}

TEST(SdlMixerAudioDevice, PitchedCopiesStayWithinTheirBudgetAndSparePlayingOnes) {
  if (!on_dummy_driver()) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto d = SdlMixerAudioDevice::open(2, nullptr);
  ASSERT_TRUE(d);
  // Two seconds: about 350 KB at the device's rate, several times that when pitched down.
  int s = d->load_sound(write_wav("budget.wav", 44100, 88200));
  ASSERT_GE(s, 0);
  // Playing the copy for pitch 0.5 pins it. It is also the oldest one, so it would be first to go
  // if age alone decided.
  d->play_sound(0, s, 100, 0.5f);
  const Mix_Chunk* playing = d->chunk(s, 0.5f);
  ASSERT_TRUE(d->is_sound_playing(0));
  std::size_t largest = 0;
  for (int step = 0; step < 40; ++step) {
    // The pitches run from 0.6 to 1.38. Step 20 asks for 1.0, which plays the file itself and adds
    // no pitched copy.
    const Mix_Chunk* c = d->chunk(s, 0.6f + 0.02f * static_cast<float>(step));
    ASSERT_TRUE(c);
    largest = std::max<std::size_t>(largest, c->alen);
    // The budget may be passed by two chunks that cannot be dropped: the one playing, and the one
    // just made for the caller.
    EXPECT_LE(d->pitched_bytes(), SdlMixerAudioDevice::PITCHED_BYTES + largest + playing->alen) << step;
  }
  EXPECT_LT(d->pitched_chunk_count(), 40);
  // Mix_FreeChunk halts a channel that plays the freed chunk, so a channel still playing shows
  // that its copy was kept.
  ASSERT_TRUE(d->is_sound_playing(0)) << "the playing copy was not freed under it";
  EXPECT_EQ(Mix_GetChunk(0), playing);
  EXPECT_EQ(d->chunk(s, 0.5f), playing) << "and is still the one handed out";
}

// Loading keeps the bytes of the file, and decoding waits until a sound is asked for. Decoded
// sounds are then held to a budget of their own, and the one that is playing must not be dropped.
TEST(SdlMixerAudioDevice, SoundsStayFilesUntilPlayedAndTheDecodedKeepToTheirBudget) {
  if (!on_dummy_driver()) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto d = SdlMixerAudioDevice::open(2, nullptr);
  ASSERT_TRUE(d);
  // Sixteen one-second sounds: some 2.8 MB in the device's format, 1.4 MB as files.
  std::vector<int> ids;
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) {
    // Each file gets a sample value of its own, 1000 to 1015, so that mixing up two sounds would
    // change the bytes.
    paths.push_back(write_wav("lazy" + std::to_string(i) + ".wav", 44100, 44100, static_cast<std::int16_t>(1000 + i)));
    ids.push_back(d->load_sound(paths.back()));
    ASSERT_GE(ids.back(), 0);
  }
  EXPECT_EQ(d->decoded_sound_count(), 0) << "nothing is decoded before it plays";
  // A header of 44 bytes and 44100 samples of two bytes make 88244 bytes per file, 1411904 for the
  // sixteen.
  EXPECT_EQ(d->sound_file_bytes(), 16u * (44 + 44100 * 2));

  // Decoded on use, to exactly what loading the file straight into the mixer gives.
  Mix_Chunk* direct = Mix_LoadWAV(paths[3].c_str());
  ASSERT_TRUE(direct);
  const Mix_Chunk* lazy = d->chunk(ids[3], 1.0f);
  ASSERT_TRUE(lazy);
  ASSERT_EQ(lazy->alen, direct->alen);
  EXPECT_EQ(std::memcmp(lazy->abuf, direct->abuf, direct->alen), 0);
  Mix_FreeChunk(direct);

  d->play_sound(0, ids[0], 100, 1.0f);
  ASSERT_TRUE(d->is_sound_playing(0));
  const Mix_Chunk* playing = Mix_GetChunk(0);
  // Asking for each sound in turn decodes more than the budget holds, which forces earlier ones
  // out while sound 0 plays.
  for (int id : ids) ASSERT_TRUE(d->chunk(id, 1.0f));
  EXPECT_LE(d->decoded_bytes(), SdlMixerAudioDevice::DECODED_BYTES + lazy->alen);
  EXPECT_LT(d->decoded_sound_count(), 16);
  ASSERT_TRUE(d->is_sound_playing(0)) << "the playing sound was not freed under it";
  EXPECT_EQ(Mix_GetChunk(0), playing);
  EXPECT_EQ(d->chunk(ids[0], 1.0f), playing) << "and is still the one handed out";
  // One let go plays again, decoded anew.
  d->play_sound(1, ids[1], 100, 1.0f);
  EXPECT_TRUE(d->is_sound_playing(1));
}
