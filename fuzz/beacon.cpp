// Any datagram into the beacon parser: a kept name is short and printable, and a beacon it
// writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/net/DiscoveryBeacon.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvat;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto b = DiscoveryBeacon::parse(text);
  if (!b) return 0;
  if (b->name.size() > DiscoveryBeacon::NAME_LIMIT) std::abort();
  for (unsigned char c : b->name)
    if (c < 0x20 || c == 0x7F) std::abort();
  auto again = DiscoveryBeacon::parse(DiscoveryBeacon::text(b->name, b->pilots, b->max));
  if (!again || again->name != b->name || (b->has_counts && again->pilots != b->pilots)) std::abort();
  return 0;
}
