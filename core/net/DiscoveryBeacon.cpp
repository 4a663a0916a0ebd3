/*
 * Writes and reads the text a lobby host broadcasts. text() escapes the name and joins the fields;
 * parse() splits them again, cleans the name and takes the counts only if both are usable.
 */
#include "core/net/DiscoveryBeacon.hpp"

#include <charconv>
#include <vector>

namespace zorvat {

namespace {
// Fields split on "|" that is not escaped, with the escapes taken out.
std::vector<std::string> split_fields(std::string_view s) {
  // Starts with one empty field, so even empty input yields a field and out.back() is always
  // valid.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as text.
    if (s[i] == '\\' && i + 1 < s.size()) out.back() += s[++i];
    else if (s[i] == '|') out.emplace_back();
    else out.back() += s[i];
  }
  return out;
}

std::optional<int> whole(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Control bytes and a name cut mid-character would garble the lobby list.
std::string printable(std::string_view s, std::size_t max_bytes) {
  std::string out;
  for (unsigned char c : s)
    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
  if (out.size() > max_bytes) {
    // The cut may land inside a UTF-8 character: trailing continuation bytes go first, then their
    // lead byte.
    out.resize(max_bytes);
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
  }
  return out;
}
}  // namespace

std::string DiscoveryBeacon::text(std::string_view name, int pilots, int max) {
  std::string escaped;
  for (char c : name) {
    if (c == '|' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return std::string(TAG) + "|" + escaped + "|" + std::to_string(pilots) + "|" + std::to_string(max);
}

std::optional<DiscoveryBeacon> DiscoveryBeacon::parse(std::string_view datagram) {
  if (datagram.size() > MAX_BYTES) return std::nullopt;
  auto fields = split_fields(datagram);
  if (fields.size() < 2 || fields[0] != TAG) return std::nullopt;
  DiscoveryBeacon b;
  b.name = printable(fields[1], NAME_LIMIT);
  if (fields.size() >= 4) {
    auto p = whole(fields[2]), m = whole(fields[3]);
    // Missing or bad counts don't reject the beacon; has_counts stays false and full() is then
    // false.
    if (p && m && *p >= 0 && *m >= 0) {
      b.pilots = *p;
      b.max = *m;
      b.has_counts = true;
    }
  }
  return b;
}

}  // namespace zorvat
