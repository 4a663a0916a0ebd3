/*
 * Filters a name in one pass, dropping unwanted bytes, then trims the end, where the length cut
 * may leave a space.
 */
#include "data/profile/Callsign.hpp"

namespace zorvat {

std::string Callsign::clean(std::string_view text) {
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E || c == '|') continue;
    if (c == ' ' && out.empty()) continue;
    out += ch;
    if (out.size() == MAX_LENGTH) break;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace zorvat
