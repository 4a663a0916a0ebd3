/*
 * Carries packets between in-memory ends in simulated time. Posting stamps a packet with a due
 * time and a sequence number and puts it on one shared wire; taking removes what is due for an
 * address. Nothing becomes due by itself: the clock has to be advanced and the receiver has to
 * ask.
 */
#include "engine/net/MemoryNetwork.hpp"

#include <algorithm>

#include "engine/net/MemoryTransport.hpp"

namespace zorvat {

bool MemoryNetwork::attach(const std::string& address, MemoryTransport* end) {
  if (_ends.count(address) || is_cut(address)) return false;
  _ends[address] = end;
  return true;
}

void MemoryNetwork::detach(const std::string& address, MemoryTransport* end) {
  auto it = _ends.find(address);
  // Erases only the caller's own registration, so an end can't unhook another that holds the
  // address.
  if (it != _ends.end() && it->second == end) _ends.erase(it);
}

MemoryTransport* MemoryNetwork::at(const std::string& address) const {
  auto it = _ends.find(address);
  return it == _ends.end() ? nullptr : it->second;
}

bool MemoryNetwork::is_cut(const std::string& address) const {
  return std::find(_cut.begin(), _cut.end(), address) != _cut.end();
}

void MemoryNetwork::cut(const std::string& address) {
  if (!is_cut(address)) _cut.push_back(address);
  std::erase_if(_wire, [&](const Packet& p) { return p.from == address || p.to == address; });
}

std::string MemoryNetwork::fresh_address() { return "10.9.0." + std::to_string(_next_address++); }

void MemoryNetwork::post(Packet p) {
  if (is_cut(p.from) || is_cut(p.to)) return;
  // Connect, accept and goodbye packets count as reliable whatever their channel, so loss and
  // jitter don't touch them.
  const bool reliable = p.kind != Packet::Kind::DATA || p.channel == ChannelKind::RELIABLE;
  p.due = _now + _conditions.delay_ms;
  if (reliable) {
    // Never overtakes an earlier reliable packet on the same link.
    auto& last = _last_reliable_due[{p.from, p.to}];
    // With 100 ms delay, a packet posted at 0 is due at 100. If the delay then falls to 10, one
    // posted at 20 is raised from 30 to 100, and the sequence number breaks the tie.
    p.due = std::max(p.due, last);
    last = p.due;
  } else {
    if (_conditions.loss > 0.0 && _rng.randd() < _conditions.loss) return;
    if (_conditions.jitter_ms > 0) p.due += static_cast<std::uint64_t>(_rng.randd() * _conditions.jitter_ms);
  }
  p.seq = _seq++;
  _wire.push_back(std::move(p));
}

std::vector<MemoryNetwork::Packet> MemoryNetwork::take(const std::string& address) {
  std::vector<Packet> due;
  for (auto it = _wire.begin(); it != _wire.end();) {
    if (it->to == address && it->due <= _now) {
      due.push_back(std::move(*it));
      it = _wire.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Packet& a, const Packet& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  return due;
}

}  // namespace zorvat
