#pragma once
#include "data/Json.hpp"
#include "engine/net/NetValue.hpp"

namespace zorvat {

// Records the profile holds (a player's loadout) as network values and back. Vectors and
// colours have no JSON form and read back as null.
class NetJson {
 public:
  static NetValue to_net(const Json& j);
  static Json to_json(const NetValue& v);
};

}  // namespace zorvat
