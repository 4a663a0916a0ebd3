/*
 * Converts between Json and NetValue by walking the tree and building a new value at each level,
 * lists and records by recursion. No state is kept between calls, and kinds without a counterpart
 * end in the default branches.
 */
#include "core/net/NetJson.hpp"

namespace zorvat {

NetValue NetJson::to_net(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean: return NetValue(j.get<bool>());
    case Json::value_t::number_integer: return NetValue(j.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      // NetValue integers are signed 64-bit, so a larger unsigned number goes over as a real and
      // may lose its low digits: 9223372036854775807 stays an integer, 9223372036854775808 becomes
      // a double.
      return u > static_cast<std::uint64_t>(INT64_MAX) ? NetValue(static_cast<double>(u))
                                                      : NetValue(static_cast<std::int64_t>(u));
    }
    case Json::value_t::number_float: return NetValue(j.get<double>());
    case Json::value_t::string: return NetValue(j.get<std::string>());
    case Json::value_t::array: {
      NetValue l = NetValue::list();
      for (const Json& e : j) l.push(to_net(e));
      return l;
    }
    case Json::value_t::object: {
      NetValue r = NetValue::record();
      for (const auto& [k, v] : j.items()) r.set(k, to_net(v));
      return r;
    }
    default: return NetValue();
  }
}

Json NetJson::to_json(const NetValue& v) {
  const auto& s = v.storage();
  switch (v.type()) {
    case NetType::BOOL: return std::get<bool>(s);
    case NetType::INT: return std::get<std::int64_t>(s);
    case NetType::REAL: return std::get<double>(s);
    case NetType::TEXT: return std::get<std::string>(s);
    case NetType::LIST: {
      Json a = Json::array();
      for (const NetValue& e : std::get<NetList>(s)) a.push_back(to_json(e));
      return a;
    }
    case NetType::RECORD: {
      Json o = Json::object();
      // Assigning by key means a repeated key keeps its first place but takes the last value.
      for (const NetField& f : std::get<NetRecord>(s)) o[f.key] = to_json(f.value);
      return o;
    }
    default: return nullptr;
  }
}

}  // namespace zorvat
