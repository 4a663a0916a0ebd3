#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace zorvat {

// A hash of values that never changes between runs, machines or compilers (FNV-1a, 64-bit),
// used to seed generators from text and numbers. Each value is tagged with its type, so
// "1" and 1 hash apart, and so do ("ab", "c") and ("a", "bc").
class StableHash {
 public:
  using Value = std::variant<std::int64_t, double, std::string_view, bool>;

  StableHash& add(std::string_view text);
  StableHash& add(const char* text) { return add(std::string_view(text)); }
  StableHash& add(std::int64_t n);
  StableHash& add(int n) { return add(static_cast<std::int64_t>(n)); }
  StableHash& add(double d);
  StableHash& add(bool b);
  StableHash& add(const Value& v);
  std::uint64_t value() const { return _h; }

  static std::uint64_t of(std::string_view text) { return StableHash{}.add(text).value(); }
  static std::uint64_t of(std::int64_t n) { return StableHash{}.add(n).value(); }
  static std::uint64_t of_list(std::initializer_list<Value> values);

 private:
  void bytes(const void* data, std::size_t n);
  std::uint64_t _h = 14695981039346656037ULL;
};

}  // namespace zorvat
