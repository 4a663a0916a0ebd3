/*
 * Synthesizes four looping stereo tracks from code and encodes them to MP3. render() looks the
 * song up, fills a Mix by running that track's function, then master() adds the echoes and sets
 * the level. Instruments return mono voices; Mix adds them to its buses at beat positions wrapped
 * onto the loop, so a tail that runs past the end sounds at the start. Noise voices and random
 * choices share the generator in Mix, so the order of calls shapes the sound. write_all() gives
 * each track a thread, and each render has its own Mix.
 */
#include "tools/assetgen/MusicSequencer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/math/Rng.hpp"
#include "engine/math/StableHash.hpp"
#include "tools/assetgen/Dsp.hpp"
#include "tools/assetgen/Generators.hpp"
#include "tools/assetgen/Mp3Encoder.hpp"
#include "tools/assetgen/WavWriter.hpp"

namespace zorvat::assetgen {

namespace {

using D = Dsp;
constexpr float SR = static_cast<float>(MusicSequencer::RATE);
struct Song {
  const char* name;
  float bpm;
  int bars;
  float rms;  // loudness before the limiter: the calm and the sparse tracks sit a little lower
};
constexpr Song SONGS[] = {
    {"hangar", 84.0f, 32, 0.15f},
    {"defense", 124.0f, 48, 0.17f},
    {"offense", 138.0f, 56, 0.17f},
    {"infiltration", 96.0f, 36, 0.14f},
};

const Song* find_song(std::string_view name) {
  for (const Song& s : SONGS)
    if (name == s.name) return &s;
  return nullptr;
}

long frames_of(const Song& s) {
  // Four beats to a bar: infiltration has 36 bars, 144 beats at 96 per minute, which makes 90
  // seconds. Rounding gives a whole number of frames, the length the buses share.
  return std::lround(static_cast<double>(s.bars) * 4.0 * 60.0 / s.bpm * SR);
}

struct Bus {
  std::vector<float> lr;  // interleaved stereo, one loop long
  explicit Bus(long n) : lr(static_cast<std::size_t>(n) * 2, 0.0f) {}
  float l(std::size_t i) const { return lr[2 * i]; }
  float r(std::size_t i) const { return lr[2 * i + 1]; }
};

// The loop being built: every voice is added with its start wrapped onto the loop.
struct Mix {
  long n;
  float spb;  // seconds per beat
  Rng rng;
  Bus drums, music, delay_send, reverb_send;
  // One gain per frame, applied to the music bus alone in master(); 1 means no dip.
  std::vector<float> duck;
  Mix(long frames, float bpm, std::uint64_t seed)
      : n(frames), spb(60.0f / bpm), rng(seed), drums(frames), music(frames), delay_send(frames),
        reverb_send(frames), duck(static_cast<std::size_t>(frames), 1.0f) {}

  // Converts the absolute beat in double and rounds once, so rounding errors don't build up over
  // the song.
  long at(float beat) const { return std::lround(static_cast<double>(beat) * spb * SR); }
  void add(Bus& bus, long start, const std::vector<float>& v, float gain, float pan) {
    // Equal-power pan: -1..1 maps to a quarter circle. Centre gives the cosine and sine of 45
    // degrees, about 0.707 per side; -1 puts the voice fully on the left.
    float th = (D::clamp(pan, -1.0f, 1.0f) + 1.0f) * D::PI * 0.25f;
    MusicSequencer::add_wrapped(bus.lr, start, v, gain * std::cos(th), gain * std::sin(th));
  }
  // A voice with its dry level and its sends.
  void voice(Bus& bus, long start, const std::vector<float>& v, float gain, float pan, float delay = 0.0f,
             float reverb = 0.0f) {
    add(bus, start, v, gain, pan);
    // Sends scale with gain, so a louder voice also echoes more. A send may exceed 1, as the
    // reverb of 1.2 on infiltration's sonar does.
    if (delay > 0.0f) add(delay_send, start, v, gain * delay, pan);
    if (reverb > 0.0f) add(reverb_send, start, v, gain * reverb, pan);
  }
  // Pads and bass dip under each kick so the beat pushes through.
  void duck_at(long start, float depth, float release) {
    // After five release times the dip has faded to e^-5, under 1% of its depth, so ending it
    // there leaves only a tiny step.
    long len = static_cast<long>(release * 5.0f * SR);
    long idx = ((start % n) + n) % n;
    for (long i = 0; i < len; ++i) {
      float t = static_cast<float>(i) / SR;
      // The dip starts at 30% of its strength and is fully in after 2.8 ms, which softens the jump
      // in gain.
      float g = 1.0f - depth * std::exp(-t / release) * std::min(1.0f, t / 0.004f + 0.3f);
      // Overlapping dips take the lower gain instead of multiplying, so close kicks don't silence
      // the pads.
      duck[static_cast<std::size_t>(idx)] = std::min(duck[static_cast<std::size_t>(idx)], g);
      if (++idx == n) idx = 0;
    }
  }
  float noise() { return rng.randf() * 2.0f - 1.0f; }
};

std::vector<float> make(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * SR), 0.0f); }
float t_of(std::size_t i) { return static_cast<float>(i) / SR; }

// --- instruments -------------------------------------------------------------------------

std::vector<float> kick(Mix& m, float top, float decay) {
  auto v = make(decay * 4.0f + 0.05f);
  float ph = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    // The phase is summed step by step because the pitch falls; computing it as frequency times t
    // would bend the sweep.
    ph += D::glide(top, 44.0f, t / 0.07f) / SR;
    float s = std::sin(D::TAU * ph) * D::env_ad(t, 0.0008f, decay);
    s += 0.25f * m.noise() * D::env_ad(t, 0.0003f, 0.002f);
    v[i] = D::soft_clip(1.6f * s);
  }
  return v;
}

std::vector<float> snare(Mix& m, float decay) {
  auto v = make(decay * 5.0f);
  // The filters keep state between samples, so each one needs its own object and a fresh start per
  // hit.
  D::Svf bp, hp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float tone = (std::sin(D::TAU * 185.0f * t) + 0.5f * std::sin(D::TAU * 330.0f * t)) * D::env_ad(t, 0.001f, 0.05f);
    float nz = m.noise();
    float hiss = (bp.band(nz, 3000.0f, 0.7f, SR) + 0.5f * hp.high(nz, 6000.0f, 0.7f, SR)) * D::env_ad(t, 0.001f, decay);
    v[i] = 0.6f * tone + hiss;
  }
  return v;
}

std::vector<float> hat(Mix& m, float decay) {
  auto v = make(decay * 5.0f + 0.01f);
  D::Svf hp, bp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float nz = m.noise();
    v[i] = (hp.high(nz, 7500.0f, 0.8f, SR) + 0.5f * bp.band(nz, 10000.0f, 2.0f, SR)) * D::env_ad(t, 0.0005f, decay);
  }
  return v;
}

std::vector<float> tick(Mix& m) {
  auto v = make(0.05f);
  D::Svf bp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    v[i] = 1.5f * bp.band(m.noise(), 2600.0f, 6.0f, SR) * D::env_ad(t, 0.0004f, 0.008f) +
           0.4f * std::sin(D::TAU * 1800.0f * t) * D::env_ad(t, 0.0004f, 0.006f);
  }
  return v;
}

struct BassTone {
  // The tracks fill this in by position, so the field order must stay.
  float cutoff = 300.0f, env_amount = 1500.0f, q = 1.4f, drive = 1.5f, sub = 0.5f, release = 0.03f;
};
std::vector<float> bass(float note, float dur, const BassTone& tone) {
  // Four release times are added after dur so the note can fade out within the buffer.
  auto v = make(dur + tone.release * 4.0f);
  float hz = D::midi_hz(note);
  float ph = 0.0f, ph2 = 0.0f;
  D::Svf lp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float inc = hz / SR;
    ph = D::wrap(ph + inc);
    ph2 = D::wrap(ph2 + inc * 0.5f);
    float s = D::saw(ph, inc) + tone.sub * D::sine(ph2);
    float cut = tone.cutoff + tone.env_amount * D::env_ad(t, 0.002f, 0.09f);
    s = lp.low(s, cut, tone.q, SR);
    // The envelope comes after the soft clip, so the drive stays even while the note fades.
    v[i] = D::soft_clip(tone.drive * s) * D::env_adsr(t, 0.003f, 0.15f, 0.8f, dur, tone.release);
  }
  return v;
}

// One side of a pad: a detuned saw stack through a slowly breathing low-pass.
std::vector<float> pad_side(const std::vector<float>& notes, float dur, float bright, float detune_cents,
                            float attack, float release) {
  auto v = make(dur + release * 1.2f);
  std::vector<float> ph(notes.size() * 2, 0.0f), incs(ph.size());
  for (std::size_t k = 0; k < ph.size(); ++k) {
    // Spread start phases (0, 0.37, 0.74, 0.11 and so on) keep the saws from starting in step and
    // giving a spike.
    ph[k] = D::wrap(static_cast<float>(k) * 0.37f);
    // Two saws per note, one above and one below: 7 cents moves them 0.07 semitones either way.
    float cents = (k % 2 == 0 ? 1.0f : -1.0f) * detune_cents;
    incs[k] = D::midi_hz(notes[k / 2] + cents / 100.0f) / SR;
  }
  D::Svf lp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float s = 0.0f;
    for (std::size_t k = 0; k < ph.size(); ++k) {
      ph[k] += incs[k];
      if (ph[k] >= 1.0f) ph[k] -= 1.0f;
      s += D::saw(ph[k], incs[k]);
    }
    float cut = bright * (0.8f + 0.2f * std::sin(D::TAU * 0.15f * t));
    v[i] = lp.low(s / static_cast<float>(ph.size()), cut, 0.9f, SR) *
           D::env_adsr(t, attack, 1.0f, 1.0f, dur, release);
  }
  return v;
}

void pad(Mix& m, float beat, const std::vector<float>& notes, float beats, float bright, float gain,
         float attack = 0.8f, float release = 1.2f) {
  float dur = beats * m.spb;
  // The two sides differ in detuning, 7 and -9 cents, so they drift apart and the pad sounds wide.
  // The release reaches past the chord and overlaps the next.
  m.voice(m.music, m.at(beat), pad_side(notes, dur, bright, 7.0f, attack, release), gain, -0.6f, 0.0f, 0.4f);
  m.voice(m.music, m.at(beat), pad_side(notes, dur, bright, -9.0f, attack, release), gain, 0.6f, 0.0f, 0.4f);
}

std::vector<float> pluck(float note, float dur, float bright, float decay) {
  auto v = make(dur + 0.05f);
  float hz = D::midi_hz(note), ph = 0.0f;
  D::Svf lp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float inc = hz / SR;
    ph = D::wrap(ph + inc);
    float s = 0.6f * D::square(ph, inc, 0.35f) + 0.4f * D::saw(ph, inc);
    s = lp.low(s, 300.0f + bright * D::env_ad(t, 0.001f, 0.07f), 1.1f, SR);
    // Two envelopes multiply: decay shapes the pluck, and the second releases it from dur on.
    v[i] = s * D::env_ad(t, 0.002f, decay) * D::env_adsr(t, 0.001f, 1.0f, 1.0f, dur, 0.04f);
  }
  return v;
}

std::vector<float> stab(const std::vector<float>& notes, float dur) {
  auto v = make(dur + 0.3f);
  // Three saws per note, 10 cents down, centred and 10 cents up. They start together at phase 0,
  // which gives the stab a hard front.
  std::vector<float> ph(notes.size() * 3, 0.0f), incs(ph.size());
  const float det[] = {-0.1f, 0.0f, 0.1f};
  for (std::size_t k = 0; k < ph.size(); ++k) incs[k] = D::midi_hz(notes[k / 3] + det[k % 3]) / SR;
  D::Svf lp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    float s = 0.0f;
    for (std::size_t k = 0; k < ph.size(); ++k) {
      ph[k] += incs[k];
      if (ph[k] >= 1.0f) ph[k] -= 1.0f;
      s += D::saw(ph[k], incs[k]);
    }
    s = lp.low(s / static_cast<float>(ph.size()), 700.0f + 3500.0f * D::env_ad(t, 0.002f, 0.12f), 1.0f, SR);
    v[i] = D::soft_clip(2.0f * s) * D::env_adsr(t, 0.003f, 0.1f, 0.5f, dur, 0.07f);
  }
  return v;
}

// Sonar-like bell with a long ring, for the sparse tracks.
std::vector<float> ping(float note) {
  auto v = make(2.5f);
  float hz = D::midi_hz(note);
  for (std::size_t i = 0; i < v.size(); ++i) {
    float t = t_of(i);
    // Phase modulation at twice the pitch, fading with a 0.3 s time constant: a bright strike that
    // settles into a nearly plain sine.
    float m = std::sin(D::TAU * hz * 2.0f * t) * 0.8f * std::exp(-t / 0.3f);
    v[i] = std::sin(D::TAU * hz * t + m) * D::env_ad(t, 0.003f, 0.6f);
  }
  return v;
}

// Noise swell that lands on the next downbeat: the joins between sections, and the loop's own.
std::vector<float> riser(Mix& m, float seconds) {
  auto v = make(seconds);
  D::Svf bp;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float x = t_of(i) / seconds;
    // The last 3% ramp linearly to zero, so the swell stops without a click: x 0.985 gives 0.5.
    float fade = x > 0.97f ? (1.0f - x) / 0.03f : 1.0f;
    v[i] = bp.band(m.noise(), D::glide(400.0f, 7000.0f, x), 1.2f, SR) * x * x * fade;
  }
  return v;
}

// --- effects, run around the loop twice so the echo state at the start is the state at the end

void ping_pong(const Bus& in, Bus& out, long delay, float feedback) {
  // The input feeds only the left line, and the right line is fed by the left, so echoes
  // alternate: left after one delay, right after two. delay must be at least 1.
  std::vector<float> dl(static_cast<std::size_t>(delay), 0.0f), dr(static_cast<std::size_t>(delay), 0.0f);
  std::size_t pos = 0;
  float damp_l = 0.0f, damp_r = 0.0f;
  // The first pass only fills the lines; its output is dropped, and the lines aren't cleared
  // before the second.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < in.lr.size() / 2; ++i) {
      float ol = dl[pos], orr = dr[pos];
      // A one-pole low-pass in the feedback path makes each repeat duller than the last.
      damp_l += (ol - damp_l) * 0.35f;
      damp_r += (orr - damp_r) * 0.35f;
      dl[pos] = 0.5f * (in.l(i) + in.r(i)) + feedback * damp_r;
      dr[pos] = feedback * damp_l;
      if (++pos == dl.size()) pos = 0;
      if (pass == 1) {
        out.lr[2 * i] += ol;
        out.lr[2 * i + 1] += orr;
      }
    }
  }
}

struct Comb {
  std::vector<float> buf;
  std::size_t pos = 0;
  float store = 0.0f;
  float run(float x, float fb, float damp) {
    float y = buf[pos];
    // The low-passed feedback lets high tones die first; fb must stay below 1 or the ring never
    // fades.
    store = y * (1.0f - damp) + store * damp;
    buf[pos] = x + store * fb;
    if (++pos == buf.size()) pos = 0;
    return y;
  }
};
struct Allpass {
  std::vector<float> buf;
  std::size_t pos = 0;
  // An impulse comes out as -1, then 1, 0.5, 0.25 at multiples of the buffer length, which
  // thickens the combs' echoes.
  float run(float x) {
    float b = buf[pos];
    buf[pos] = x + b * 0.5f;
    if (++pos == buf.size()) pos = 0;
    return b - x;
  }
};

void reverb(const Bus& in, Bus& out, float room) {
  const int combs[] = {1116, 1277, 1422, 1557, 1188, 1356};
  const int aps[] = {556, 341};
  for (int side = 0; side < 2; ++side) {
    // The right side's lines are 23 samples longer, 1139 against 1116 for the first comb, so the
    // two channels ring differently from the same mono input.
    int spread = side == 0 ? 0 : 23;
    std::vector<Comb> cs;
    for (int c : combs) cs.push_back({std::vector<float>(static_cast<std::size_t>(c + spread), 0.0f)});
    std::vector<Allpass> as;
    for (int a : aps) as.push_back({std::vector<float>(static_cast<std::size_t>(a + spread), 0.0f)});
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < in.lr.size() / 2; ++i) {
        // Six combs with feedback build up level, so the input is cut to a tenth first.
        float x = 0.5f * (in.l(i) + in.r(i)) * 0.1f;
        float y = 0.0f;
        for (Comb& c : cs) y += c.run(x, room, 0.3f);
        for (Allpass& a : as) y = a.run(y);
        if (pass == 1) out.lr[2 * i + static_cast<std::size_t>(side)] += y;
      }
    }
  }
}

std::vector<float> master(Mix& m, float rms_target) {
  Bus fx(m.n);
  // Three quarters of a beat, a dotted eighth: about 0.36 s at 124 beats per minute.
  ping_pong(m.delay_send, fx, m.at(0.75f), 0.42f);
  reverb(m.reverb_send, fx, 0.86f);
  std::vector<float> out(static_cast<std::size_t>(m.n) * 2);
  double sum = 0.0;
  float peak = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(m.n); ++i) {
    float l = m.drums.l(i) + m.music.l(i) * m.duck[i] + fx.l(i);
    float r = m.drums.r(i) + m.music.r(i) * m.duck[i] + fx.r(i);
    out[2 * i] = l;
    out[2 * i + 1] = r;
    sum += static_cast<double>(l) * l + static_cast<double>(r) * r;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
  }
  float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
  // The smaller gain wins: one reaches the target loudness, the other holds peaks at 1.4 before
  // the knee. The 1e-6 floors avoid dividing by zero on silence.
  float gain = std::min(rms_target / std::max(rms, 1e-6f), 1.4f / std::max(peak, 1e-6f));
  // Soft knee above 0.7: peaks round off below full scale instead of clipping.
  for (float& s : out) {
    float x = s * gain, a = std::fabs(x);
    // The curve has slope 1 at the knee, so it joins smoothly, and it stays below 0.98: an input
    // of 1.4 becomes about 0.976.
    if (a > 0.7f) x = std::copysign(0.7f + 0.28f * std::tanh((a - 0.7f) / 0.28f), x);
    s = x;
  }
  return out;
}

// --- harmony helpers ---------------------------------------------------------------------

struct Chord {
  float root;  // midi note of the bass root
  bool minor;
};
// For A minor, root 33 and octave_up 24 give 57, 60, 64, and 67 with the seventh. Callers that
// index a fourth note must ask for the seventh.
std::vector<float> triad(const Chord& c, float octave_up, bool seventh = false) {
  float third = c.minor ? 3.0f : 4.0f;
  std::vector<float> v = {c.root + octave_up, c.root + octave_up + third, c.root + octave_up + 7.0f};
  if (seventh) v.push_back(c.root + octave_up + (c.minor ? 10.0f : 11.0f));
  return v;
}

// --- the tracks --------------------------------------------------------------------------

// Calm hub: warm pads, a soft echoing arpeggio, a heartbeat of drums in the middle.
void hangar(Mix& m) {
  const Chord prog[] = {{38, true}, {34, false}, {31, true}, {33, true}};  // Dm Bb Gm Am
  BassTone soft{220.0f, 300.0f, 0.8f, 1.0f, 0.8f, 0.3f};
  const int arp_order[] = {0, 1, 2, 3, 2, 1, 0, 2};
  // The bar count must agree with the one in SONGS, since beats past the loop's end would wrap
  // onto its start.
  for (int bar = 0; bar < 32; ++bar) {
    // Two bars per chord, so the progression takes 8 bars and runs four times.
    const Chord& c = prog[(bar / 2) % 4];
    float b0 = static_cast<float>(bar) * 4.0f;
    if (bar % 2 == 0) {
      pad(m, b0, triad(c, 24.0f, true), 8.0f, 1400.0f, 0.55f, 1.5f, 2.0f);
      m.voice(m.music, m.at(b0), bass(c.root + 12.0f, 7.5f * m.spb, soft), 0.35f, 0.0f);
    }
    if (bar >= 4 && bar < 30) {
      std::vector<float> notes = triad(c, 36.0f, true);
      for (int s = 0; s < 8; ++s) {
        float vel = 0.7f + 0.3f * m.rng.randf();
        m.voice(m.music, m.at(b0 + 0.5f * static_cast<float>(s)), pluck(notes[static_cast<std::size_t>(arp_order[s])], 0.45f * m.spb, 1500.0f, 0.25f),
                0.16f * vel, s % 2 == 0 ? -0.3f : 0.3f, 0.5f, 0.3f);
      }
    }
    if (bar >= 8 && bar < 28) {
      for (int beat = 0; beat < 4; beat += 2) {
        m.voice(m.drums, m.at(b0 + static_cast<float>(beat)), kick(m, 110.0f, 0.18f), 0.5f, 0.0f);
        m.duck_at(m.at(b0 + static_cast<float>(beat)), 0.25f, 0.15f);
      }
      for (int e = 0; e < 8; ++e)
        m.voice(m.drums, m.at(b0 + 0.5f * static_cast<float>(e)), hat(m, e % 2 ? 0.03f : 0.015f), e % 2 ? 0.1f : 0.05f, 0.35f, 0.0f, 0.2f);
      if (bar >= 16) m.voice(m.drums, m.at(b0 + 3.0f), snare(m, 0.18f), 0.18f, -0.1f, 0.0f, 0.6f);
    }
    if (bar % 4 == 3) m.voice(m.music, m.at(b0 + 2.0f), ping(c.root + 48.0f + 7.0f), 0.1f, 0.5f, 0.6f, 1.0f);
  }
  // Starts at beat 124 and lasts one bar, so it leads into beat 128, the loop's first downbeat.
  m.voice(m.music, m.at(31.0f * 4.0f), riser(m, 4.0f * m.spb), 0.05f, 0.0f, 0.0f, 0.5f);
}

// Driving defence: four on the floor, rolling bass, sidechained pads, a breakdown at bar 24.
void defense(Mix& m) {
  const Chord prog[] = {{33, true}, {29, false}, {26, true}, {28, false}};  // Am F Dm E
  BassTone roll{180.0f, 1800.0f, 1.6f, 1.8f, 0.4f, 0.02f};
  const int arp_order[] = {0, 2, 1, 3, 2, 0, 3, 1};
  for (int bar = 0; bar < 48; ++bar) {
    const Chord& c = prog[(bar / 2) % 4];
    float b0 = static_cast<float>(bar) * 4.0f;
    bool breakdown = bar >= 24 && bar < 32;
    bool full = (bar >= 8 && bar < 24) || bar >= 32;
    if (bar % 2 == 0) pad(m, b0, triad(c, 24.0f, true), 8.0f, breakdown ? 2600.0f : 1800.0f, breakdown ? 0.5f : 0.35f, 0.3f, 0.8f);
    if (!breakdown) {
      for (int beat = 0; beat < 4; ++beat) {
        m.voice(m.drums, m.at(b0 + static_cast<float>(beat)), kick(m, 150.0f, 0.14f), 0.8f, 0.0f);
        m.duck_at(m.at(b0 + static_cast<float>(beat)), 0.55f, 0.1f);
      }
      for (int s = 0; s < 16; ++s) {
        // Leaves the four beats to the kick; the bass fills the sixteenths between, an octave up
        // on the off-beat eighths.
        if (s % 4 == 0) continue;
        float note = c.root + (s % 4 == 2 ? 12.0f : 0.0f);
        m.voice(m.music, m.at(b0 + 0.25f * static_cast<float>(s)), bass(note, 0.2f * m.spb, roll), 0.4f, 0.0f);
      }
    }
    if (full) {
      m.voice(m.drums, m.at(b0 + 1.0f), snare(m, 0.12f), 0.45f, 0.05f, 0.0f, 0.25f);
      m.voice(m.drums, m.at(b0 + 3.0f), snare(m, 0.12f), 0.45f, 0.05f, 0.0f, 0.25f);
    }
    for (int s = 0; s < 16; ++s) {
      // The intro plays eighths only; from bar 8 the hats run in sixteenths.
      if (!full && !breakdown && s % 2 == 1) continue;
      float vel = s % 4 == 2 ? 1.0f : 0.55f;
      m.voice(m.drums, m.at(b0 + 0.25f * static_cast<float>(s)), hat(m, s % 4 == 2 ? 0.06f : 0.02f), 0.13f * vel, 0.3f);
    }
    if (bar >= 8) {
      std::vector<float> notes = triad(c, 36.0f, true);
      for (int s = 0; s < 16; ++s) {
        float note = notes[static_cast<std::size_t>(arp_order[s % 8])] + (s >= 8 && bar >= 32 ? 12.0f : 0.0f);
        m.voice(m.music, m.at(b0 + 0.25f * static_cast<float>(s)), pluck(note, 0.22f * m.spb, 2500.0f, 0.12f),
                0.11f, s % 2 ? 0.4f : -0.4f, 0.45f, 0.15f);
      }
    }
    if (bar >= 32 && bar % 2 == 1) {
      m.voice(m.music, m.at(b0 + 1.5f), stab(triad(c, 24.0f), 0.4f * m.spb), 0.2f, -0.2f, 0.3f, 0.3f);
      m.voice(m.music, m.at(b0 + 3.5f), stab(triad(c, 24.0f), 0.4f * m.spb), 0.2f, 0.2f, 0.3f, 0.3f);
    }
    // The last bars before the breakdown, the return and the loop point; the riser fills the bar
    // and lands on the next section.
    if (bar == 23 || bar == 31 || bar == 47) m.voice(m.music, m.at(b0), riser(m, 4.0f * m.spb), 0.12f, 0.0f, 0.0f, 0.4f);
    if (bar == 47 || bar == 23)
      for (int s = 12; s < 16; ++s) m.voice(m.drums, m.at(b0 + 0.25f * static_cast<float>(s)), snare(m, 0.08f), 0.3f, 0.0f);
  }
}

// Offence: faster, a distorted galloping bass, chord stabs and a half-time break.
void offense(Mix& m) {
  const Chord prog[] = {{28, true}, {28, true}, {24, false}, {26, false}};  // Em Em C D
  BassTone grit{240.0f, 2600.0f, 2.0f, 3.0f, 0.5f, 0.015f};
  // Sixteenth steps, with the second of each beat left out, which gives the long-short-short
  // gallop.
  const int gallop[] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
  for (int bar = 0; bar < 56; ++bar) {
    const Chord& c = prog[(bar / 2) % 4];
    float b0 = static_cast<float>(bar) * 4.0f;
    bool half = bar >= 24 && bar < 32;
    bool intro = bar < 8;
    if (bar % 2 == 0) pad(m, b0, triad(c, 24.0f), 8.0f, half ? 2200.0f : 1300.0f, half ? 0.45f : 0.22f, 0.2f, 0.6f);
    if (half) {
      m.voice(m.drums, m.at(b0), kick(m, 160.0f, 0.2f), 0.85f, 0.0f);
      m.duck_at(m.at(b0), 0.5f, 0.15f);
      m.voice(m.drums, m.at(b0 + 2.0f), snare(m, 0.2f), 0.5f, 0.0f, 0.0f, 0.5f);
      for (int e = 0; e < 8; ++e) m.voice(m.drums, m.at(b0 + 0.5f * static_cast<float>(e)), hat(m, 0.03f), 0.08f, -0.3f);
      m.voice(m.music, m.at(b0), bass(c.root, 3.5f * m.spb, grit), 0.3f, 0.0f);
    } else {
      const float kicks[] = {0.0f, 1.0f, 2.0f, 2.75f, 3.0f};
      for (float k : kicks) {
        m.voice(m.drums, m.at(b0 + k), kick(m, 170.0f, 0.12f), 0.8f, 0.0f);
        m.duck_at(m.at(b0 + k), 0.5f, 0.08f);
      }
      if (!intro) {
        m.voice(m.drums, m.at(b0 + 1.0f), snare(m, 0.13f), 0.5f, 0.05f, 0.0f, 0.2f);
        m.voice(m.drums, m.at(b0 + 3.0f), snare(m, 0.13f), 0.5f, 0.05f, 0.0f, 0.2f);
      }
      for (int e = 0; e < 8; ++e)
        m.voice(m.drums, m.at(b0 + 0.5f * static_cast<float>(e)), hat(m, e % 2 ? 0.09f : 0.02f), e % 2 ? 0.14f : 0.07f, 0.3f);
      for (int s : gallop) {
        float note = c.root + (s == 14 ? 12.0f : 0.0f);
        m.voice(m.music, m.at(b0 + 0.25f * static_cast<float>(s)), bass(note, 0.18f * m.spb, grit), 0.33f, 0.0f);
      }
    }
    if (!intro && !half) {
      const float hits[] = {0.0f, 0.75f, 1.5f, 2.5f};
      // Even bars play four hits; odd bars keep just those at 0 and 0.75.
      for (float h : hits)
        if (bar % 2 == 0 || h < 1.0f) m.voice(m.music, m.at(b0 + h), stab(triad(c, 36.0f), 0.3f * m.spb), 0.17f, h < 1.0f ? -0.25f : 0.25f, 0.35f, 0.2f);
    }
    if (bar >= 16 && !half) {
      std::vector<float> notes = triad(c, 48.0f);
      for (int s = 0; s < 16; ++s) {
        // Three chord notes, then the same an octave lower, make six steps; a bar has 16, so the
        // figure shifts against the beat and restarts with the bar.
        float note = notes[static_cast<std::size_t>(s % 3)] + (s % 6 >= 3 ? -12.0f : 0.0f);
        m.voice(m.music, m.at(b0 + 0.25f * static_cast<float>(s)), pluck(note, 0.2f * m.spb, 3500.0f, 0.09f),
                0.07f, s % 2 ? 0.5f : -0.5f, 0.4f, 0.1f);
      }
    }
    // Ends of the intro, the first main part, the break and the loop; the snare roll climbs from
    // gain 0.22 to 0.36 over two beats.
    if (bar == 7 || bar == 23 || bar == 31 || bar == 55) {
      m.voice(m.music, m.at(b0 + 2.0f), riser(m, 2.0f * m.spb), 0.14f, 0.0f, 0.0f, 0.3f);
      for (int s = 8; s < 16; ++s) m.voice(m.drums, m.at(b0 + 0.25f * static_cast<float>(s)), snare(m, 0.07f), 0.22f + 0.02f * static_cast<float>(s - 8), 0.0f);
    }
  }
}

// Infiltration: a low drone, scattered ticks, a distant sonar, and a heartbeat that comes and goes.
void infiltration(Mix& m) {
  const Chord prog[] = {{24, true}, {20, false}, {17, true}, {19, false}};  // Cm Ab Fm G
  BassTone muted{120.0f, 500.0f, 1.0f, 1.2f, 0.7f, 0.05f};
  for (int bar = 0; bar < 36; ++bar) {
    // Four bars per chord; bars 32 to 35 return to the first chord, which is also the chord at bar
    // 0, so the harmony carries over the join.
    const Chord& c = prog[(bar / 4) % 4];
    float b0 = static_cast<float>(bar) * 4.0f;
    bool pulse = bar >= 8 && bar < 28;
    if (bar % 4 == 0) {
      std::vector<float> drone = {c.root + 12.0f, c.root + 19.0f, c.root + 24.0f + (c.minor ? 3.0f : 4.0f)};
      pad(m, b0, drone, 16.0f, 700.0f, 0.5f, 3.0f, 3.0f);
    }
    // On average four or five ticks a bar: 4 steps at 0.6 and 12 at 0.18 make about 4.6.
    for (int s = 0; s < 16; ++s) {
      // Sparse, uneven ticks: a clock somewhere in the dark.
      if (m.rng.chance(s % 4 == 2 ? 0.6f : 0.18f))
        m.voice(m.drums, m.at(b0 + 0.25f * static_cast<float>(s)), tick(m), 0.1f + 0.08f * m.rng.randf(), m.rng.randf_range(-0.6f, 0.6f), 0.0f, 0.3f);
    }
    if (pulse) {
      m.voice(m.drums, m.at(b0), kick(m, 90.0f, 0.2f), 0.55f, 0.0f);
      m.voice(m.drums, m.at(b0 + 0.5f), kick(m, 80.0f, 0.15f), 0.35f, 0.0f);
      m.duck_at(m.at(b0), 0.3f, 0.2f);
      for (int e = 0; e < 8; ++e)
        if (e % 2 == 1) m.voice(m.music, m.at(b0 + 0.5f * static_cast<float>(e)), bass(c.root + 12.0f, 0.3f * m.spb, muted), 0.25f, 0.0f);
      if (bar >= 16) m.voice(m.drums, m.at(b0 + 2.0f), hat(m, 0.08f), 0.05f, 0.4f, 0.0f, 0.5f);
    }
    // Odd bars alternate sides, bar 1 on the left and bar 3 on the right.
    if (bar % 2 == 1) m.voice(m.music, m.at(b0 + 1.0f), ping(c.root + 48.0f), 0.09f, bar % 4 == 1 ? -0.5f : 0.5f, 0.7f, 1.2f);
    if (bar >= 12 && bar % 4 == 2) {
      // A dissonant half-step pair, high and quiet.
      m.voice(m.music, m.at(b0 + 2.5f), pluck(c.root + 55.0f, 0.5f * m.spb, 900.0f, 0.4f), 0.07f, 0.3f, 0.6f, 0.6f);
      m.voice(m.music, m.at(b0 + 3.0f), pluck(c.root + 56.0f, 0.5f * m.spb, 900.0f, 0.4f), 0.06f, -0.3f, 0.6f, 0.6f);
    }
  }
  m.voice(m.music, m.at(35.0f * 4.0f), riser(m, 4.0f * m.spb), 0.04f, 0.0f, 0.0f, 0.8f);
}

}  // namespace

const std::vector<std::string>& MusicSequencer::tracks() {
  // These names must match SONGS, or write_track() returns false for them.
  static const std::vector<std::string> list = {"hangar", "defense", "offense", "infiltration"};
  return list;
}

void MusicSequencer::add_wrapped(std::vector<float>& stereo, long start, const std::vector<float>& mono, float gain_l,
                                 float gain_r) {
  auto n = static_cast<long>(stereo.size() / 2);
  if (n == 0) return;
  // The double modulo also handles negative starts: with 100 frames, -5 becomes 95.
  auto idx = static_cast<std::size_t>(((start % n) + n) % n);
  for (float s : mono) {
    stereo[2 * idx] += s * gain_l;
    stereo[2 * idx + 1] += s * gain_r;
    if (++idx == static_cast<std::size_t>(n)) idx = 0;
  }
}

long MusicSequencer::loop_frames(std::string_view track) {
  const Song* s = find_song(track);
  return s == nullptr ? 0 : frames_of(*s);
}

std::vector<float> MusicSequencer::render(std::string_view track) {
  const Song* s = find_song(track);
  if (s == nullptr) return {};
  // The seed depends on the track name alone, so a track gets the same random sequence on each
  // run, whichever thread renders it.
  Mix m(frames_of(*s), s->bpm, StableHash{}.add("music").add(track).value());
  std::string_view n = s->name;
  // The last branch takes any other song, so a new entry in SONGS needs its own branch before it.
  if (n == "hangar") hangar(m);
  else if (n == "defense") defense(m);
  else if (n == "offense") offense(m);
  else infiltration(m);
  return master(m, s->rms);
}

bool MusicSequencer::write_track(std::string_view track, const std::string& music_dir) {
  if (find_song(track) == nullptr) return false;
  std::string base = music_dir + "/" + std::string(track);
  std::string wav = music_dir + "/." + std::string(track) + ".tmp.wav";
  // Encoding runs only once the WAV is written. The temporary file is removed either way, and a
  // failed removal doesn't change the result.
  bool ok = WavWriter::write(wav, render(track), CHANNELS, RATE) && Mp3Encoder::encode(wav, base + ".mp3");
  std::error_code ec;
  std::filesystem::remove(wav, ec);
  return ok;
}

bool MusicSequencer::write_all(const std::string& music_dir) {
  std::error_code ec;
  // Made before the threads start, as they all write into it.
  std::filesystem::create_directories(music_dir, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", music_dir.c_str());
    return false;
  }
  // One thread per track: rendering and encoding dominate the asset build.
  const auto& list = tracks();
  // char, not bool: a vector of bool packs bits, and threads setting neighbouring entries would
  // race. With char each thread writes its own element.
  std::vector<char> ok(list.size(), 0);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < list.size(); ++i)
    workers.emplace_back([&, i] { ok[i] = write_track(list[i], music_dir) ? 1 : 0; });
  // Joining comes before ok is read and before the locals the threads refer to go away.
  for (std::thread& w : workers) w.join();
  return std::all_of(ok.begin(), ok.end(), [](char v) { return v != 0; });
}

bool generate_music(const std::string& out_dir) { return MusicSequencer::write_all(out_dir + "/music"); }

}  // namespace zorvat::assetgen
