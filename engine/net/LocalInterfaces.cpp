/*
 * Turns the system's getifaddrs list, which holds one entry per address, into one record per
 * interface name, keeping IPv4 entries only. An interface without an IPv4 address therefore
 * doesn't appear.
 */
#include "engine/net/LocalInterfaces.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace zorvat {

namespace {
std::string dotted(const sockaddr* a) {
  if (!a || a->sa_family != AF_INET) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* in = reinterpret_cast<const sockaddr_in*>(a);
  return inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? std::string(text) : std::string();
}
}  // namespace

std::vector<NetInterface> LocalInterfaces::list() {
  std::vector<NetInterface> out;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return out;
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
    const std::string address = dotted(a->ifa_addr);
    if (address.empty()) continue;
    // Looked up afresh for each entry, since a push_back into `out` may move the records and leave
    // an older pointer dangling.
    NetInterface* slot = nullptr;
    for (auto& i : out)
      if (i.name == a->ifa_name) slot = &i;
    if (!slot) {
      out.push_back({a->ifa_name, {}});
      slot = &out.back();
    }
    const bool p2p = (a->ifa_flags & IFF_POINTOPOINT) != 0;
    slot->point_to_point = slot->point_to_point || p2p;
    slot->up = (a->ifa_flags & IFF_UP) != 0;
    // The three lists grow together, so index i means the same address in each; a null netmask
    // becomes "" through dotted().
    slot->addresses.push_back(address);
    slot->netmasks.push_back(dotted(a->ifa_netmask));
    // On a point-to-point link this field is the far end, not a broadcast address.
    slot->broadcasts.push_back(!p2p && (a->ifa_flags & IFF_BROADCAST) ? dotted(a->ifa_broadaddr) : "");
  }
  freeifaddrs(all);
  return out;
}

}  // namespace zorvat
