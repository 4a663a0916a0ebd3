// Cost of the snapshot path: encoding a head-sized record, packing it, and the way back.
#include <benchmark/benchmark.h>

#include "engine/net/Deflate.hpp"
#include "engine/net/ValueCodec.hpp"

namespace {

using namespace zorvat;

// A tail chunk: 16 entries of an id, a type, a position and a row of state values.
NetValue chunk() {
  NetValue entries = NetValue::list();
  for (int i = 0; i < 16; ++i) {
    NetValue values;
    values.push("chaser").push(false).push(Vec2{0.6f, 0.8f}).push(true).push(40.0 + i).push(60.0);
    for (int k = 0; k < 12; ++k) values.push(0.05 * k + i);
    NetValue e;
    e.push(100 + i).push(0).push(Vec2{512.0f + 7.3f * i, 300.25f}).push(std::move(values));
    entries.push(std::move(e));
  }
  NetValue c;
  c.set("e", std::move(entries));
  return c;
}

void BM_EncodeAndPack(benchmark::State& state) {
  const NetValue v = chunk();
  std::size_t packed = 0;
  for (auto _ : state) {
    auto bytes = ValueCodec::encode(v);
    auto z = Deflate::compress(*bytes);
    packed = z->size();
    benchmark::DoNotOptimize(z);
  }
  state.counters["packed_bytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_EncodeAndPack);

void BM_UnpackAndDecode(benchmark::State& state) {
  const auto bytes = *ValueCodec::encode(chunk());
  const auto z = *Deflate::compress(bytes);
  for (auto _ : state) {
    auto raw = Deflate::inflate(z, bytes.size());
    auto v = ValueCodec::decode(*raw);
    benchmark::DoNotOptimize(v);
  }
  state.counters["encoded_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_UnpackAndDecode);

}  // namespace

BENCHMARK_MAIN();
