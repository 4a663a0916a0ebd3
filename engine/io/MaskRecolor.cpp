/*
 * Blends paint colours into a copy of a sheet, pixel by pixel, with weights read from the mask or
 * fixed for a whole-armour repaint. Each pixel is reduced to a lightness, which tint_channel turns
 * into a shaded version of the paint. Armour and visor replace the sheet's colour in proportion to
 * their weights, and glow is added last.
 */
#include "engine/io/MaskRecolor.hpp"

#include <algorithm>
#include <cstdint>

namespace zorvat {

// Two straight ramps that meet at lightness 0.5. With tint 0.8, lightness 0.25 gives 0.8 * 0.5 =
// 0.4 and lightness 0.75 gives 0.8 + 0.2 * 0.5 = 0.9.
float MaskRecolor::tint_channel(float lightness, float tint) {
  tint = std::clamp(tint, 0.0f, 1.0f);
  if (lightness <= 0.5f) return tint * (2.0f * lightness);
  return tint + (1.0f - tint) * (2.0f * lightness - 1.0f);
}

std::optional<Image> MaskRecolor::apply(const Image& sheet, const Image* mask, const Paint& paint) {
  if (sheet.empty()) return std::nullopt;
  if (!paint.whole_armour && (!mask || mask->width() != sheet.width() || mask->height() != sheet.height()))
    return std::nullopt;
  Image out = sheet;
  const float a_amt = std::clamp(paint.armour.a, 0.0f, 1.0f);
  const float v_amt = std::clamp(paint.visor.a, 0.0f, 1.0f);
  const float g_amt = std::clamp(paint.glow.a, 0.0f, 1.0f);
  if (a_amt <= 0.0f && v_amt <= 0.0f && g_amt <= 0.0f) return out;
  const std::uint8_t* src = sheet.data();
  const std::uint8_t* m = paint.whole_armour ? nullptr : mask->data();
  std::uint8_t* dst = out.data();
  const std::size_t n = static_cast<std::size_t>(sheet.width()) * static_cast<std::size_t>(sheet.height());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = src + i * 4;
    // Fully transparent pixels keep the bytes copied from the sheet, hidden colour included.
    if (p[3] == 0) continue;
    float wa = 1.0f, wv = 0.0f, wg = 0.0f;
    if (m) {
      const std::uint8_t* q = m + i * 4;
      float ma = q[3] / 255.0f;
      wa = q[0] / 255.0f * ma;
      wv = q[1] / 255.0f * ma;
      wg = q[2] / 255.0f * ma;
    }
    wa *= a_amt;
    wv *= v_amt;
    wg *= g_amt;
    // Where armour and visor overlap they share the pixel rather than add up past it.
    float sum = wa + wv;
    // Weights 1.0 and 0.5 become about 0.67 and 0.33, so none of the sheet's own colour remains
    // and the blend cannot exceed its inputs.
    if (sum > 1.0f) {
      wa /= sum;
      wv /= sum;
      sum = 1.0f;
    }
    float rgb[3] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    // These luma weights add up to 1, so white gives lightness 1 and pure green 0.587.
    const float light = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    const float arm[3] = {paint.armour.r, paint.armour.g, paint.armour.b};
    const float vis[3] = {paint.visor.r, paint.visor.g, paint.visor.b};
    const float glo[3] = {paint.glow.r, paint.glow.g, paint.glow.b};
    std::uint8_t* d = dst + i * 4;
    for (int c = 0; c < 3; ++c) {
      float v = rgb[c] * (1.0f - sum) + tint_channel(light, arm[c]) * wa + tint_channel(light, vis[c]) * wv;
      // Glow stays outside the shared sum. Its channels may exceed 1, so a channel of 2 at weight
      // 0.2 adds 0.4; negative ones add nothing.
      v += std::max(0.0f, glo[c]) * wg;
      d[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return out;
}

}  // namespace zorvat
