/*
 * Turns float samples into the bytes of a WAV file and puts them on disk. write has encode build
 * the whole file in memory, saves it beside the target and then renames it. The put helpers emit
 * the low byte first by shifting, so the result does not depend on the host's byte order.
 */
#include "tools/assetgen/WavWriter.hpp"

#include <cmath>
#include <cstdio>

namespace zorvat::assetgen {

namespace {
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> WavWriter::encode(const std::vector<float>& samples, int channels, int rate) {
  auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  auto ch = static_cast<std::uint16_t>(channels);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 and not the full 44 header
  // bytes.
  put_u32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // integer PCM
  put_u16(out, ch);
  put_u32(out, static_cast<std::uint32_t>(rate));
  put_u32(out, static_cast<std::uint32_t>(rate) * ch * 2);
  put_u16(out, static_cast<std::uint16_t>(ch * 2));
  put_u16(out, 16);
  put_tag(out, "data");
  put_u32(out, data_bytes);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits. Scaling by 32767 is
    // symmetric: -1 becomes -32767, and 0.5 becomes 16384 after rounding.
    float c = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
    put_u16(out, static_cast<std::uint16_t>(v));
  }
  return out;
}

bool WavWriter::write(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
  std::vector<std::uint8_t> bytes = encode(samples, channels, rate);
  std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", tmp.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that it runs even after a short write, and its result counts because
  // buffered data may fail only then.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace zorvat::assetgen
