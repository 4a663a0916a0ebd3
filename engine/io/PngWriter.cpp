#include "engine/io/PngWriter.hpp"

#include <string_view>

#include <stb/stb_image_write.h>

#include "engine/io/FileSystem.hpp"

namespace zorvat {

namespace {
void append(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
  auto* p = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<std::uint8_t> PngWriter::encode(const std::uint8_t* rgba, int width, int height, int stride) {
  std::vector<std::uint8_t> out;
  if (!rgba || width <= 0 || height <= 0) return out;
  if (stride <= 0) stride = width * 4;
  if (stbi_write_png_to_func(append, &out, width, height, 4, rgba, stride) == 0) out.clear();
  return out;
}

bool PngWriter::write(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride) {
  auto bytes = encode(rgba, width, height, stride);
  if (bytes.empty()) return false;
  return FileSystem::write_atomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zorvat
