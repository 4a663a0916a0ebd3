// Any bytes into the value decoder: it must neither crash nor accept what it cannot encode
// back the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/net/ValueCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorvat;
  auto v = ValueCodec::decode({data, size});
  if (!v) return 0;
  auto again = ValueCodec::encode(*v);
  if (!again) std::abort();
  auto back = ValueCodec::decode(*again);
  if (!back || !(*back == *v)) std::abort();
  return 0;
}
