#pragma once
#include <string>
#include <vector>

namespace zorvat {

// One network interface of this machine with its IPv4 addresses, as dotted text. The netmask
// and broadcast lists run beside `addresses` (one entry each, "" where the platform gives none).
struct NetInterface {
  std::string name;
  std::vector<std::string> addresses;
  std::vector<std::string> netmasks;
  std::vector<std::string> broadcasts;
  bool point_to_point = false;  // a tunnel or a dial-up link: no LAN behind it
  bool up = true;
};

// The machine's network interfaces in the platform's order; empty where none can be listed.
class LocalInterfaces {
 public:
  static std::vector<NetInterface> list();
};

}  // namespace zorvat
