/*
 * Synthesises short mono sound effects from named recipes and writes each to a WAV file. Control
 * runs from generate_sounds through write_all, which asks render for one name at a time; render
 * looks the name up in the recipe table, seeds a Ctx from it, lets the recipe fill the buffer
 * sample by sample and passes that buffer to finish. Oscillators and filters are locals of a
 * recipe and noise comes from its Ctx, so one sound does not affect another. Recipes need not
 * agree on loudness, because finish levels the result.
 */
#include "tools/assetgen/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "engine/math/Rng.hpp"
#include "engine/math/StableHash.hpp"
#include "tools/assetgen/Dsp.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/WavWriter.hpp"

namespace zorvat::assetgen {

namespace {

using D = Dsp;
constexpr float SR = static_cast<float>(SoundSynth::RATE);

// A phase accumulator. Carrying the phase from sample to sample lets the pitch glide without
// jumps, which sin(TAU * hz * t) would not when hz changes. Call one shape method once per sample,
// since each call advances the phase; two voices need two Osc objects.
struct Osc {
  float phase = 0.0f, inc = 0.0f;
  float step(float hz) {
    inc = hz / SR;
    phase += inc;
    // Subtracting the floor copes with steps of more than a whole cycle. The wrap handles rising
    // phase, so hz is expected not to be negative.
    if (phase >= 1.0f) phase -= std::floor(phase);
    return phase;
  }
  float sine(float hz) { return D::sine(step(hz)); }
  float saw(float hz) { return D::saw(step(hz), inc); }
  float square(float hz, float width = 0.5f) { return D::square(step(hz), inc, width); }
  float tri(float hz) { return D::triangle(step(hz)); }
};

// Working state of one recipe: its own seeded noise and the output buffer.
struct Ctx {
  Rng rng;
  std::vector<float> out;
  explicit Ctx(std::uint64_t seed) : rng(seed) {}
  // Has to be the first call of a recipe: it sizes the buffer that the loop then writes by index,
  // and returns the sample count. Fractions of a sample are dropped.
  int len(float seconds) {
    out.assign(static_cast<std::size_t>(seconds * SR), 0.0f);
    return static_cast<int>(out.size());
  }
  // Maps 0..1 to -1..1. Each call advances the generator, so the number and order of draws in a
  // recipe are part of its sound.
  float noise() { return rng.randf() * 2.0f - 1.0f; }
  static float t_of(int i) { return static_cast<float>(i) / SR; }
};

// Held random value that changes every `period` seconds, smoothed: flicker and crackle gates.
struct Wobble {
  float cur = 0.0f, target = 0.0f, smooth = 0.0f;
  // Samples until the next draw; starting at zero makes the first call pick a target.
  int left = 0;
  // Call once per sample. A target is held for period seconds while the result closes 1 percent of
  // the remaining distance per sample, about half of it in 69 samples. The result starts from
  // zero, so it begins below lo when lo is positive, and with short periods it may not reach the
  // target.
  float next(Ctx& c, float period, float lo, float hi) {
    if (left-- <= 0) {
      target = c.rng.randf_range(lo, hi);
      left = static_cast<int>(period * SR);
    }
    smooth += (target - smooth) * 0.01f;
    return smooth;
  }
};

// A sum of decaying sine partials: bells, clinks, clanks.
float partials(float t, const float* hz, const float* decay, const float* amp, int n) {
  // Phase is taken straight from t, so the frequencies must stay fixed during a sound. decay is
  // the time in seconds for a partial to fall to 37 percent and must not be zero. A negative t
  // would make the exponential grow, so callers with a delayed start check first.
  float s = 0.0f;
  for (int k = 0; k < n; ++k) s += amp[k] * std::sin(D::TAU * hz[k] * t) * std::exp(-t / decay[k]);
  return s;
}

void shot_pulse(Ctx& c) {
  int n = c.len(0.2f);
  Osc a, b;
  D::Svf lp, hp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float f = D::glide(1500.0f, 280.0f, t / 0.1f);
    // The sine runs an octave below the square to give it weight, and the closing low-pass then
    // takes the edge off both as the pitch falls.
    float s = 0.55f * a.square(f, 0.3f) + 0.35f * b.sine(f * 0.5f);
    s = lp.low(s, D::glide(9000.0f, 900.0f, t / 0.15f), 1.2f, SR) * D::env_ad(t, 0.001f, 0.045f);
    s += 0.5f * hp.high(c.noise(), 3000.0f, 0.7f, SR) * D::env_ad(t, 0.0005f, 0.006f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void shot_scatter(Ctx& c) {
  int n = c.len(0.45f);
  Osc thump;
  D::Svf lp, tail, crack;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // One noise value feeds both the blast and its longer tail, so they sound like one event
    // rather than two layers.
    float nz = c.noise();
    float s = lp.low(nz, D::glide(7000.0f, 500.0f, t / 0.3f), 0.7f, SR) * D::env_ad(t, 0.001f, 0.08f);
    s += 0.3f * tail.low(nz, 1200.0f, 0.7f, SR) * D::env_ad(t, 0.002f, 0.15f);
    s += 0.9f * thump.sine(D::glide(140.0f, 45.0f, t / 0.12f)) * D::env_ad(t, 0.001f, 0.09f);
    // A spark is a single loud sample with zeros around it; the narrow band filter below rings on
    // each one, which makes a crackle. After 0.15 s the test stops before drawing a random number,
    // so moving that limit also changes the later noise.
    float spark = (t < 0.15f && c.rng.chance(0.004f)) ? c.noise() * 6.0f : 0.0f;
    s += 0.4f * crack.band(spark, 3500.0f, 2.0f, SR);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.5f * s);
  }
}

void shot_rail(Ctx& c) {
  int n = c.len(0.7f);
  Osc car, mod, sub;
  D::Svf hp, ring;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float f = D::glide(3200.0f, 180.0f, t / 0.35f);
    // Depth of the phase modulation. It falls from 4 to about 1.5 at 0.1 s and 0.2 at 0.3 s, so
    // the zap starts harsh and ends close to a plain sine.
    float index = 4.0f * std::exp(-t / 0.1f);
    float m = mod.sine(f * 1.5f);
    float zap = std::sin(D::TAU * car.step(f) + index * m) * D::env_ad(t, 0.001f, 0.14f);
    float crack = hp.high(c.noise(), 2500.0f, 0.7f, SR) * D::env_ad(t, 0.0005f, 0.02f);
    float body = 0.6f * sub.sine(55.0f) * D::env_ad(t, 0.003f, 0.2f);
    float hum = 0.5f * ring.band(c.noise(), 1200.0f, 8.0f, SR) * D::env_ad(t, 0.002f, 0.25f);
    c.out[static_cast<std::size_t>(i)] = 0.7f * zap + 0.8f * crack + body + hum;
  }
}

void shot_arc(Ctx& c) {
  int n = c.len(0.35f);
  Osc a, b, rm;
  Wobble gate, jit;
  D::Svf bp, hp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float g = gate.next(c, 0.004f, 0.1f, 1.0f);
    float buzz = 0.6f * a.saw(95.0f) + 0.4f * b.saw(191.0f);
    // Multiplying by a sine that wanders between 900 and 2700 Hz breaks up the steady buzz into
    // unstable, metallic tones.
    buzz *= rm.sine(1800.0f + 900.0f * jit.next(c, 0.006f, -1.0f, 1.0f));
    float s = bp.band(buzz + 0.5f * c.noise(), 2500.0f, 1.5f, SR) * 2.0f;
    // The hiss is gated here and again with the sum below, so it flickers harder than the buzz: at
    // g = 0.5 it drops to 0.25.
    s += 0.4f * hp.high(c.noise(), 5000.0f, 0.7f, SR) * g;
    c.out[static_cast<std::size_t>(i)] = s * g * D::env_ad(t, 0.002f, 0.1f);
  }
}

void hit(Ctx& c) {
  int n = c.len(0.12f);
  Osc thud;
  D::Svf bp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 1.2f * bp.band(c.noise(), 1800.0f, 1.2f, SR) * D::env_ad(t, 0.0005f, 0.018f);
    s += 0.8f * thud.sine(D::glide(320.0f, 140.0f, t / 0.05f)) * D::env_ad(t, 0.001f, 0.03f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void die_bug(Ctx& c) {
  int n = c.len(0.55f);
  Osc voice, bubble;
  D::Svf formant, splat;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // The second factor is a 28 Hz warble of 6 percent either way, so 650 Hz swings between 611
    // and 689.
    float f = D::glide(650.0f, 140.0f, t / 0.45f) * (1.0f + 0.06f * std::sin(D::TAU * 28.0f * t));
    float scream = formant.band(voice.saw(f), D::glide(2200.0f, 500.0f, t / 0.45f), 3.0f, SR) * 1.6f;
    scream *= D::env_adsr(t, 0.005f, 0.15f, 0.4f, 0.3f, 0.2f);
    float wet = splat.low(c.noise(), 1500.0f, 0.9f, SR);
    // The slower second splash is chopped by the 30 Hz bubble, shifted from -1..1 to 0..1 so that
    // it fades in and out without changing sign.
    wet *= D::env_ad(t, 0.001f, 0.06f) + 0.3f * D::env_ad(t, 0.01f, 0.2f) * (0.5f + 0.5f * bubble.sine(30.0f));
    c.out[static_cast<std::size_t>(i)] = scream + 0.8f * wet;
  }
}

void die_machine(Ctx& c) {
  int n = c.len(0.8f);
  Osc sq;
  D::Svf lp, crunch;
  float held = 0.0f, hold_phase = 0.0f;
  const float hz[] = {420.0f, 1130.0f, 1790.0f, 2650.0f};
  const float dec[] = {0.3f, 0.2f, 0.15f, 0.12f};
  const float amp[] = {0.5f, 0.35f, 0.25f, 0.2f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // The square advances on each sample even though few of its values are kept, so its pitch does
    // not depend on the hold rate.
    float raw = sq.square(D::glide(900.0f, 55.0f, t / 0.6f), 0.25f);
    // Falling sample-and-hold rate: the "power down" grit.
    hold_phase += D::glide(11000.0f, 2000.0f, t / 0.6f) / SR;
    // Subtracting 1 instead of resetting keeps the remainder, so the average hold rate stays
    // right: a phase of 1.2 takes a new value and goes on from 0.2. Between those moments held
    // repeats the old value, which makes the steps.
    if (hold_phase >= 1.0f) {
      hold_phase -= 1.0f;
      held = raw;
    }
    float s = 0.6f * lp.low(held, 4000.0f, 0.7f, SR) * D::env_adsr(t, 0.002f, 0.3f, 0.5f, 0.55f, 0.2f);
    s += partials(t, hz, dec, amp, 4);
    s += 0.9f * crunch.low(c.noise(), 3000.0f, 0.7f, SR) * D::env_ad(t, 0.001f, 0.05f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void hurt(Ctx& c) {
  int n = c.len(0.32f);
  Osc thud, buzz;
  D::Svf lp, bp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = thud.sine(D::glide(180.0f, 60.0f, t / 0.12f)) * D::env_ad(t, 0.001f, 0.08f);
    float b = D::soft_clip(3.0f * buzz.square(D::glide(110.0f, 70.0f, t / 0.2f)));
    s += 0.6f * lp.low(b, 1800.0f, 0.8f, SR) * D::env_ad(t, 0.002f, 0.08f);
    s += 0.6f * bp.band(c.noise(), 900.0f, 1.0f, SR) * D::env_ad(t, 0.001f, 0.04f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void alarm(Ctx& c) {
  int n = c.len(1.3f);
  Osc a, b;
  D::Svf lp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // Sweeps from 620 to 1000 Hz and back in 0.65 s, so the 1.3 s buffer holds two whole sweeps
    // and ends on the pitch it began with.
    float f = 620.0f + 380.0f * (0.5f - 0.5f * std::cos(D::TAU * t / 0.65f));
    float s = 0.6f * a.square(f) + 0.3f * b.saw(f * 1.5f);
    s = lp.low(s, 3500.0f, 0.8f, SR);
    c.out[static_cast<std::size_t>(i)] = s * D::env_adsr(t, 0.02f, 1.0f, 1.0f, 1.2f, 0.09f);
  }
}

void shield_down(Ctx& c) {
  int n = c.len(0.8f);
  Osc bwow;
  Osc part[5];
  D::Svf hp, tink;
  const float base[] = {900.0f, 1340.0f, 1810.0f, 2460.0f, 3150.0f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float fall = D::glide(1.0f, 0.35f, t / 0.6f);
    float shimmer = 0.0f;
    // The partials share one falling factor, so they drop together as one chord: 900 Hz ends at
    // 315. The small term in k spreads them by up to 1.2 percent.
    for (int k = 0; k < 5; ++k) shimmer += part[k].sine(base[k] * fall * (1.0f + 0.003f * static_cast<float>(k)));
    float s = 0.25f * shimmer * D::env_ad(t, 0.002f, 0.25f);
    s += 0.6f * hp.high(c.noise(), 4000.0f, 0.7f, SR) * D::env_ad(t, 0.001f, 0.07f);
    float spark = (t < 0.3f && c.rng.chance(0.003f)) ? c.noise() * 5.0f : 0.0f;
    s += 0.3f * tink.band(spark, 6000.0f, 6.0f, SR);
    s += 0.5f * bwow.sine(D::glide(300.0f, 80.0f, t / 0.4f)) * D::env_ad(t, 0.01f, 0.2f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void enemy_shot(Ctx& c) {
  int n = c.len(0.16f);
  Osc car, mod;
  D::Svf bp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // The modulator below swings the carrier by 120 Hz either way. With f going no lower than 180
    // the carrier stays above zero, as Osc expects.
    float f = D::glide(700.0f, 180.0f, t / 0.12f);
    float growl = D::saw(car.step(f + 120.0f * mod.sine(f * 0.5f)), car.inc);
    float s = bp.band(growl + 0.3f * c.noise(), 1200.0f, 2.0f, SR) * 2.0f;
    c.out[static_cast<std::size_t>(i)] = s * D::env_ad(t, 0.001f, 0.04f);
  }
}

void melee(Ctx& c) {
  int n = c.len(0.3f);
  Osc thump;
  D::Svf swish, crack;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 0.0f;
    if (t < 0.18f) {
      // One half-sine arc drives both the filter, from 600 to 3600 Hz and back, and the loudness,
      // so the swing is brightest where it is loudest.
      float w = std::sin(D::PI * t / 0.18f);
      s += 1.4f * swish.band(c.noise(), 600.0f + 3000.0f * w, 2.0f, SR) * w * w;
    }
    // Time since the impact, which comes 0.04 s before the swing ends so that the two overlap. It
    // is negative until then and is passed on like that.
    float ti = t - 0.14f;
    s += thump.sine(D::glide(200.0f, 60.0f, ti / 0.08f)) * D::env_ad(ti, 0.001f, 0.05f);
    s += 0.7f * crack.low(c.noise(), 2500.0f, 0.7f, SR) * D::env_ad(ti, 0.0005f, 0.025f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void shot_rocket(Ctx& c) {
  int n = c.len(0.7f);
  Osc thump, whistle;
  D::Svf hiss;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float env = D::env_adsr(t, 0.01f, 0.2f, 0.6f, 0.45f, 0.22f);
    float s = thump.sine(D::glide(160.0f, 50.0f, t / 0.08f)) * D::env_ad(t, 0.001f, 0.05f);
    s += 1.5f * hiss.band(c.noise(), D::glide(800.0f, 4000.0f, t / 0.5f), 0.8f, SR) * env;
    s += 0.15f * whistle.sine(D::glide(600.0f, 1800.0f, t / 0.5f)) * env;
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void shot_torch(Ctx& c) {
  int n = c.len(0.4f);
  Wobble flicker;
  D::Svf lp, bp, whoosh;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float nz = c.noise();
    // The same noise goes through three filters, so the body and the sweep move as one flame; the
    // flicker applies to the roar alone.
    float roar = lp.low(nz, 1200.0f, 0.7f, SR) + bp.band(nz, 400.0f, 1.5f, SR);
    roar *= flicker.next(c, 0.01f, 0.4f, 1.0f);
    float s = roar + 0.4f * whoosh.band(nz, D::glide(2000.0f, 700.0f, t / 0.3f), 1.0f, SR);
    c.out[static_cast<std::size_t>(i)] = s * D::env_adsr(t, 0.01f, 0.1f, 0.7f, 0.25f, 0.14f);
  }
}

void boom_small(Ctx& c) {
  int n = c.len(0.7f);
  Osc thump;
  D::Svf lp, crackle;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = lp.low(c.noise(), D::glide(5000.0f, 300.0f, t / 0.4f), 0.7f, SR) * D::env_ad(t, 0.001f, 0.12f);
    s += thump.sine(D::glide(110.0f, 38.0f, t / 0.2f)) * D::env_ad(t, 0.001f, 0.15f);
    // The chance itself decays, from 0.002 per sample to about 0.0007 at 0.2 s, so the crackles
    // thin out instead of stopping.
    float spark = c.rng.chance(0.002f * std::exp(-t / 0.2f)) ? c.noise() * 4.0f : 0.0f;
    s += 0.4f * crackle.band(spark, 2500.0f, 3.0f, SR);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.4f * s);
  }
}

void tractor(Ctx& c) {
  int n = c.len(2.0f);
  Osc d1, d2, d3, rise, shim, shim2;
  D::Svf lp, bp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // Two saws 0.5 percent apart drift slowly against each other, about 0.4 times a second; the
    // third adds the fifth above, 1.5 times 82.4.
    float drone = d1.saw(82.4f) + d2.saw(82.4f * 1.005f) + 0.6f * d3.saw(123.6f);
    drone = lp.low(drone, 400.0f + 300.0f * std::sin(D::TAU * 0.5f * t), 1.5f, SR);
    drone *= 0.8f + 0.2f * std::sin(D::TAU * 8.0f * t);
    float up = D::glide(220.0f, 660.0f, t / 2.0f);
    float tone = 0.25f * rise.sine(up) * (0.7f + 0.3f * std::sin(D::TAU * 12.0f * t));
    // The near-equal pair beats faster as the pitch climbs: 0.02 times up gives 4.4 Hz at 220 and
    // 13.2 Hz at 660.
    float sparkle = 0.08f * (shim.sine(up * 6.0f) + shim2.sine(up * 6.02f));
    float air = 0.15f * bp.band(c.noise(), up * 4.0f, 4.0f, SR);
    float s = 0.4f * drone + tone + sparkle + air;
    c.out[static_cast<std::size_t>(i)] = s * D::env_adsr(t, 0.25f, 1.0f, 1.0f, 1.6f, 0.38f);
  }
}

void iko(Ctx& c) {
  int n = c.len(0.4f);
  Osc car, mod;
  D::Svf hp, lp, squelch;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 0.0f;
    float f = 0.0f, e = 0.0f;
    if (t < 0.08f) {
      f = D::glide(1350.0f, 1450.0f, t / 0.07f);
      e = D::env_adsr(t, 0.004f, 0.05f, 0.8f, 0.06f, 0.015f);
    } else if (t >= 0.09f && t < 0.19f) {
      f = D::glide(2000.0f, 2200.0f, (t - 0.09f) / 0.08f);
      e = D::env_adsr(t - 0.09f, 0.004f, 0.05f, 0.8f, 0.07f, 0.02f);
    }
    // f stays zero in the gap between the two chirps and after them, which marks silence and
    // leaves both oscillators standing. The squelch noise below runs on every sample, so its
    // filter keeps settled for the second burst at 0.21 s.
    if (f > 0.0f) s = std::sin(D::TAU * car.step(f) + 0.8f * mod.sine(f * 2.0f)) * e;
    float sq = 0.3f * squelch.band(c.noise(), 3000.0f, 1.0f, SR);
    s += sq * (D::env_ad(t, 0.001f, 0.01f) + D::env_ad(t - 0.21f, 0.002f, 0.03f));
    // Telephone band: it should sound like it came over the radio.
    s = lp.low(hp.high(s, 300.0f, 0.7f, SR), 3400.0f, 0.7f, SR);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void deploy(Ctx& c) {
  int n = c.len(1.3f);
  Osc sub;
  D::Svf whoosh, lp, hp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 0.0f;
    if (t < 0.62f) {
      float w = std::min(t / 0.6f, 1.0f);
      // The whoosh is at its loudest at 0.6 s, so it is faded over 0.02 s before the branch ends;
      // at 0.61 s half is left. Stopping it outright would click.
      float tail = t > 0.6f ? 1.0f - (t - 0.6f) / 0.02f : 1.0f;
      s += 1.2f * whoosh.band(c.noise(), D::glide(3000.0f, 300.0f, w), 1.5f, SR) * w * w * tail;
    }
    float ti = t - 0.6f;
    s += sub.sine(D::glide(90.0f, 35.0f, ti / 0.3f)) * D::env_ad(ti, 0.001f, 0.25f);
    s += 0.8f * lp.low(c.noise(), 800.0f, 0.7f, SR) * D::env_ad(ti, 0.001f, 0.15f);
    s += 0.2f * hp.high(c.noise(), 3000.0f, 0.7f, SR) * D::env_adsr(t - 0.7f, 0.02f, 0.2f, 0.5f, 0.3f, 0.2f);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.3f * s);
  }
}

// Two-operator bell for chimes and fanfares.
float bell(float t, float hz, float decay) {
  // Lets callers pass t minus a start time without checking whether the note has begun.
  if (t < 0.0f) return 0.0f;
  // The modulation dies 2.5 times faster than the loudness, so a bright strike settles into a
  // plain tone: a decay of 0.25 s gives 0.1 s here. Both sines use t directly, so hz must stay
  // fixed for the note.
  float index = 2.5f * std::exp(-t / (decay * 0.4f));
  float m = std::sin(D::TAU * hz * 3.5f * t);
  return std::sin(D::TAU * hz * t + index * m) * D::env_ad(t, 0.002f, decay);
}

void objective(Ctx& c) {
  int n = c.len(0.8f);
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = bell(t, 880.0f, 0.25f) + bell(t - 0.12f, 1318.5f, 0.3f);
    s += 0.25f * std::sin(D::TAU * 2637.0f * t) * D::env_ad(t - 0.12f, 0.002f, 0.15f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void cache(Ctx& c) {
  int n = c.len(0.6f);
  D::Svf hp;
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = hp.high(c.noise(), 2000.0f, 0.7f, SR) * D::env_ad(t, 0.0005f, 0.004f);
    s += 0.5f * std::sin(D::TAU * 1800.0f * t) * D::env_ad(t, 0.0005f, 0.01f);
    s += 0.7f * std::sin(D::TAU * 220.0f * t) * D::env_ad(t - 0.03f, 0.001f, 0.03f);
    for (int k = 0; k < 4; ++k) {
      float tk = t - 0.08f - 0.06f * static_cast<float>(k);
      // Four rising notes start at 0.08, 0.14, 0.20 and 0.26 s. wrap reduces the running cycle
      // count to the single cycle that the triangle shape takes.
      if (tk > 0.0f) s += 0.45f * (std::sin(D::TAU * notes[k] * tk) + 0.3f * D::triangle(D::wrap(notes[k] * tk))) * D::env_ad(tk, 0.002f, 0.12f);
    }
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void pickup(Ctx& c) {
  int n = c.len(0.28f);
  Osc a, b;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float f = D::glide(620.0f, 1650.0f, t / 0.12f);
    float s = (a.sine(f) + 0.3f * D::triangle(a.phase)) * D::env_ad(t, 0.002f, 0.07f);
    s += 0.5f * b.sine(f * 2.0f) * D::env_ad(t - 0.06f, 0.002f, 0.06f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void boom(Ctx& c) {
  int n = c.len(1.8f);
  Osc sub;
  D::Svf lp, rumble, crackle;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float nz = c.noise();
    float s = lp.low(nz, D::glide(6000.0f, 150.0f, t / 0.9f), 0.8f, SR) * D::env_ad(t, 0.002f, 0.35f);
    s += 1.2f * sub.sine(D::glide(75.0f, 28.0f, t / 0.6f)) * D::env_ad(t, 0.002f, 0.4f);
    s += 0.6f * rumble.low(nz, 200.0f, 0.7f, SR) * D::env_ad(t, 0.05f, 0.6f);
    float spark = c.rng.chance(0.003f * std::exp(-t / 0.5f)) ? c.noise() * 5.0f : 0.0f;
    s += 0.35f * crackle.band(spark, 1800.0f, 2.5f, SR);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.6f * s);
  }
}

void dash(Ctx& c) {
  int n = c.len(0.32f);
  Osc jet;
  D::Svf bp, lp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float w = std::sin(D::PI * t / 0.32f);
    // Opens to 3500 Hz at 0.12 s and closes from the same value, so the two halves join without a
    // jump and together fill the 0.32 s.
    float cut = t < 0.12f ? D::glide(700.0f, 3500.0f, t / 0.12f) : D::glide(3500.0f, 900.0f, (t - 0.12f) / 0.2f);
    float s = 1.5f * bp.band(c.noise(), cut, 1.5f, SR);
    s += 0.2f * lp.low(jet.saw(90.0f), 600.0f, 0.7f, SR);
    c.out[static_cast<std::size_t>(i)] = s * w * w;
  }
}

void gadget(Ctx& c) {
  int n = c.len(0.35f);
  D::Svf swish;
  const float hz1[] = {3100.0f, 4700.0f};
  const float hz2[] = {2300.0f, 3550.0f};
  const float dec[] = {0.012f, 0.008f};
  const float amp[] = {0.6f, 0.4f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // The audible decay, 12 and 8 ms, is already in partials; this envelope is there for its 0.5
    // ms attack, which softens the start.
    float s = partials(t, hz1, dec, amp, 2) * D::env_ad(t, 0.0005f, 1.0f);
    // The check is needed because partials grows for times before its start.
    if (t > 0.05f) s += partials(t - 0.05f, hz2, dec, amp, 2) * D::env_ad(t - 0.05f, 0.0005f, 1.0f);
    if (t > 0.08f && t < 0.33f) {
      float w = std::sin(D::PI * (t - 0.08f) / 0.25f);
      s += 1.3f * swish.band(c.noise(), D::glide(1500.0f, 600.0f, (t - 0.08f) / 0.2f), 1.5f, SR) * w * w;
    }
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void zorvation(Ctx& c) {
  int n = c.len(1.1f);
  // Three chord notes with five detuned voices each, stored at v * 5 + d. Each voice needs its own
  // running phase because the pitch moves.
  Osc saws[15];
  Osc sub;
  D::Svf lp, hp;
  const float chord[] = {0.0f, 7.0f, 12.0f};
  const float detune[] = {-0.12f, -0.05f, 0.0f, 0.05f, 0.12f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    // Climbs 12 semitones, one octave, in 0.6 s and then holds, so MIDI note 45 goes from 110 to
    // 220 Hz just as the hit at 0.6 s lands.
    float lift = 12.0f * D::clamp(t / 0.6f, 0.0f, 1.0f);
    float s = 0.0f;
    for (int v = 0; v < 3; ++v)
      for (int d = 0; d < 5; ++d) s += saws[v * 5 + d].saw(D::midi_hz(45.0f + chord[v] + lift + detune[d]));
    s = lp.low(s * 0.12f, D::glide(400.0f, 9000.0f, t / 0.6f), 1.2f, SR) * D::env_adsr(t, 0.02f, 0.4f, 0.6f, 0.75f, 0.3f);
    float tb = t - 0.6f;
    s += 0.5f * hp.high(c.noise(), 3000.0f, 0.7f, SR) * D::env_ad(tb, 0.001f, 0.15f);
    s += 0.8f * sub.sine(D::glide(120.0f, 40.0f, tb / 0.2f)) * D::env_ad(tb, 0.002f, 0.15f);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.4f * s);
  }
}

void click(Ctx& c) {
  int n = c.len(0.05f);
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = std::sin(D::TAU * 2400.0f * t) * D::env_ad(t, 0.0003f, 0.006f);
    s += 0.5f * std::sin(D::TAU * 1200.0f * t) * D::env_ad(t, 0.0005f, 0.01f);
    s += 0.3f * c.noise() * D::env_ad(t, 0.0002f, 0.002f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void wave(Ctx& c) {
  int n = c.len(1.2f);
  Osc a, b, d, sub;
  D::Svf lp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float env = D::env_adsr(t, 0.08f, 0.4f, 0.7f, 0.9f, 0.28f);
    float s = a.saw(55.0f) + b.saw(55.0f * 1.007f) + 0.7f * d.saw(82.4f);
    // Squaring env makes the filter open late and close early: full level gives 1600 Hz, half
    // level 550.
    s = lp.low(s, 200.0f + 1400.0f * env * env, 1.3f, SR) * env;
    s += 0.6f * sub.sine(55.0f) * env;
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(0.8f * s);
  }
}

void spotted(Ctx& c) {
  int n = c.len(0.45f);
  Osc a;
  D::Svf lp, bp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float vib = 1.0f + 0.01f * std::sin(D::TAU * 14.0f * t);
    // The jump of a fifth falls in the gap between the two envelopes below, so one oscillator can
    // play both tones without the change being heard.
    float f = t < 0.09f ? 880.0f : 1320.0f;
    float e = t < 0.09f ? D::env_adsr(t, 0.003f, 0.05f, 0.8f, 0.07f, 0.015f)
                        : D::env_adsr(t - 0.1f, 0.003f, 0.1f, 0.7f, 0.2f, 0.12f);
    float s = lp.low(a.square(f * vib), 5000.0f, 0.7f, SR) * e;
    s += 0.5f * bp.band(c.noise(), 2000.0f, 1.0f, SR) * D::env_ad(t, 0.0005f, 0.01f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void laser_charge(Ctx& c) {
  int n = c.len(0.65f);
  Osc a, trem;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float f = D::glide(250.0f, 2600.0f, t / 0.6f);
    float s = a.sine(f) + 0.3f * D::triangle(a.phase);
    // The tremolo speeds up from 10 to 60 Hz at 0.6 s and moves the level between 0.5 and 1. An
    // Osc keeps its phase smooth while the rate changes.
    s *= 1.0f - 0.5f * (0.5f + 0.5f * trem.sine(10.0f + 50.0f * t / 0.6f));
    s *= (0.4f + 0.6f * D::clamp(t / 0.6f, 0.0f, 1.0f)) * D::env_adsr(t, 0.05f, 1.0f, 1.0f, 0.56f, 0.08f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void laser_fire(Ctx& c) {
  int n = c.len(0.45f);
  Osc a, b, buzz;
  D::Svf bp, hp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float f = D::glide(1600.0f, 900.0f, t / 0.4f);
    float s = 0.5f * a.saw(f) + 0.3f * b.square(f * 1.5f);
    s *= 0.7f + 0.3f * buzz.sine(60.0f);
    s = 1.5f * bp.band(s, 2500.0f, 0.9f, SR) + 0.2f * hp.high(c.noise(), 6000.0f, 0.7f, SR);
    c.out[static_cast<std::size_t>(i)] = s * D::env_adsr(t, 0.002f, 0.05f, 0.6f, 0.28f, 0.15f);
  }
}

// A brassy saw note with an opening filter, for the fanfares.
struct BrassNote {
  // Start and length in seconds. These come first because win fills them by position and leaves
  // the oscillators and filter at their defaults.
  float start, hz, length;
  Osc a, b;
  D::Svf lp;
  float next(float t) {
    float tn = t - start;
    if (tn < 0.0f) return 0.0f;
    float env = D::env_adsr(tn, 0.02f, 0.2f, 0.7f, length, 0.4f);
    // Ends a finished note and the rest of its bell. The length test keeps this shortcut from
    // applying while the note is still held.
    if (env <= 0.0f && tn > length) return 0.0f;
    float s = a.saw(hz) + b.saw(hz * 1.004f);
    return lp.low(s, 600.0f + 3500.0f * env, 0.9f, SR) * env * 0.5f + 0.4f * bell(tn, hz, 0.3f);
  }
};

void win(Ctx& c) {
  int n = c.len(2.0f);
  // Three short rising notes 0.13 s apart, then the same three held together with the octave above
  // the first.
  BrassNote notes[] = {{0.0f, 523.25f, 0.1f}, {0.13f, 659.25f, 0.1f}, {0.26f, 783.99f, 0.1f},
                       {0.42f, 523.25f, 1.0f}, {0.42f, 659.25f, 1.0f}, {0.42f, 783.99f, 1.0f},
                       {0.42f, 1046.5f, 1.0f}};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 0.0f;
    for (auto& note : notes) s += note.next(t);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

void lose(Ctx& c) {
  int n = c.len(2.0f);
  struct Step {
    float start, hz, length;
  };
  const Step steps[] = {{0.0f, 392.0f, 0.25f}, {0.3f, 311.13f, 0.25f}, {0.6f, 261.63f, 0.9f}};
  Osc a[3], b[3], low;
  D::Svf lp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 0.0f;
    for (int k = 0; k < 3; ++k) {
      float tn = t - steps[k].start;
      float vib = 1.0f + 0.008f * std::sin(D::TAU * 5.0f * t) * std::exp(-t);
      float env = D::env_adsr(tn, 0.02f, 0.3f, 0.6f, steps[k].length, 0.35f);
      // Each step's oscillators wait for their start time. One of the pair carries the vibrato
      // while the other stays 0.3 percent flat, which thickens the note.
      if (tn >= 0.0f) s += (a[k].saw(steps[k].hz * vib) + b[k].saw(steps[k].hz * 0.997f)) * env;
    }
    s = lp.low(s, D::glide(2200.0f, 500.0f, t / 1.8f), 0.8f, SR);
    s += 0.5f * low.sine(130.81f) * D::env_adsr(t - 0.6f, 0.05f, 0.4f, 0.6f, 0.9f, 0.4f);
    c.out[static_cast<std::size_t>(i)] = 0.5f * s;
  }
}

void drop(Ctx& c) {
  int n = c.len(0.7f);
  Osc sub;
  D::Svf lp, debris;
  const float hz[] = {180.0f, 470.0f, 760.0f};
  const float dec[] = {0.12f, 0.09f, 0.06f};
  const float amp[] = {0.3f, 0.25f, 0.15f};
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = 1.2f * sub.sine(D::glide(90.0f, 32.0f, t / 0.25f)) * D::env_ad(t, 0.001f, 0.18f);
    s += 0.8f * lp.low(c.noise(), 600.0f, 0.7f, SR) * D::env_ad(t, 0.001f, 0.08f);
    s += partials(t, hz, dec, amp, 3);
    float spark = (t > 0.05f && c.rng.chance(0.002f * std::exp(-t / 0.2f))) ? c.noise() * 4.0f : 0.0f;
    s += 0.3f * debris.band(spark, 1500.0f, 3.0f, SR);
    c.out[static_cast<std::size_t>(i)] = D::soft_clip(1.2f * s);
  }
}

void clink(Ctx& c) {
  int n = c.len(0.25f);
  float hz[] = {2350.0f, 3710.0f, 5230.0f, 6980.0f};
  // Shifts each partial by up to 1 percent so the ring is less regular. The seed is fixed, so the
  // result is the same on each render, and these draws come before the noise.
  for (float& h : hz) h *= 1.0f + c.rng.randf_range(-0.01f, 0.01f);
  const float dec[] = {0.08f, 0.06f, 0.04f, 0.03f};
  const float amp[] = {0.5f, 0.35f, 0.25f, 0.15f};
  D::Svf hp;
  for (int i = 0; i < n; ++i) {
    float t = Ctx::t_of(i);
    float s = partials(t, hz, dec, amp, 4) * D::env_ad(t, 0.0005f, 1.0f);
    s += 0.4f * hp.high(c.noise(), 5000.0f, 0.7f, SR) * D::env_ad(t, 0.0002f, 0.002f);
    c.out[static_cast<std::size_t>(i)] = s;
  }
}

using Recipe = void (*)(Ctx&);
// The names serve as lookup keys, as file names and as part of the noise seed, so renaming an
// entry changes its sound as well as its file. Keep them distinct: render stops at the first
// match. The table is built on first use and lives until exit, so references to it stay valid.
const std::vector<std::pair<std::string, Recipe>>& recipes() {
  static const std::vector<std::pair<std::string, Recipe>> table = {
      {"shot_pulse", shot_pulse}, {"shot_scatter", shot_scatter}, {"shot_rail", shot_rail},
      {"shot_arc", shot_arc},     {"hit", hit},                   {"die_bug", die_bug},
      {"die_machine", die_machine}, {"hurt", hurt},               {"alarm", alarm},
      {"shield_down", shield_down}, {"enemy_shot", enemy_shot},   {"melee", melee},
      {"shot_rocket", shot_rocket}, {"shot_torch", shot_torch},   {"boom_small", boom_small},
      {"tractor", tractor},       {"iko", iko},                   {"deploy", deploy},
      {"objective", objective},   {"cache", cache},               {"pickup", pickup},
      {"boom", boom},             {"dash", dash},                 {"gadget", gadget},
      {"zorvation", zorvation},   {"click", click},               {"wave", wave},
      {"spotted", spotted},       {"laser_charge", laser_charge}, {"laser_fire", laser_fire},
      {"win", win},               {"lose", lose},                 {"drop", drop},
      {"clink", clink},
  };
  return table;
}

// DC blocker, edge fades and levelling, shared by every recipe.
void finish(std::vector<float>& s) {
  float prev_x = 0.0f, prev_y = 0.0f;
  // Just below 1, which puts the cutoff near 20 Hz. A constant input has no difference between
  // samples, so its offset leaks away while audible pitches pass.
  const float r = 1.0f - D::TAU * 20.0f / SR;
  for (float& v : s) {
    float y = v - prev_x + r * prev_y;
    // The raw input has to be saved before v is overwritten with the filtered value.
    prev_x = v;
    prev_y = y;
    v = y;
  }
  // 1 ms in and 8 ms out, each capped at a quarter of the sound so that the two cannot meet in a
  // very short one. An empty buffer gives zero for both and skips the loops.
  std::size_t fade_in = std::min(s.size() / 4, static_cast<std::size_t>(0.001f * SR));
  std::size_t fade_out = std::min(s.size() / 4, static_cast<std::size_t>(0.008f * SR));
  for (std::size_t i = 0; i < fade_in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fade_in);
  for (std::size_t i = 0; i < fade_out; ++i) {
    float g = 0.5f - 0.5f * std::cos(D::PI * static_cast<float>(i) / static_cast<float>(fade_out));
    s[s.size() - 1 - i] *= g;
  }
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  auto window = static_cast<std::size_t>(SoundSynth::RMS_WINDOW_S * SR);
  // Loudness is measured above 150 Hz: the ear weighs deep rumble far less than its energy.
  std::vector<float> weighted(s.size());
  D::Svf hp;
  for (std::size_t i = 0; i < s.size(); ++i) weighted[i] = hp.high(s[i], 150.0f, 0.7f, SR);
  double sum = 0.0, loudest = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A sliding sum: each step adds the new square and takes off the one that left the window, so
    // loudest ends as the energy of the loudest stretch. Doubles keep rounding from building up
    // over many additions and subtractions.
    sum += static_cast<double>(weighted[i]) * weighted[i];
    if (i >= window) sum -= static_cast<double>(weighted[i - window]) * weighted[i - window];
    loudest = std::max(loudest, sum);
  }
  // A sound shorter than the window is averaged over its own length, so it is not taken for
  // quieter than it is.
  float rms = static_cast<float>(std::sqrt(loudest / static_cast<double>(std::min(window, s.size()))));
  // Silent or empty input has nothing to scale and would divide by zero below.
  if (peak <= 0.0f) return;
  // The smaller gain wins, so neither the peak nor the loudness goes over its target: if the peak
  // allows 2 and the loudness 1.5, 1.5 is used. The floor of 1e-6 covers sounds with next to
  // nothing above 150 Hz, where the peak limit then decides.
  float gain = std::min(SoundSynth::PEAK_TARGET / peak, SoundSynth::RMS_TARGET / std::max(rms, 1e-6f));
  for (float& v : s) v *= gain;
}

}  // namespace

const std::vector<std::string>& SoundSynth::names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes()) out.push_back(name);
    return out;
  }();
  return list;
}

std::vector<float> SoundSynth::render(std::string_view name) {
  for (const auto& [n, recipe] : recipes()) {
    if (n != name) continue;
    // Seeding from the name gives each effect its own noise and the same samples on each render,
    // whatever order they are made in.
    Ctx c(StableHash{}.add("sfx").add(name).value());
    recipe(c);
    finish(c.out);
    // out is a member of a local object, which a plain return would copy, so the move has to be
    // spelled out. An unknown name falls through to an empty vector.
    return std::move(c.out);
  }
  return {};
}

bool SoundSynth::write_all(const std::string& sfx_dir) {
  std::error_code ec;
  std::filesystem::create_directories(sfx_dir, ec);
  // A folder that already exists is no error here; a failure to create it stops the run before
  // rendering.
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", sfx_dir.c_str());
    return false;
  }
  bool ok = true;
  // The write stands before && ok, so one failed file does not keep the rest from being written,
  // yet still makes the result false.
  for (const std::string& name : names())
    ok = WavWriter::write(sfx_dir + "/" + name + ".wav", render(name), 1, RATE) && ok;
  return ok;
}

bool generate_sounds(const std::string& out_dir) { return SoundSynth::write_all(out_dir + "/sfx"); }

}  // namespace zorvat::assetgen
