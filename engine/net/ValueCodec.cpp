#include "engine/net/ValueCodec.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zorvat {

namespace {

// The bits of one value as another type of the same size (the browser's library has no bit_cast).
template <class To, class From>
To same_bits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

enum Tag : std::uint8_t {
  TAG_NIL = 0,
  TAG_FALSE = 1,
  TAG_TRUE = 2,
  TAG_INT = 3,
  TAG_REAL32 = 4,
  TAG_REAL64 = 5,
  TAG_TEXT = 6,
  TAG_VECTOR = 7,
  TAG_COLOR = 8,
  TAG_LIST = 9,
  TAG_RECORD = 10,
};

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    std::uint32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
    else return false;
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

bool has_duplicate_key(const NetRecord& r) {
  if (r.size() < 2) return false;
  std::vector<std::string_view> keys;
  keys.reserve(r.size());
  for (const NetField& f : r) keys.emplace_back(f.key);
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

class Writer {
 public:
  explicit Writer(const ValueLimits& limits) : _lim(limits) {}

  bool write(const NetValue& v, int depth) {
    if (++_values > _lim.max_values) return fail("too many values");
    if (_out.size() > _lim.max_bytes) return fail("too many bytes");
    const NetValue::Storage& s = v.storage();
    switch (v.type()) {
      case NetType::NIL: return byte(TAG_NIL);
      case NetType::BOOL: return byte(std::get<bool>(s) ? TAG_TRUE : TAG_FALSE);
      case NetType::INT: {
        const auto i = static_cast<std::uint64_t>(std::get<std::int64_t>(s));
        byte(TAG_INT);
        return varint((i << 1) ^ (std::get<std::int64_t>(s) < 0 ? ~std::uint64_t{0} : 0));
      }
      case NetType::REAL: {
        const double d = std::get<double>(s);
        if (!std::isfinite(d)) return fail("a real is not finite");
        const auto f = static_cast<float>(d);
        if (static_cast<double>(f) == d) {
          byte(TAG_REAL32);
          return f32(f);
        }
        byte(TAG_REAL64);
        const auto bits = same_bits<std::uint64_t>(d);
        for (int k = 0; k < 8; ++k) byte(static_cast<std::uint8_t>(bits >> (8 * k)));
        return true;
      }
      case NetType::TEXT: return byte(TAG_TEXT) && text(std::get<std::string>(s));
      case NetType::VECTOR: {
        const Vec2 p = std::get<Vec2>(s);
        return byte(TAG_VECTOR) && f32(p.x) && f32(p.y);
      }
      case NetType::COLOR: {
        const Color c = std::get<Color>(s);
        return byte(TAG_COLOR) && f32(c.r) && f32(c.g) && f32(c.b) && f32(c.a);
      }
      case NetType::LIST: {
        const NetList& l = std::get<NetList>(s);
        if (depth >= _lim.max_depth) return fail("nested too deep");
        if (l.size() > _lim.max_count) return fail("a list is too long");
        byte(TAG_LIST);
        varint(l.size());
        for (const NetValue& e : l)
          if (!write(e, depth + 1)) return false;
        return true;
      }
      case NetType::RECORD: {
        const NetRecord& r = std::get<NetRecord>(s);
        if (depth >= _lim.max_depth) return fail("nested too deep");
        if (r.size() > _lim.max_count) return fail("a record is too long");
        if (has_duplicate_key(r)) return fail("a record holds a key twice");
        byte(TAG_RECORD);
        varint(r.size());
        for (const NetField& f : r)
          if (!text(f.key) || !write(f.value, depth + 1)) return false;
        return true;
      }
    }
    return fail("unknown kind");
  }

  std::vector<std::uint8_t> _out;
  std::string _error;

 private:
  bool fail(const char* why) {
    if (_error.empty()) _error = why;
    return false;
  }
  bool byte(std::uint8_t b) {
    _out.push_back(b);
    return true;
  }
  bool varint(std::uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    return byte(static_cast<std::uint8_t>(v));
  }
  bool f32(float f) {
    if (!std::isfinite(f)) return fail("a number is not finite");
    const auto bits = same_bits<std::uint32_t>(f);
    for (int k = 0; k < 4; ++k) byte(static_cast<std::uint8_t>(bits >> (8 * k)));
    return true;
  }
  bool text(const std::string& s) {
    if (s.size() > _lim.max_text) return fail("a text is too long");
    if (!valid_utf8(s)) return fail("a text is not UTF-8");
    varint(s.size());
    _out.insert(_out.end(), s.begin(), s.end());
    return true;
  }

  const ValueLimits& _lim;
  std::size_t _values = 0;
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ValueLimits& limits) : _in(bytes), _lim(limits) {}

  bool read(NetValue& out, int depth) {
    if (++_values > _lim.max_values) return fail("too many values");
    std::uint8_t tag = 0;
    if (!byte(tag)) return false;
    switch (tag) {
      case TAG_NIL: out = NetValue(); return true;
      case TAG_FALSE: out = NetValue(false); return true;
      case TAG_TRUE: out = NetValue(true); return true;
      case TAG_INT: {
        std::uint64_t z = 0;
        if (!varint(z)) return false;
        out = NetValue(static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1)));
        return true;
      }
      case TAG_REAL32: {
        float f = 0;
        if (!f32(f)) return false;
        out = NetValue(static_cast<double>(f));
        return true;
      }
      case TAG_REAL64: {
        if (left() < 8) return fail("cut short");
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(_in[_pos++]) << (8 * k);
        const double d = same_bits<double>(bits);
        if (!std::isfinite(d)) return fail("a real is not finite");
        out = NetValue(d);
        return true;
      }
      case TAG_TEXT: {
        std::string s;
        if (!text(s)) return false;
        out = NetValue(std::move(s));
        return true;
      }
      case TAG_VECTOR: {
        Vec2 v;
        if (!f32(v.x) || !f32(v.y)) return false;
        out = NetValue(v);
        return true;
      }
      case TAG_COLOR: {
        Color c;
        if (!f32(c.r) || !f32(c.g) || !f32(c.b) || !f32(c.a)) return false;
        out = NetValue(c);
        return true;
      }
      case TAG_LIST: {
        std::size_t n = 0;
        if (!container(depth, 1, n)) return false;
        // No reserve: a claimed count only bounds the loop, and each element must come from
        // bytes that are really there, so memory grows with the input, not with the claim.
        NetList l;
        for (std::size_t i = 0; i < n; ++i) {
          l.emplace_back();
          if (!read(l.back(), depth + 1)) return false;
        }
        out = NetValue(std::move(l));
        return true;
      }
      case TAG_RECORD: {
        std::size_t n = 0;
        if (!container(depth, 2, n)) return false;  // a key length and a tag at least
        NetRecord r;
        for (std::size_t i = 0; i < n; ++i) {
          r.emplace_back();
          if (!text(r.back().key) || !read(r.back().value, depth + 1)) return false;
        }
        if (has_duplicate_key(r)) return fail("a record holds a key twice");
        out = NetValue(std::move(r));
        return true;
      }
      default: return fail("unknown tag");
    }
  }

  std::size_t left() const { return _in.size() - _pos; }
  bool fail(const char* why) {
    if (_error.empty()) _error = why;
    return false;
  }
  bool byte(std::uint8_t& b) {
    if (left() < 1) return fail("cut short");
    b = _in[_pos++];
    return true;
  }

  std::string _error;

 private:
  bool varint(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = 0;
      if (!byte(b)) return false;
      if (shift == 63 && b > 1) return fail("a number is too big");
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return fail("a number is too big");
  }
  bool f32(float& f) {
    if (left() < 4) return fail("cut short");
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(_in[_pos++]) << (8 * k);
    f = same_bits<float>(bits);
    return std::isfinite(f) || fail("a number is not finite");
  }
  bool text(std::string& s) {
    std::uint64_t n = 0;
    if (!varint(n)) return false;
    if (n > _lim.max_text) return fail("a text is too long");
    if (n > left()) return fail("cut short");
    const auto* p = reinterpret_cast<const char*>(_in.data() + _pos);
    const std::string_view view(p, static_cast<std::size_t>(n));
    if (!valid_utf8(view)) return fail("a text is not UTF-8");
    s.assign(view);
    _pos += static_cast<std::size_t>(n);
    return true;
  }
  // Every element takes at least `min_size` bytes, so a count the input can't hold is a lie.
  bool container(int depth, std::size_t min_size, std::size_t& n) {
    if (depth >= _lim.max_depth) return fail("nested too deep");
    std::uint64_t count = 0;
    if (!varint(count)) return false;
    if (count > _lim.max_count) return fail("too many elements");
    if (count > left() / min_size) return fail("cut short");
    n = static_cast<std::size_t>(count);
    return true;
  }

  std::span<const std::uint8_t> _in;
  std::size_t _pos = 0;
  const ValueLimits& _lim;
  std::size_t _values = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ValueCodec::encode(const NetValue& value, const ValueLimits& limits,
                                                            std::string* error) {
  Writer w(limits);
  w._out.push_back(FORMAT_VERSION);
  bool ok = w.write(value, 0);
  if (ok && w._out.size() > limits.max_bytes) ok = false, w._error = "too many bytes";
  if (!ok) {
    if (error) *error = w._error;
    return std::nullopt;
  }
  return std::move(w._out);
}

std::optional<NetValue> ValueCodec::decode(std::span<const std::uint8_t> bytes, const ValueLimits& limits,
                                           std::string* error) {
  auto refuse = [&](const std::string& why) -> std::optional<NetValue> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() > limits.max_bytes) return refuse("too many bytes");
  Reader r(bytes, limits);
  std::uint8_t version = 0;
  if (!r.byte(version)) return refuse(r._error);
  if (version != FORMAT_VERSION) return refuse("unknown format version");
  NetValue v;
  if (!r.read(v, 0)) return refuse(r._error);
  if (r.left() != 0) return refuse("extra bytes after the value");
  return v;
}

}  // namespace zorvat
