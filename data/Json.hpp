#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zorvat {

// Profiles and records keep the file's key order, so unknown keys come back where they were.
using Json = nlohmann::ordered_json;

// Readers of outside JSON: each casts what it finds and falls back on the wrong kind of value,
// so a hand-edited or foreign file can never throw.
namespace json {

inline const Json* find(const Json& rec, std::string_view key) {
  if (!rec.is_object()) return nullptr;
  auto it = rec.find(key);
  return it == rec.end() ? nullptr : &*it;
}

inline double to_real(const Json& v, double fallback) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? d : fallback;
  }
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  return fallback;
}

// Whole numbers are taken toward zero, and clamped into the int range.
inline std::int64_t to_int(const Json& v, std::int64_t fallback) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  double d = to_real(v, static_cast<double>(fallback));
  if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(d));
}

inline int to_int32(const Json& v, int fallback) {
  std::int64_t n = to_int(v, fallback);
  if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(n);
}

// A flag is true only for true or a non-zero number.
inline bool to_bool(const Json& v, bool fallback) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return to_real(v, 0.0) != 0.0;
  return fallback;
}

inline std::string to_text(const Json& v, std::string_view fallback) {
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

inline int get_int(const Json& rec, std::string_view key, int fallback) {
  const Json* v = find(rec, key);
  return v ? to_int32(*v, fallback) : fallback;
}
inline double get_real(const Json& rec, std::string_view key, double fallback) {
  const Json* v = find(rec, key);
  return v ? to_real(*v, fallback) : fallback;
}
inline bool get_bool(const Json& rec, std::string_view key, bool fallback) {
  const Json* v = find(rec, key);
  return v ? to_bool(*v, fallback) : fallback;
}
inline std::string get_text(const Json& rec, std::string_view key, std::string_view fallback) {
  const Json* v = find(rec, key);
  return v ? to_text(*v, fallback) : std::string(fallback);
}

// The record under `key`, made an empty record first when it is missing or of another kind.
inline Json& ensure_record(Json& rec, std::string_view key) {
  if (!rec.is_object()) rec = Json::object();
  Json& v = rec[std::string(key)];
  if (!v.is_object()) v = Json::object();
  return v;
}
// The list under `key`, made an empty list first when it is missing or of another kind.
inline Json& ensure_list(Json& rec, std::string_view key) {
  if (!rec.is_object()) rec = Json::object();
  Json& v = rec[std::string(key)];
  if (!v.is_array()) v = Json::array();
  return v;
}

}  // namespace json
}  // namespace zorvat
