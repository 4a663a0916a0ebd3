// What a co-op host relays through its co-op service while a mission runs: its radio lines and
// the sounds it really plays.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/SoundBoard.hpp"
#include "engine/audio/RecordingAudioDevice.hpp"
#include "tests/world/CoopLanFixture.hpp"

namespace zorvat::test {
namespace {

// Two devices run in one process and share a MemoryNetwork and one clock. The host is device 0 and
// the client device 1, and sounds and heard use the same indices. SetUp brings both into a running
// mission, so each test begins with the lobby and the opening sounds behind it.
class CoopRelay : public testing::Test {
 protected:
  void SetUp() override {
    GameInput::create_actions(input.map());
    Input::set_current(&input);
    dir = std::filesystem::temp_directory_path() / ("zorvat-relay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sfx");
    for (const char* s : {"boom", "objective"}) std::ofstream(dir / "sfx" / (std::string(s) + ".wav")) << "x";
    devices.emplace_back([this] { return std::make_unique<MemoryTransport>(memory, HOST_ADDRESS); }, Net::PORT, "HOST");
    devices.emplace_back([this] { return std::make_unique<MemoryTransport>(memory, "10.7.0.2"); }, Net::PORT, "ALPHA");
    for (LanDevice& d : devices) {
      auto device = std::make_unique<RecordingAudioDevice>(SoundBoard::SOUND_PLAYERS);
      // The raw pointer is taken before the device moves into Audio, which owns it from then on.
      // The pointers in sounds hold only while devices does.
      sounds.push_back(device.get());
      d.game->sound().set_audio(std::make_unique<Audio>(std::move(device), SoundBoard::SOUND_PLAYERS));
      d.game->sound().load_sounds(dir.string());
    }
    ASSERT_TRUE(host().net->host_game());
    client().net->join(HOST_ADDRESS);
    // At most 300 steps of 17 ms, about 5.1 s, for the client to see both players; the next check
    // then stops the test if the host has not counted two.
    for (int i = 0; i < 300 && client().net->players.size() < 2; ++i) step();
    ASSERT_EQ(host().net->ids().size(), 2u);
    host().net->start();
    for (int i = 0; i < 10; ++i) step();
    ASSERT_NE(host().world, nullptr);
    ASSERT_NE(client().world, nullptr);
    for (int i = 0; i < 120; ++i) step();  // past the mission's own opening sounds
    // Connected only now, so heard holds no line emitted during the lobby or the first steps.
    for (LanDevice& d : devices)
      d.game->say.connect([this, &d](const std::string& t) { heard[&d == &devices.front() ? 0 : 1].push_back(t); });
  }
  void TearDown() override {
    devices.clear();
    Input::reset_current();
    std::filesystem::remove_all(dir);
  }
  LanDevice& host() { return devices.front(); }
  LanDevice& client() { return devices.back(); }
  void step() {
    // Both clocks move before either device runs its frame, so the two devices see the same time
    // within a step.
    now += 17;
    memory.advance(17);
    for (LanDevice& d : devices) d.frame(now);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // The count runs from the moment the device was made, so tests compare it with an earlier
  // reading.
  int plays(int device) const { return static_cast<int>(sounds[static_cast<std::size_t>(device)]->calls_of("play_sound").size()); }

  Input input;
  MemoryNetwork memory;
  // A deque keeps its elements in place as it grows, so references to a LanDevice stay valid.
  std::deque<LanDevice> devices;
  std::vector<RecordingAudioDevice*> sounds;
  std::filesystem::path dir;
  std::uint64_t now = 0;
  std::array<std::vector<std::string>, 2> heard;
};

TEST_F(CoopRelay, HostRadioReachesTheClientAndAClientsOwnLinesStay) {
  host().game->say.emit("Hold the line.");
  client().game->say.emit("Armor fitted.");
  steps(10);
  auto has = [](const std::vector<std::string>& lines, const char* line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  // Exactly one: zero would mean the relay lost the line, two that the client heard it twice.
  EXPECT_EQ(has(heard[1], "Hold the line."), 1);
  EXPECT_EQ(has(heard[1], "Armor fitted."), 1);
  EXPECT_EQ(has(heard[0], "Hold the line."), 1);
  EXPECT_EQ(has(heard[0], "Armor fitted."), 0);
}

// Over a friend's mech each device writes the name that player gave the lobby.
TEST_F(CoopRelay, EachMechWearsItsPlayersNameOnTheOtherDevice) {
  const Pilot* friend_on_host = host().world->pilot_for(client().net->my_id());
  const Pilot* host_on_client = client().world->pilot_for(host().net->my_id());
  ASSERT_NE(friend_on_host, nullptr);
  ASSERT_NE(host_on_client, nullptr);
  EXPECT_EQ(host().world->player_name(friend_on_host), "ALPHA");
  EXPECT_EQ(client().world->player_name(host_on_client), "HOST");
  Pilot stranger;
  // No peer in this lobby has id 99, so the lookup finds no name and the general one is used.
  stranger.peer_id = 99;
  EXPECT_EQ(host().world->player_name(&stranger), "FRIEND");
}

TEST_F(CoopRelay, HostSoundsPlayOnTheClientOnlyWhenTheHostPlaysThem) {
  const int before = plays(1);
  host().game->play("boom");
  steps(10);
  EXPECT_EQ(plays(1), before + 1);

  // Sound off on the host: it plays nothing, so it sends nothing.
  host().game->data.set("sound", false);
  // These 510 ms let anything already on its way arrive before the quiet count is taken.
  steps(30);
  const int quiet = plays(1);
  host().game->play("boom");
  host().game->play("objective");
  steps(10);
  EXPECT_EQ(plays(1), quiet);
}

}  // namespace
}  // namespace zorvat::test
