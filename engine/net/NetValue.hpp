#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"

namespace zorvat {

class NetValue;
struct NetField;
using NetList = std::vector<NetValue>;
using NetRecord = std::vector<NetField>;  // text keys, in the order they were set

enum class NetType : std::uint8_t { NIL, BOOL, INT, REAL, TEXT, VECTOR, COLOR, LIST, RECORD };

// A value that crosses the network: data only, never code, paths or type names. Received values
// are read through the typed readers, which answer nothing unless type and range both fit, so
// every field is checked where it is used.
class NetValue {
 public:
  NetValue();
  NetValue(std::nullptr_t);
  NetValue(bool b);
  NetValue(int i);
  NetValue(std::int64_t i);
  NetValue(double d);
  NetValue(float f);
  NetValue(const char* s);
  NetValue(std::string s);
  NetValue(std::string_view s);
  NetValue(Vec2 v);
  NetValue(Color c);
  NetValue(NetList l);
  NetValue(NetRecord r);

  static NetValue list();
  static NetValue record();

  NetType type() const { return static_cast<NetType>(_v.index()); }
  bool is_nil() const { return type() == NetType::NIL; }

  // Typed readers: nothing when the type differs or the value is out of range.
  std::optional<bool> get_bool() const;
  std::optional<std::int64_t> get_int(std::int64_t min, std::int64_t max) const;
  // Whole numbers read as reals too, since a sender may have had 0 rather than 0.0.
  std::optional<double> get_real(double min, double max) const;
  // Length in bytes. The view lives as long as this value.
  std::optional<std::string_view> get_text(std::size_t max_len) const;
  std::optional<Vec2> get_vector(float max_abs) const;
  std::optional<Color> get_color() const;
  const NetList* get_list(std::size_t max_count) const;
  const NetRecord* get_record() const;

  // Walking without checks at every step: a missing element or key reads as nil.
  const NetValue& at(std::size_t index) const;
  const NetValue& field(std::string_view key) const;
  bool has(std::string_view key) const;

  // Building. push() and set() turn a nil into a list or a record; on other kinds they do nothing.
  NetValue& push(NetValue v);
  NetValue& set(std::string_view key, NetValue v);

  bool operator==(const NetValue& o) const;

  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Color, NetList,
                               NetRecord>;
  const Storage& storage() const { return _v; }

 private:
  Storage _v;
};

struct NetField {
  std::string key;
  NetValue value;
  bool operator==(const NetField& o) const { return key == o.key && value == o.value; }
};

// Defined once NetField is complete, which some standard libraries need for the record's vector.
inline NetValue::NetValue() = default;
inline NetValue::NetValue(std::nullptr_t) {}
inline NetValue::NetValue(bool b) : _v(b) {}
inline NetValue::NetValue(int i) : _v(static_cast<std::int64_t>(i)) {}
inline NetValue::NetValue(std::int64_t i) : _v(i) {}
inline NetValue::NetValue(double d) : _v(d) {}
inline NetValue::NetValue(float f) : _v(static_cast<double>(f)) {}
inline NetValue::NetValue(const char* s) : _v(std::string(s)) {}
inline NetValue::NetValue(std::string s) : _v(std::move(s)) {}
inline NetValue::NetValue(std::string_view s) : _v(std::string(s)) {}
inline NetValue::NetValue(Vec2 v) : _v(v) {}
inline NetValue::NetValue(Color c) : _v(c) {}
inline NetValue::NetValue(NetList l) : _v(std::move(l)) {}
inline NetValue::NetValue(NetRecord r) : _v(std::move(r)) {}
inline NetValue NetValue::list() { return NetValue(NetList{}); }
inline NetValue NetValue::record() { return NetValue(NetRecord{}); }

}  // namespace zorvat
