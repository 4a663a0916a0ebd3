/*
 * Builds a complete PNG in memory and optionally passes it to FileSystem::write_atomic. encode
 * filters the rows, compresses them with zlib as one stream, then wraps the result in the
 * signature and three chunks. An empty vector is the sole failure signal, and write relies on it
 * to avoid touching the target file.
 */
#include "engine/io/PngWriter.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include <zlib.h>

#include "engine/io/FileSystem.hpp"

namespace zorvat {

namespace {
std::uint32_t crc_of(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(n)));
}

// PNG integers are big-endian, so 258 is stored as 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers the type and the data, hence n + 4
// bytes. start is an index rather than a pointer because the inserts may reallocate out.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t n) {
  put32(out, static_cast<std::uint32_t>(n));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (n) out.insert(out.end(), data, data + n);
  put32(out, crc_of(out.data() + start, n + 4));
}

// Picks whichever of left, above and upper-left lies nearest to a + b - c. For 10, 20 and 15 the
// estimate is 15, so c wins. Ties must go to a, then b, as a decoder repeats the same choice.
std::uint8_t paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

// Each row takes the filter whose output has the smallest sum of magnitudes, the usual
// heuristic; it is what makes flat sprite sheets compress well.
void filter_rows(const std::uint8_t* rgba, int w, int h, int stride, std::vector<std::uint8_t>& raw) {
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // One extra byte per row holds the number of the filter used.
  raw.resize((row + 1) * static_cast<std::size_t>(h));
  std::array<std::vector<std::uint8_t>, 5> cand;
  for (auto& c : cand) c.resize(row);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* cur = rgba + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* up = y > 0 ? rgba + static_cast<std::size_t>(y - 1) * stride : nullptr;
    std::size_t best = 0;
    long best_sum = -1;
    for (int f = 0; f < 5; ++f) {
      long sum = 0;
      for (std::size_t i = 0; i < row; ++i) {
        // Neighbours are the same channel one pixel to the left, above and upper-left. Those
        // outside the picture count as 0. They come from the unfiltered input, which a decoder
        // will have rebuilt by then.
        int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
        std::uint8_t pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
        // The difference wraps modulo 256 and a decoder adds it back the same way. A byte of 5
        // predicted as 10 becomes 251, which the sum counts as magnitude 5.
        std::uint8_t v = static_cast<std::uint8_t>(cur[i] - pred);
        cand[static_cast<std::size_t>(f)][i] = v;
        sum += v < 128 ? v : 256 - v;
      }
      // The -1 start accepts the first candidate, and the strict comparison leaves ties with the
      // lower filter number.
      if (best_sum < 0 || sum < best_sum) {
        best_sum = sum;
        best = static_cast<std::size_t>(f);
      }
    }
    std::uint8_t* dst = raw.data() + static_cast<std::size_t>(y) * (row + 1);
    dst[0] = static_cast<std::uint8_t>(best);
    std::copy(cand[best].begin(), cand[best].end(), dst + 1);
  }
}
}  // namespace

std::vector<std::uint8_t> PngWriter::encode(const std::uint8_t* rgba, int width, int height, int stride) {
  std::vector<std::uint8_t> out;
  if (!rgba || width <= 0 || height <= 0) return out;
  if (stride <= 0) stride = width * 4;
  std::vector<std::uint8_t> raw;
  filter_rows(rgba, width, height, stride, raw);
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  // packed_size enters as the buffer's capacity and returns as the real length, so IDAT must use
  // it rather than packed.size(). On failure out is still empty.
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return out;

  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), SIGNATURE, SIGNATURE + 8);
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", ihdr.data(), ihdr.size());
  chunk(out, "IDAT", packed.data(), packed_size);
  chunk(out, "IEND", nullptr, 0);
  return out;
}

bool PngWriter::write(const std::string& path, const std::uint8_t* rgba, int width, int height, int stride) {
  auto bytes = encode(rgba, width, height, stride);
  if (bytes.empty()) return false;
  return FileSystem::write_atomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zorvat
