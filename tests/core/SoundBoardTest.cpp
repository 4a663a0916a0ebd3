/*
 * Drives the game's sound and music calls with time under the test's control and checks what
 * reaches the audio device. A test calls Game, which goes through its SoundBoard and Audio down to
 * a recording device, and the assertions read that device's call list or the state of the players.
 * Sound tests move the clock by hand, while music tests step frames, because fades need the tree
 * to run. One test at the end leaves the fixture and uses the real mixer on a dummy driver to
 * check how bad files are reported. Files must be on disk and the audio set before the sounds are
 * loaded.
 */
#include <gtest/gtest.h>

#include "core/Art.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Game.hpp"
#include "core/SoundBoard.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "engine/core/SceneTree.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/ui/Theme.hpp"
#include "engine/web/NullWebBridge.hpp"

using namespace zorvat;

namespace {

// A Game in a tree with a manual clock, playing on the recording device over a folder that
// holds a few sound files and every music track. The recording device only checks that a
// file is there, so the files can be empty.
class SoundFixture : public ::testing::Test {
 protected:
  // Kept short on purpose of the tests below: "shot_rail" is in the sound table but not here,
  // which is how they get a sound with a table row and no file. Adding it would break them.
  static constexpr const char* SOUND_FILES[] = {"hit", "click", "alarm", "boom", "deploy", "objective"};

  // Order matters: the files are written first, then the device is wrapped in an Audio and handed
  // over, and only then are the sounds loaded, since loading looks for the files through that
  // device.
  void SetUp() override {
    // Test name and process id together keep tests apart when several processes run at the same
    // time.
    dir = std::filesystem::temp_directory_path() /
          ("zorvat-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // A process id can come round again, so a folder left by an aborted run is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sfx");
    std::filesystem::create_directories(dir / "music");
    for (const char* s : SOUND_FILES) touch(dir / "sfx" / (std::string(s) + ".wav"));
    for (const MusicTrack& t : SoundBoard::MUSIC) touch(dir / "music" / std::string(t.file));

    // The clock reads now_ms through this, so a test moves time just by assigning to the field.
    tree.set_clock([this] { return now_ms; });
    game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
    auto device = std::make_unique<RecordingAudioDevice>(SoundBoard::SOUND_PLAYERS);
    // Taken before the move below empties the pointer. The Audio owns the device from then on and
    // rec only watches it.
    rec = device.get();
    board().set_audio(std::make_unique<Audio>(std::move(device), SoundBoard::SOUND_PLAYERS));
    board().load_sounds(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The stream is a temporary, so the file is flushed and closed by the end of the statement.
  static void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }
  SoundBoard& board() { return game->sound(); }
  // Looks the player up on each call, because a track change can move the music to the other
  // player. A reference kept across a change may point at the one fading out.
  MusicPlayer& current() { return board().audio().music_player(board().current_music_player()); }
  int sound_plays() const { return static_cast<int>(rec->calls_of("play_sound").size()); }
  int music_plays() const { return static_cast<int>(rec->calls_of("play_music").size()); }
  // Music has two players, 0 and 1, so that one track can fade out while the next fades in.
  bool any_music_playing() const { return rec->is_music_playing(0) || rec->is_music_playing(1); }
  // Frames of 1/60 s, the clock moving with them.
  void run(double seconds) {
    // Rounded, not cut off, so a product that lands just under a whole number does not lose a
    // frame.
    int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
      // Integer division gives 16 ms a frame, so the clock runs a little behind the frame time:
      // run(1.0) steps 60 frames of 1/60 s but adds 960 ms.
      now_ms += 1000 / 60;
      tree.step_frame(1.0 / 60.0);
    }
  }

  std::filesystem::path dir;
  // Declared before the tree, so it outlives the tree whose clock reads it. The non-zero start
  // keeps ordinary tests away from clock zero, which has a test of its own.
  std::uint64_t now_ms = 5000;
  SceneTree tree;
  // Owned by the tree. The pointer is valid as long as the tree keeps the node.
  Game* game = nullptr;
  RecordingAudioDevice* rec = nullptr;
};

}  // namespace

// A second play is refused while less than the gap has passed and allowed once it is reached:
// "hit" is refused at 39 ms and plays at 40, "alarm" is refused at 999 and plays at 1000.
TEST_F(SoundFixture, RepeatGapHoldsUntilItsBoundary) {
  struct Case { const char* name; std::uint64_t apart_ms; int plays; };
  const Case cases[] = {
      {"hit", 30, 1}, {"hit", 39, 1}, {"hit", 40, 2}, {"hit", 50, 2},
      {"alarm", 999, 1}, {"alarm", 1000, 2},
  };
  for (const Case& c : cases) {
    now_ms += 20000;  // well past every gap
    // Each case counts its own plays, so the calls of the case before must go.
    rec->clear_calls();
    game->play(c.name);
    now_ms += c.apart_ms;
    game->play(c.name);
    EXPECT_EQ(sound_plays(), c.plays) << c.name << " " << c.apart_ms << " ms apart";
  }
}

// If "never played" were stored as time 0, a first play at time 0 would look like a repeat 0 ms
// after the last one and be refused for the whole gap. The alarm has a long gap, so it would show
// this.
TEST_F(SoundFixture, FirstPlayAtClockZeroIsNotHeldBack) {
  now_ms = 0;
  game->play("alarm");
  EXPECT_EQ(sound_plays(), 1);
}

// Sounds take the players in turn. With 14 players the plays land on 0 to 13 and the fifteenth
// wraps round to 0.
TEST_F(SoundFixture, FifteenthSoundCutsOffTheFirstPlayer) {
  for (int i = 0; i < SoundBoard::SOUND_PLAYERS + 1; ++i) {
    game->play("click");
    // The plays are all counted below, so this step must not be shorter than the repeat gap of
    // "click".
    now_ms += 30;
  }
  auto plays = rec->calls_of("play_sound");
  // Stops the test here on a wrong count, because plays[14] is read below.
  ASSERT_EQ(plays.size(), 15u);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(plays[static_cast<std::size_t>(i)].target, i);
  EXPECT_EQ(plays[14].target, 0);
  // Player 0 was still sounding: it is stopped before the new sound starts.
  const auto& calls = rec->calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].op, "stop_sound");
  EXPECT_EQ(calls[calls.size() - 2].target, 0);
}

// The setting is a linear factor turned into decibels and added to the table level: 20 *
// log10(0.5) is -6.0206 and 20 * log10(0.011) is -39.172. At 0.01 or less nothing is played at
// all, 2.0 counts as 1.0, and a value that is not a number counts as full volume.
TEST_F(SoundFixture, VolumeSettingShiftsTheTableLevel) {
  struct Case { Json sfx_vol; bool sound_on; bool plays; float db_below_table; };
  const Case cases[] = {
      {1.0, true, true, 0.0f},       {0.5, true, true, 6.0206f}, {0.011, true, true, 39.172f},
      {0.01, true, false, 0.0f},     {0.0, true, false, 0.0f},   {2.0, true, true, 0.0f},
      {"loud", true, true, 0.0f},    {1.0, false, false, 0.0f},
  };
  const float table_db = SoundBoard::find_sound("boom")->db;
  for (const Case& c : cases) {
    game->data.set("sfx_vol", c.sfx_vol);
    game->data.set("sound", c.sound_on);
    now_ms += 20000;
    rec->clear_calls();
    // Must be read before the play, because it names the player which that play will take.
    int player = board().audio().next_sound_player();
    game->play("boom");
    ASSERT_EQ(sound_plays(), c.plays ? 1 : 0) << c.sfx_vol;
    if (c.plays) {
      EXPECT_NEAR(board().audio().sound_player(player).volume_db(), table_db - c.db_below_table, 0.01f);
    }
  }
}

// Plays a sound with jitter and one without side by side, then checks the spread of the first and
// the steadiness of the second.
TEST_F(SoundFixture, PitchStaysWithinTheJitter) {
  const float j = SoundBoard::find_sound("hit")->jitter;
  // Both start outside the possible range, so if no jittered play were seen, high - low would be
  // -2 and the spread check would fail.
  float low = 2.0f, high = 0.0f;
  for (int i = 0; i < 40; ++i) {
    now_ms += 100;
    game->play("hit");
    game->play("deploy");  // no jitter
    now_ms += 1000;
  }
  for (const auto& c : rec->calls_of("play_sound")) {
    // Drops the plays of "deploy", whose pitch is exactly 1, so that only "hit" feeds the range.
    if (c.pitch == 1.0f) continue;
    low = std::min(low, c.pitch);
    high = std::max(high, c.pitch);
  }
  EXPECT_GE(low, 1.0f - j);
  EXPECT_LE(high, 1.0f + j);
  // The full range is 2j wide, so the 40 plays must cover more than half of it. A fixed pitch
  // gives 0 and fails.
  EXPECT_GT(high - low, j);  // it does wander
  for (int i = 0; i < 14; ++i) {
    auto& p = board().audio().sound_player(i);
    // Players do not tell which sound they hold, so those of "deploy" are picked by their level.
    // This relies on "hit" having a different level in the table.
    if (p.volume_db() == SoundBoard::find_sound("deploy")->db) {
      EXPECT_EQ(p.pitch_scale(), 1.0f);
    }
  }
}

TEST_F(SoundFixture, NamesWithoutAFileAreSilentAndUseNoPlayer) {
  game->play("shot_rail");   // in the table, no file
  game->play("no_such");     // not in the table
  EXPECT_EQ(sound_plays(), 0);
  // Still the first player: a name that cannot be played must not use up a turn, or it could cut
  // off a sound that is still running.
  EXPECT_EQ(board().audio().next_sound_player(), 0);
  EXPECT_FALSE(board().is_loaded("shot_rail"));
}

// The signal fires only for a play that really goes out. The vector must hold exactly one entry,
// so a refused repeat, a missing file or the switched-off setting would each show up as an extra
// name.
TEST_F(SoundFixture, RelayHookSeesOnlySoundsThatPassTheChecks) {
  std::vector<std::string> relayed;
  board().played.connect([&](const std::string& n) { relayed.push_back(n); });
  game->play("objective");
  game->play("objective");  // inside its gap
  game->play("shot_rail");  // no file
  now_ms += 1000;
  game->data.set("sound", false);
  game->play("objective");  // the host's own sound is off
  EXPECT_EQ(relayed, std::vector<std::string>{"objective"});
}

TEST_F(SoundFixture, StartUpMakesActionsAndConnectsSfx) {
  InputMap actions;
  auto device = std::make_unique<RecordingAudioDevice>(SoundBoard::SOUND_PLAYERS);
  // start_up brings in a new Audio, so rec has to follow the new device. Otherwise the play count
  // at the end would be read from the wrong one.
  rec = device.get();
  ::testing::internal::CaptureStderr();  // the fixture folder has no fonts
  game->start_up(actions, std::make_unique<Audio>(std::move(device), SoundBoard::SOUND_PLAYERS), dir.string());
  ::testing::internal::GetCapturedStderr();
  // The default theme and the art root are static, shared by the whole process. They are put back
  // here so that later tests do not inherit this folder.
  Theme::set_default(nullptr);
  EXPECT_EQ(Art::root(), dir.string() + "/art");  // the art follows the same root
  Art::set_root("assets/art");
  EXPECT_TRUE(actions.has_action("move_up"));
  // Goes through the signal instead of game->play, so a recorded play proves that start_up made
  // the connection.
  game->sfx.emit("deploy");
  EXPECT_EQ(sound_plays(), 1);
}

// The second call comes during the fade-in. It must neither start the file again nor disturb the
// fade, which still has to end at the full level.
TEST_F(SoundFixture, SameTrackTwiceRestartsNothing) {
  game->music("hangar");
  run(0.5);
  game->music("hangar");
  run(2.0);
  EXPECT_EQ(music_plays(), 1);
  EXPECT_TRUE(current().is_playing());
  EXPECT_NEAR(current().volume_db(), SoundBoard::MUSIC_DB, 0.01f);
}

// These names have no music, so the hub track fades out in a little over a second and nothing
// replaces it. The name is still stored as the current track, which is why asking for "hangar" in
// the next pass counts as a change and starts it again.
TEST_F(SoundFixture, SilentMapTypesFadeTheHubTrackOut) {
  for (const char* silent : {"rescue", "hunt", ""}) {
    game->music("hangar");
    run(2.0);
    ASSERT_TRUE(any_music_playing());
    // Counted after "hangar" has started, so any further play would come from the silent name.
    int plays = music_plays();
    game->music(silent);
    run(1.0);
    EXPECT_TRUE(any_music_playing()) << "still fading at 1.0 s: " << silent;
    run(0.3);
    EXPECT_FALSE(any_music_playing()) << silent;
    EXPECT_EQ(music_plays(), plays) << silent;
    EXPECT_EQ(board().current_track(), silent);
  }
}

// Full level is -9 dB and the setting shifts it: 0.5 gives -9 - 6.0206 = -15.0206. Zero is held at
// -80 dB instead of stopping the player, so the track goes on unheard.
TEST_F(SoundFixture, FadeInReachesTheSettingLevelEvenWhilePaused) {
  struct Case { double music_vol; float db; };
  const Case cases[] = {{1.0, -9.0f}, {0.5, -15.0206f}, {0.0, -80.0f}};
  for (const Case& c : cases) {
    game->data.set("music_vol", c.music_vol);
    // Clears the current track first. Without this the later passes would ask for "uplink" while
    // it is already current, and no new fade would start.
    game->music("");
    run(1.5);
    game->music("uplink");
    EXPECT_FLOAT_EQ(current().volume_db(), SoundBoard::MUSIC_START_DB);
    // The fade has to run on while the tree is paused, so all its frames are stepped under pause.
    tree.set_pause(true);
    run(1.6);
    tree.set_pause(false);
    EXPECT_NEAR(current().volume_db(), c.db, 0.01f) << c.music_vol;
    EXPECT_TRUE(current().is_playing()) << "a muted track still runs";
  }
}

TEST_F(SoundFixture, IntensityFadesBetweenLoudAndQuiet) {
  game->music_intensity(false);  // no players yet: nothing happens
  EXPECT_FALSE(board().has_music_players());
  EXPECT_TRUE(rec->calls().empty());

  game->music("sweep");
  run(2.0);
  game->music_intensity(false);
  run(1.0);
  EXPECT_GT(current().volume_db(), SoundBoard::MUSIC_QUIET_DB);
  run(1.1);
  EXPECT_NEAR(current().volume_db(), SoundBoard::MUSIC_QUIET_DB, 0.01f);
  game->music_intensity(true);
  run(2.1);
  EXPECT_NEAR(current().volume_db(), SoundBoard::MUSIC_DB, 0.01f);
}

TEST_F(SoundFixture, MusicOffThenOnRestartsTheTrackLoud) {
  game->music("salvage");
  run(2.0);
  game->music_intensity(false);
  run(2.1);
  game->set_music_enabled(false);
  // The default is true, so a false here can only come from a value that was stored.
  EXPECT_FALSE(game->data.get_bool("music", true));
  run(1.3);
  EXPECT_FALSE(any_music_playing());
  game->music_intensity(true);  // the alarm rises while music is off: stays silent
  // Neither a change of intensity nor a new volume may wake the music while it is switched off,
  // though both act on the current player at other times.
  game->apply_music_volume();
  run(2.1);
  EXPECT_FALSE(any_music_playing());
  EXPECT_EQ(board().current_track(), "salvage");

  int plays = music_plays();
  game->set_music_enabled(true);
  EXPECT_EQ(music_plays(), plays + 1);  // from its beginning
  run(1.6);
  EXPECT_TRUE(current().is_playing());
  EXPECT_NEAR(current().volume_db(), SoundBoard::MUSIC_DB, 0.01f);  // loud, whatever the alarm said
}

// The wanted track is remembered even though nothing is played.
TEST_F(SoundFixture, MusicOffInTheProfileKeepsTheNameButPlaysNothing) {
  game->data.set("music", false);
  game->music("hangar");
  run(2.0);
  EXPECT_EQ(music_plays(), 0);
  EXPECT_EQ(board().current_track(), "hangar");
}

// Both waits are shorter than the fade-out, so the old player still has a stop to come when its
// track is asked for again. Going back must cancel that stop and use the same player, or "hangar"
// would fall silent a moment later.
TEST_F(SoundFixture, SwitchingBackDuringAFadeOutKeepsTheTrackPlaying) {
  for (double between : {0.3, 1.0}) {
    game->music("");
    run(1.5);
    game->music("hangar");
    run(2.0);
    int first = board().current_music_player();
    game->music("uplink");
    run(between);
    game->music("hangar");  // back onto the player whose stop is still pending
    EXPECT_EQ(board().current_music_player(), first);
    // Long enough for the cancelled stop to have struck and for the other track to finish its own
    // fade-out.
    run(3.0);
    EXPECT_TRUE(rec->is_music_playing(first)) << between;
    EXPECT_FALSE(rec->is_music_playing(1 - first)) << between;
    EXPECT_NEAR(current().volume_db(), SoundBoard::MUSIC_DB, 0.01f) << between;
  }
}

// The level is checked once with no frame stepped, which proves it does not wait for a fade, and
// again after the fade-in would have ended.
TEST_F(SoundFixture, ApplyMusicVolumeSetsTheLevelAtOnce) {
  game->music("hangar");
  run(0.5);  // mid fade-in: the fade must not pull it back afterwards
  game->data.set("music_vol", 0.5);
  game->apply_music_volume();
  EXPECT_NEAR(current().volume_db(), -15.0206f, 0.01f);
  run(2.0);
  EXPECT_NEAR(current().volume_db(), -15.0206f, 0.01f);
}

// During a cross-fade both players are sounding, so switching off has to silence the outgoing one
// as well as the current one.
TEST_F(SoundFixture, MusicOffDuringACrossFadeSilencesBothTracks) {
  game->music("hangar");
  run(2.0);
  game->music("salvage");
  run(0.5);  // hangar is still fading out
  game->set_music_enabled(false);
  game->music_intensity(true);  // the alarm must not bring the old track back
  game->apply_music_volume();
  run(3.0);
  EXPECT_FALSE(any_music_playing());
}

TEST_F(SoundFixture, OnlyTheTracksOnThePlayersStayHeld) {
  // The hub and the missions in turn, some switched again before their fade-in ends.
  const struct { const char* track; double then_s; } steps[] = {
      {"hangar", 2.0}, {"uplink", 0.5}, {"hangar", 2.0}, {"sweep", 2.0}, {"hangar", 0.3}, {"salvage", 2.0},
      {"rescue", 2.0}, {"hangar", 2.0}, {"uplink", 0.3}, {"sweep", 0.3}, {"salvage", 2.0}, {"hangar", 2.0},
  };
  // Each track the device still holds must belong to a player that is playing it now. A stopped
  // player's track does not count, so a track kept after its fade is caught.
  auto check = [&](const char* when) {
    int held_tracks = 0;
    for (int id = 0; id < 8; ++id) {
      if (!rec->is_music_held(id)) continue;
      ++held_tracks;
      bool held = false;
      for (int p = 0; p < 2; ++p) {
        MusicPlayer& player = board().audio().music_player(p);
        held = held || (player.is_playing() && player.track() == id);
      }
      EXPECT_TRUE(held) << "track " << id << " is held but no player plays it, " << when;
    }
    // Two players can play two tracks at most, so a third held track has been left behind.
    EXPECT_LE(held_tracks, 2) << when;
  };
  for (const auto& s : steps) {
    game->music(s.track);
    check(s.track);
    run(0.6);  // mid cross-fade, both players hold a track
    check(s.track);
    run(s.then_s);
  }
  run(2.0);
  // Asks for the path again to learn the track's id, which must be the one already in use for the
  // next check to pass.
  const int hangar = board().audio().load_music((dir / "music" / "hangar.mp3").string());
  EXPECT_TRUE(rec->is_music_held(hangar));
  // The bools add up as 0 or 1 each, so a sum of 1 means that one of these four ids is held.
  EXPECT_EQ(rec->is_music_held(0) + rec->is_music_held(1) + rec->is_music_held(2) + rec->is_music_held(3), 1)
      << "after the last fade only the hub track is held";
}

// A bad file is found only when the real mixer tries to decode it, so the recording device will
// not do here.
TEST(SoundBoardFiles, AnUnreadableTrackIsSilenceWithOneMessage) {
  const char* env = std::getenv("SDL_AUDIODRIVER");
  // The null check comes first because building a string from a null pointer is undefined.
  if (!env || std::string(env) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, as ctest sets";
  auto dir = std::filesystem::temp_directory_path() / ("zorvat-sound-broken-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "music");
  std::filesystem::create_directories(dir / "sfx");
  {
    // An MP3's tag, then nothing a decoder can play.
    std::ofstream f(dir / "music" / "hangar.mp3", std::ios::binary);
    f << "ID3" << std::string(4000, 'Z');
  }
  SceneTree tree;
  Game* game = tree.root()->add_child(std::make_unique<Game>(std::make_unique<NullWebBridge>(), ""));
  game->sound().set_audio(Audio::open(SoundBoard::SOUND_PLAYERS, "dummy"));
  // On any other backend the rest would prove nothing, so the test ends here.
  ASSERT_EQ(game->sound().audio().device().backend(), "sdl_mixer");
  game->sound().load_sounds(dir.string());

  testing::internal::CaptureStderr();
  // The empty name and "sweep" stand between the repeats, because asking for the current track
  // again does nothing. The broken file is thus asked for three times.
  for (const char* track : {"hangar", "", "hangar", "sweep", "hangar"}) {
    game->music(track);
    for (int i = 0; i < 30; ++i) tree.step_frame(1.0 / 60.0);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line = "music track unreadable: " + (dir / "music" / "hangar.mp3").string() + "\n";
  EXPECT_NE(said.find(line), std::string::npos) << said;
  // First and last match are the same place, so the line appears once. If it were absent both
  // would be npos and equal too, which is why the check above is needed.
  EXPECT_EQ(said.find(line), said.rfind(line)) << "said once: " << said;
  // A file that is absent gets a different message from one that is there but cannot be decoded.
  EXPECT_NE(said.find("music track missing: " + (dir / "music" / "offense.mp3").string()), std::string::npos) << said;
  AudioDevice& device = game->sound().audio().device();
  EXPECT_FALSE(device.is_music_playing(game->sound().current_music_player())) << "silence where it would play";
  EXPECT_EQ(device.music_bytes(), 0u);
  std::filesystem::remove_all(dir);
}
