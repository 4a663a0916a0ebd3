#include "engine/net/NetValue.hpp"

#include <cmath>

namespace zorvat {

namespace {
const NetValue NIL_VALUE;
}

std::optional<bool> NetValue::get_bool() const {
  if (const bool* b = std::get_if<bool>(&_v)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> NetValue::get_int(std::int64_t min, std::int64_t max) const {
  const std::int64_t* i = std::get_if<std::int64_t>(&_v);
  if (!i || *i < min || *i > max) return std::nullopt;
  return *i;
}

std::optional<double> NetValue::get_real(double min, double max) const {
  double d = 0.0;
  if (const double* p = std::get_if<double>(&_v)) d = *p;
  else if (const std::int64_t* i = std::get_if<std::int64_t>(&_v)) d = static_cast<double>(*i);
  else return std::nullopt;
  // Comparisons are false for NaN, so it never passes.
  if (!(d >= min && d <= max) || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<std::string_view> NetValue::get_text(std::size_t max_len) const {
  const std::string* s = std::get_if<std::string>(&_v);
  if (!s || s->size() > max_len) return std::nullopt;
  return std::string_view(*s);
}

std::optional<Vec2> NetValue::get_vector(float max_abs) const {
  const Vec2* v = std::get_if<Vec2>(&_v);
  if (!v || !(std::fabs(v->x) <= max_abs) || !(std::fabs(v->y) <= max_abs)) return std::nullopt;
  return *v;
}

std::optional<Color> NetValue::get_color() const {
  const Color* c = std::get_if<Color>(&_v);
  if (!c || !std::isfinite(c->r) || !std::isfinite(c->g) || !std::isfinite(c->b) || !std::isfinite(c->a))
    return std::nullopt;
  return *c;
}

const NetList* NetValue::get_list(std::size_t max_count) const {
  const NetList* l = std::get_if<NetList>(&_v);
  return l && l->size() <= max_count ? l : nullptr;
}

const NetRecord* NetValue::get_record() const { return std::get_if<NetRecord>(&_v); }

const NetValue& NetValue::at(std::size_t index) const {
  const NetList* l = std::get_if<NetList>(&_v);
  return l && index < l->size() ? (*l)[index] : NIL_VALUE;
}

const NetValue& NetValue::field(std::string_view key) const {
  if (const NetRecord* r = std::get_if<NetRecord>(&_v))
    for (const NetField& f : *r)
      if (f.key == key) return f.value;
  return NIL_VALUE;
}

bool NetValue::has(std::string_view key) const {
  if (const NetRecord* r = std::get_if<NetRecord>(&_v))
    for (const NetField& f : *r)
      if (f.key == key) return true;
  return false;
}

NetValue& NetValue::push(NetValue v) {
  if (is_nil()) _v = NetList{};
  if (NetList* l = std::get_if<NetList>(&_v)) l->push_back(std::move(v));
  return *this;
}

NetValue& NetValue::set(std::string_view key, NetValue v) {
  if (is_nil()) _v = NetRecord{};
  NetRecord* r = std::get_if<NetRecord>(&_v);
  if (!r) return *this;
  for (NetField& f : *r)
    if (f.key == key) {
      f.value = std::move(v);
      return *this;
    }
  r->push_back({std::string(key), std::move(v)});
  return *this;
}

bool NetValue::operator==(const NetValue& o) const { return _v == o._v; }

}  // namespace zorvat
