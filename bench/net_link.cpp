// A host and a client over ENet on loopback with datagrams lost both ways: the latency of
// reliable calls (send to arrival) and whether the link survives. ZORVAT_BENCH_SECONDS sets the
// run length of each loss rate (300 by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/net/EnetTransport.hpp"

namespace {

using namespace zorvat;
using Clock = std::chrono::steady_clock;

// Unset, non-numeric, zero and negative settings all end up at 300, since atof gives 0 for text it
// cannot read.
double seconds_to_run() {
  const char* s = std::getenv("ZORVAT_BENCH_SECONDS");
  const double v = s ? std::atof(s) : 0.0;
  return v > 0.0 ? v : 300.0;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Both ends run in this one thread and share the clock t0, so each message carries its own send
// time and arrival minus payload is the latency, with no clocks to match.
void BM_ReliableUnderLoss(benchmark::State& state) {
  const double loss = static_cast<double>(state.range(0));
  const double run_ms = seconds_to_run() * 1000.0;
  std::vector<double> latencies;
  int lost_links = 0, sent = 0;
  for (auto _ : state) {
    EnetTransport host, client;
    host.set_datagram_loss(loss);
    client.set_datagram_loss(loss);
    host.set_loss_seed(11);
    client.set_loss_seed(29);
    // Port 0 lets the system pick a free port, so the host must be up before local_port() is read
    // for the client; the order of the || ensures that.
    if (!host.host(0, 3, "127.0.0.1") || !client.connect("127.0.0.1", host.local_port())) {
      state.SkipWithError("no loopback link");
      return;
    }
    const auto t0 = Clock::now();
    double next_send = 0.0;
    bool up = false;
    while (ms_since(t0) < run_ms) {
      for (const NetEvent& e : host.poll())
        if (e.type == NetEventType::RECEIVED && e.bytes.size() == sizeof(double)) {
          double at = 0;
          std::memcpy(&at, e.bytes.data(), sizeof at);
          latencies.push_back(ms_since(t0) - at);
        }
      for (const NetEvent& e : client.poll()) {
        if (e.type == NetEventType::CONNECTED) up = true;
        if (e.type == NetEventType::DISCONNECTED) {
          ++lost_links;
          up = false;
          client.connect("127.0.0.1", host.local_port());
        }
      }
      if (up && ms_since(t0) >= next_send) {
        const double at = ms_since(t0);
        std::uint8_t bytes[sizeof(double)];
        std::memcpy(bytes, &at, sizeof at);
        if (client.send(1, ChannelKind::RELIABLE, bytes) == SendResult::OK) ++sent;
        // Counted from this send, not from the previous due time, so a stalled loop does not catch
        // up with a burst.
        next_send = at + 50.0;  // a remote call every 50 ms, about a busy co-op mission's rate
      }
      // Spares the CPU, but arrivals are only noticed between sleeps, so latencies include this
      // wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::sort(latencies.begin(), latencies.end());
  // Needs the sorted list. The index is cut to a whole number and held to the last element: with
  // 10 samples, 0.50 picks index 5 and 0.95 picks index 9.
  auto at = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["links_lost"] = lost_links;
  state.counters["sent"] = sent;
  // Can be below "sent", as messages still under way when the time runs out are not counted.
  state.counters["arrived"] = static_cast<double>(latencies.size());
}
// One iteration already fills the whole run time, so three loss rates at the default take about 15
// minutes.
BENCHMARK(BM_ReliableUnderLoss)->Arg(0)->Arg(10)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
