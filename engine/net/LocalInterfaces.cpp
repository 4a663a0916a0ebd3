#include "engine/net/LocalInterfaces.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace zorvat {

std::vector<NetInterface> LocalInterfaces::list() {
  std::vector<NetInterface> out;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return out;
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
    NetInterface* slot = nullptr;
    for (auto& i : out)
      if (i.name == a->ifa_name) slot = &i;
    if (!slot) {
      out.push_back({a->ifa_name, {}});
      slot = &out.back();
    }
    slot->addresses.emplace_back(text);
  }
  freeifaddrs(all);
  return out;
}

}  // namespace zorvat
