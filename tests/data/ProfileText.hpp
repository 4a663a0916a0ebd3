#pragma once
#include "data/profile/SaveData.hpp"

namespace zorvat::test {

// A profile made of the defaults with the keys of a JSON text laid over them, as a load does
// before its repairs.
inline SaveData profile(const char* text) {
  SaveData s;
  Json j = Json::parse(text, nullptr, false);
  for (auto& [k, v] : j.items()) s.root[k] = v;
  return s;
}

}  // namespace zorvat::test
