// The same four devices over real ENet sockets on loopback, losing snapshots and inputs by the
// co-op service's own loss rule (ZORVAT_NET_LOSS).
#include <cstdlib>
#include <unistd.h>

#include "tests/world/CoopLanFixture.hpp"

namespace zorvat::test {
namespace {

// A port for this run, away from the game's own and from the other loopback tests.
std::uint16_t enet_port() { return static_cast<std::uint16_t>(50000 + getpid() % 10000); }

TEST(CoopEnet, FourDevicesOnLoopbackFollowTheHostAtNoLossAndAtThirtyPercent) {
  struct Case {
    const char* loss;
    float p95_px;
  };
  for (const Case c : {Case{"0", 45.0f}, Case{"30", 70.0f}}) {
    setenv("ZORVAT_NET_LOSS", c.loss, 1);
    Link link;
    link.port = enet_port();
    link.host_address = "127.0.0.1";
    const Tally t = play(link, 5.0, 200);
    unsetenv("ZORVAT_NET_LOSS");
    std::printf("ENet, loss %s%%: %zu samples, median %.1f px, p95 %.1f px, %d gone, worst vanish %.2f s\n", c.loss,
                t.errors.size(), percentile(t.errors, 0.5), percentile(t.errors, 0.95), t.checked_gone,
                t.worst_vanish);
    ASSERT_GT(t.errors.size(), 100u) << c.loss;
    EXPECT_EQ(t.kind_mismatch, 0) << c.loss;
    EXPECT_LE(percentile(t.errors, 0.95), c.p95_px) << c.loss;
    EXPECT_LE(t.worst_vanish, 1.05) << c.loss;
  }
}

}  // namespace
}  // namespace zorvat::test
