#pragma once
#include <string>
#include <vector>

namespace zorvat {

// One network interface of this machine with its IPv4 addresses, as dotted text.
struct NetInterface {
  std::string name;
  std::vector<std::string> addresses;
};

// The machine's network interfaces in the platform's order; empty where none can be listed.
class LocalInterfaces {
 public:
  static std::vector<NetInterface> list();
};

}  // namespace zorvat
