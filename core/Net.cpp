/*
 * Picks this device's LAN address and converts between addresses and short join codes. A code
 * carries only the last two bytes of an IPv4 address; parse_code takes the first two from the
 * local address, so both players must share them. choose_ip ranks the interface addresses by a
 * score, and my_ip feeds it the real interfaces. Typed text is normalised to dotted form before it
 * is read as a full address or a code.
 */
#include "core/Net.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace zorvat {

namespace {
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Empty pieces are kept, so "1..2" gives three parts and an empty string gives one. whole_number
// then rejects the empty ones.
std::vector<std::string> split_dots(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find('.', start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// Decimal digits with an optional leading plus, at most `max_len` characters in all.
bool whole_number(const std::string& s, std::size_t max_len, long& out) {
  if (s.empty() || s.size() > max_len) return false;
  std::size_t i = s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    // Checked after every digit, so v never exceeds 999999999 and fits even a 32-bit long.
    if (v > 99999999) return false;
  }
  out = v;
  return true;
}

int score(const std::string& interface_name, const std::string& address) {
  std::string name = interface_name;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  int s = 1;
  if (starts_with(address, "192.168.") || starts_with(address, "10.") || starts_with(address, "172.")) s += 2;
  if (contains(name, "wlan") || contains(name, "wifi") || contains(name, "ap") || starts_with(name, "en") ||
      starts_with(name, "eth"))
    s += 4;
  for (const char* bad : {"rmnet", "ccmni", "tun", "dummy", "pdp"})
    if (contains(name, bad)) s -= 5;
  return s;
}
}  // namespace

std::string Net::clean_ip(std::string_view address) {
  std::string a = trim(address);
  if (starts_with(a, "::ffff:")) a = a.substr(7);
  return a;
}

std::string Net::choose_ip(const std::vector<NetInterface>& interfaces) {
  std::string best;
  int best_score = -1;
  for (const auto& i : interfaces) {
    for (const auto& a : i.addresses) {
      // IPv6, loopback and link-local addresses are passed over. Among equal scores the first
      // listed wins, as the comparison below is strict.
      if (contains(a, ":") || starts_with(a, "127.") || starts_with(a, "169.254.")) continue;
      int s = score(i.name, a);
      if (s > best_score) {
        best_score = s;
        best = a;
      }
    }
  }
  return best.empty() ? "127.0.0.1" : best;
}

std::string Net::my_ip() {
#ifdef __EMSCRIPTEN__
  return "127.0.0.1";
#else
  return choose_ip(LocalInterfaces::list());
#endif
}

std::string Net::code_for(std::string_view address) {
  auto parts = split_dots(std::string(address));
  long third = 0, fourth = 0;
  if (parts.size() != 4) return std::string(address);
  if (!whole_number(parts[2], 8, third) || !whole_number(parts[3], 8, fourth)) return std::string(address);
  char code[32];
  std::snprintf(code, sizeof code, "%ld%03ld", third, fourth);
  return code;
}

std::string Net::parse_code(std::string_view text, std::string_view mine) {
  std::string s = trim(text);
  for (char& c : s)
    if (c == ',' || c == ' ' || c == '-' || c == '/' || c == '*' || c == '#') c = '.';
  // "192, 168" has become "192..168" by now. Once runs are reduced to single dots, at most one can
  // remain at each end, which is all the next two lines remove.
  for (std::size_t at; (at = s.find("..")) != std::string::npos;) s.erase(at, 1);
  if (!s.empty() && s.front() == '.') s.erase(0, 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.empty()) return "";
  auto parts = split_dots(s);
  if (parts.size() == 4) {
    std::string out;
    for (const auto& p : parts) {
      long v = 0;
      if (!whole_number(p, 8, v) || v > 255) return "";
      out += (out.empty() ? "" : ".") + std::to_string(v);
    }
    return out;
  }
  long code = 0;
  if (parts.size() != 1 || !whole_number(parts[0], 6, code)) return "";
  long third = code / 1000, fourth = code % 1000;
  if (third > 255 || fourth > 255) return "";
  std::string base = mine.empty() ? my_ip() : std::string(mine);
  auto own = split_dots(base);
  if (own.size() != 4) return "";
  return own[0] + "." + own[1] + "." + std::to_string(third) + "." + std::to_string(fourth);
}

}  // namespace zorvat
