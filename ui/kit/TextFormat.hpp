#pragma once
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// Small text helpers of the screens: titles and buttons are upper case, numbers go through
// printf patterns of our own (never text from a profile or the network as the pattern).
namespace zorvat::text {

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

template <class... Args>
std::string fmt(const char* pattern, Args... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, args...);
  return buf;
}

}  // namespace zorvat::text
