#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/NetValue.hpp"

namespace zorvat {

// What a running co-op mission takes from Net. The mission registers itself while it is in the
// tree; every value handed over has passed Net's arity and type checks, and the mission still
// checks each field against its own known sets.
class NetWorld {
 public:
  virtual ~NetWorld() = default;
  virtual void net_apply_packet(std::span<const std::uint8_t> bytes) = 0;
  virtual void net_fx(const std::string& name, const NetList& args) = 0;
  virtual void net_event(const std::string& name, const NetList& args) = 0;
  virtual void net_remote_input(int peer, const NetValue& input) = 0;
  virtual void net_remote_act(int peer, const std::string& name, const NetList& args) = 0;
  virtual void on_peer_left(int peer) = 0;
};

}  // namespace zorvat
