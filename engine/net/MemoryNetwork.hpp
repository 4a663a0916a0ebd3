#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Rng.hpp"
#include "engine/net/NetEvent.hpp"

namespace zorvat {

class MemoryTransport;

// A seeded stand-in for the network that the in-memory transports share: a clock moved by
// hand, and loss, delay and reordering for the unreliable kinds. Reliable traffic is delayed
// but never lost nor reordered, as a real reliable lane behaves once it gets through.
class MemoryNetwork {
 public:
  struct Conditions {
    double loss = 0.0;         // share of unreliable packets lost, 0 to 1
    std::uint32_t delay_ms = 0;   // every packet
    std::uint32_t jitter_ms = 0;  // extra delay drawn per unreliable packet, so they reorder
  };
  // A client whose host never answers gives up after this long.
  static constexpr std::uint32_t CONNECT_TIMEOUT_MS = 5000;
  // A peer that stops answering (cut) is noticed after this long.
  static constexpr std::uint32_t LINK_TIMEOUT_MS = 3000;

  explicit MemoryNetwork(std::uint64_t seed = 1) : _rng(seed) {}

  void set_conditions(const Conditions& c) { _conditions = c; }
  std::uint64_t now_ms() const { return _now; }
  void advance(std::uint32_t ms) { _now += ms; }
  // The machine at `address` vanishes without a goodbye, as a killed program or a pulled cable.
  void cut(const std::string& address);
  // Clients announce this version at connect (tests of a mismatched peer change it).
  std::uint32_t client_version = 0;

  // Internal to the in-memory transports.
  struct Packet {
    std::uint64_t due = 0;
    std::uint64_t seq = 0;
    std::string from, to;
    enum class Kind : std::uint8_t { CONNECT, ACCEPT, DATA, BYE } kind = Kind::DATA;
    ChannelKind channel = ChannelKind::RELIABLE;
    std::uint32_t code = 0;  // CONNECT: the version; ACCEPT: the client's id; BYE: the reason
    std::vector<std::uint8_t> bytes;
  };
  bool attach(const std::string& address, MemoryTransport* end);
  void detach(const std::string& address, MemoryTransport* end);
  MemoryTransport* at(const std::string& address) const;
  bool is_cut(const std::string& address) const;
  void post(Packet p);
  // Packets for `address` that are due now, in delivery order.
  std::vector<Packet> take(const std::string& address);
  std::string fresh_address();

 private:
  std::uint64_t _now = 0;
  std::uint64_t _seq = 0;
  int _next_address = 2;
  Conditions _conditions;
  Rng _rng;
  std::map<std::string, MemoryTransport*> _ends;
  std::vector<std::string> _cut;
  std::deque<Packet> _wire;
  std::map<std::pair<std::string, std::string>, std::uint64_t> _last_reliable_due;
};

}  // namespace zorvat
