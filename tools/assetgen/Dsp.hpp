#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

namespace zorvat::assetgen {

// Small signal-processing pieces shared by the sound and music synthesisers.
class Dsp {
 public:
  static constexpr float PI = 3.14159265358979f;
  static constexpr float TAU = 6.28318530717959f;

  // Chamberlin-style state-variable filter (the trapezoidal form, stable up to Nyquist).
  class Svf {
   public:
    struct Out {
      float low, band, high;
    };
    Out process(float x, float cutoff_hz, float q, float rate) {
      float g = std::tan(PI * clamp(cutoff_hz, 10.0f, rate * 0.45f) / rate);
      float k = 1.0f / (q < 0.3f ? 0.3f : q);
      float a1 = 1.0f / (1.0f + g * (g + k));
      float v3 = x - _ic2;
      float v1 = a1 * _ic1 + g * a1 * v3;
      float v2 = _ic2 + g * v1;
      _ic1 = 2.0f * v1 - _ic1;
      _ic2 = 2.0f * v2 - _ic2;
      return {v2, v1, x - k * v1 - v2};
    }
    float low(float x, float f, float q, float rate) { return process(x, f, q, rate).low; }
    float band(float x, float f, float q, float rate) { return process(x, f, q, rate).band; }
    float high(float x, float f, float q, float rate) { return process(x, f, q, rate).high; }

   private:
    float _ic1 = 0.0f, _ic2 = 0.0f;
  };

  static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float lerp(float a, float b, float t) { return a + (b - a) * t; }
  static float db_to_gain(float db) { return std::pow(10.0f, db / 20.0f); }
  static float midi_hz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
  // Exponential glide from a to b (both positive) as t runs 0..1.
  static float glide(float a, float b, float t) { return a * std::pow(b / a, clamp(t, 0.0f, 1.0f)); }

  // Band-limited step correction, so saws and squares do not alias into hiss.
  static float poly_blep(float phase, float inc) {
    if (phase < inc) {
      float t = phase / inc;
      return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - inc) {
      float t = (phase - 1.0f) / inc;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }
  static float saw(float phase, float inc) { return 2.0f * phase - 1.0f - poly_blep(phase, inc); }
  static float square(float phase, float inc, float width = 0.5f) {
    float p2 = phase + (1.0f - width);
    if (p2 >= 1.0f) p2 -= 1.0f;
    return (phase < width ? 1.0f : -1.0f) + poly_blep(phase, inc) - poly_blep(p2, inc);
  }
  static float triangle(float phase) { return 4.0f * std::fabs(phase - 0.5f) - 1.0f; }
  static float sine(float phase) { return std::sin(TAU * phase); }
  static float wrap(float phase) { return phase - std::floor(phase); }

  // Attack-then-exponential-decay envelope; smooth at both ends so nothing clicks.
  static float env_ad(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) {
      float x = t / attack;
      return x * x * (3.0f - 2.0f * x);
    }
    return std::exp(-(t - attack) / decay);
  }
  // ADSR with raised-cosine attack and release; length is the held time before release.
  static float env_adsr(float t, float attack, float decay, float sustain, float length, float release) {
    if (t < 0.0f) return 0.0f;
    auto smooth = [](float x) { return 0.5f - 0.5f * std::cos(PI * clamp(x, 0.0f, 1.0f)); };
    float level;
    float held = t < length ? t : length;
    if (held < attack) level = smooth(held / attack);
    else level = sustain + (1.0f - sustain) * std::exp(-(held - attack) / decay);
    if (t > length) level *= 1.0f - smooth((t - length) / release);
    return level;
  }
  // Rational tanh look-alike: saturates smoothly to +-1 at |x| = 3, far cheaper than tanh.
  static float soft_clip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
  }
};

}  // namespace zorvat::assetgen
