// A host and three clients over the lossy in-memory network: puppets follow the host's actors
// and departed actors vanish in time.
#include "tests/world/CoopLanFixture.hpp"

namespace zorvat::test {
namespace {

TEST(CoopLan, PuppetsFollowTheHostAndDepartedActorsVanishAtAnyLoss) {
  struct Case {
    double loss;
    float median_px, p95_px;
  };
  // Enemies walk at up to about 300 px/s and a snapshot goes every 0.05 s: a puppet trails by
  // about one snapshot's walk, more when snapshots are lost.
  for (const Case c : {Case{0.0, 20.0f, 45.0f}, Case{0.1, 20.0f, 50.0f}, Case{0.3, 25.0f, 70.0f}}) {
    MemoryNetwork network(11);
    const Tally t = play(Link{&network, c.loss}, 8.0);
    std::printf("loss %.0f%%: %zu samples, median %.1f px, p95 %.1f px, %d gone, worst vanish %.2f s\n",
                c.loss * 100.0, t.errors.size(), percentile(t.errors, 0.5), percentile(t.errors, 0.95),
                t.checked_gone, t.worst_vanish);
    ASSERT_GT(t.errors.size(), 200u) << c.loss;
    EXPECT_GT(t.checked_gone, 0) << c.loss;
    EXPECT_EQ(t.kind_mismatch, 0) << c.loss;
    EXPECT_LE(percentile(t.errors, 0.5), c.median_px) << c.loss;
    EXPECT_LE(percentile(t.errors, 0.95), c.p95_px) << c.loss;
    EXPECT_LE(t.worst_vanish, 1.05) << c.loss;
  }
}

}  // namespace
}  // namespace zorvat::test
