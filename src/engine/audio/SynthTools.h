#pragma once
// The building blocks the clip synthesis is made of: a deterministic noise source, oscillators,
// filters, envelopes and the finishing steps (fades, loop seams, levels) on a two-channel buffer.
// Everything here is plain arithmetic on floats, so a clip comes out the same on every machine
// and every run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/MathUtil.h"

namespace engine::synth {

inline constexpr float kRate = static_cast<float>(kAudioSampleRate);
using engine::kPi;
using engine::kTwoPi;

/// Frames in `seconds` of sound at 48 kHz.
inline int Frames(double seconds) { return static_cast<int>(seconds * kAudioSampleRate + 0.5); }

/// The frequency of a MIDI note number (69 = A4 = 440 Hz), Hz.
inline float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

/// A small seeded generator (xorshift32): the same seed gives the same sound everywhere.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed * 2654435761u + 1u : 0x9E3779B9u) {
    for (int i = 0; i < 4; ++i) Next();  // a few rounds so nearby seeds part ways
  }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  /// Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  /// White noise sample, uniform in [-1, 1).
  float Noise() { return Unit() * 2.0f - 1.0f; }
  /// An integer in [0, n); 0 when n <= 0.
  int Below(int n) { return n > 0 ? static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32) : 0; }

 private:
  uint32_t state_;
};

/// The largest whole number not above `x` (|x| below 2^31), without a library call.
inline float Floor(float x) {
  const float t = static_cast<float>(static_cast<int32_t>(x));
  return t > x ? t - 1.0f : t;
}

/// `phase` wrapped into [0, 1): a phase accumulator's step.
inline float Wrap(float phase) { return phase - Floor(phase); }

/// sin(2*pi*phase) for a phase in cycles; within 4e-6 of std::sin and several times faster.
inline float SinCycles(float phase) {
  phase -= Floor(phase + 0.5f);  // -0.5..0.5
  if (phase > 0.25f) {
    phase = 0.5f - phase;
  } else if (phase < -0.25f) {
    phase = -0.5f - phase;
  }
  const float x = phase * kTwoPi;  // -pi/2..pi/2, where the odd series converges fast
  const float x2 = x * x;
  return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

/// A sine at a fixed frequency by rotation (two multiplies a sample); exact over minutes in double.
class SineOsc {
 public:
  SineOsc(float hz, float phaseCycles = 0.0f)
      : c_(std::cos(kTwoPi * phaseCycles)), s_(std::sin(kTwoPi * phaseCycles)),
        dc_(std::cos(static_cast<double>(kTwoPi) * hz / kRate)), ds_(std::sin(static_cast<double>(kTwoPi) * hz / kRate)) {}
  /// sin of the current phase; then steps on by one frame.
  float Next() {
    const double s = s_;
    const double c = c_;
    s_ = s * dc_ + c * ds_;
    c_ = c * dc_ - s * ds_;
    return static_cast<float>(s);
  }
  /// The sine and cosine of the current phase, before stepping (for cheap harmonics).
  float sin() const { return static_cast<float>(s_); }
  float cos() const { return static_cast<float>(c_); }

 private:
  double c_, s_, dc_, ds_;
};

/// Odd-harmonic soft triangle from a sine value s = sin(x): sin x - sin 3x / 9 + sin 5x / 25.
inline float SoftTriangle(float s) {
  const float s2 = s * s;
  const float sin3 = s * (3.0f - 4.0f * s2);
  const float sin5 = s * (5.0f + s2 * (-20.0f + 16.0f * s2));
  return (s - sin3 / 9.0f + sin5 / 25.0f) * 0.85f;
}

/// A one-pole low-pass: a gentle 6 dB per octave roll-off above `hz`.
class OnePole {
 public:
  explicit OnePole(float hz = 1000.0f) { SetCutoff(hz); }
  void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * std::min(hz, 0.45f * kRate) / kRate); }
  float Process(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }

 private:
  float a_ = 0.0f, y_ = 0.0f;
};

/// A second-order filter (the usual audio-cookbook low-pass, high-pass and band-pass).
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad() = default;
  Biquad(Kind kind, float hz, float q) { Set(kind, hz, q); }
  /// Moves the filter to a new corner or centre `hz` (clamped below Nyquist) and sharpness `q`.
  void Set(Kind kind, float hz, float q) {
    hz = std::clamp(hz, 10.0f, 0.45f * kRate);
    const float w = kTwoPi * hz / kRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case Kind::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
      case Kind::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
      case Kind::BandPass:  // 0 dB at the centre
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const float a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
  }
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0f; }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

/// Smooth 0..1 ramp (zero slope at both ends) for `t` in [0, 1].
inline float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

/// A struck or plucked sound's envelope at `t` seconds: a short linear attack, then exponential
/// decay with time constant `tau`.
inline float AttackDecay(float t, float attack, float tau) {
  if (t < 0.0f) return 0.0f;
  const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  return rise * std::exp(-t / tau);
}

/// Two channels being built, each `frames` long.
struct Stereo {
  explicit Stereo(int frames) : l(static_cast<size_t>(frames), 0.0f), r(static_cast<size_t>(frames), 0.0f) {}
  int frames() const { return static_cast<int>(l.size()); }
  std::vector<float> l, r;
};

/// Left and right gains of an equal-power pan (0 left, 0.5 centre, 1 right), unity at the centre.
inline void PanGains(float pan, float& gl, float& gr) {
  gl = std::cos(pan * kPi * 0.5f) * 1.41421356f;
  gr = std::sin(pan * kPi * 0.5f) * 1.41421356f;
}

/// Removes DC and rumble below ~20 Hz with a gentle high-pass.
inline void RemoveDc(Stereo& s) {
  Biquad hl(Biquad::Kind::HighPass, 20.0f, 0.707f), hr = hl;
  for (size_t i = 0; i < s.l.size(); ++i) {
    s.l[i] = hl.Process(s.l[i]);
    s.r[i] = hr.Process(s.r[i]);
  }
}

/// Runs a one-pole low-pass at `hz` over both channels.
inline void Soften(Stereo& s, float hz) {
  OnePole ll(hz), lr(hz);
  for (size_t i = 0; i < s.l.size(); ++i) {
    s.l[i] = ll.Process(s.l[i]);
    s.r[i] = lr.Process(s.r[i]);
  }
}

/// Softens a loop above `hz` and removes its DC like Soften and RemoveDc, but round the circle:
/// the filters first run over the loop's last second, so its first frame sees the state its last
/// frame leaves and the seam stays seamless.
inline void FinishLoop(Stereo& s, float hz) {
  OnePole ll(hz), lr(hz);
  Biquad hl(Biquad::Kind::HighPass, 20.0f, 0.707f), hr = hl;
  const size_t n = s.l.size(), warm = std::min(n, static_cast<size_t>(kAudioSampleRate));
  for (size_t i = n - warm; i < n; ++i) {
    hl.Process(ll.Process(s.l[i]));
    hr.Process(lr.Process(s.r[i]));
  }
  for (size_t i = 0; i < n; ++i) {
    s.l[i] = hl.Process(ll.Process(s.l[i]));
    s.r[i] = hr.Process(lr.Process(s.r[i]));
  }
}

/// Raised-cosine fades at both ends, so a one-shot starts and ends on silence (no click).
inline void FadeEdges(Stereo& s, double inSeconds, double outSeconds) {
  const int n = s.frames();
  const int fin = std::min(n, Frames(inSeconds)), fout = std::min(n, Frames(outSeconds));
  for (int i = 0; i < fin; ++i) {
    const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fin));
    s.l[static_cast<size_t>(i)] *= g;
    s.r[static_cast<size_t>(i)] *= g;
  }
  for (int i = 0; i < fout; ++i) {
    const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fout));
    s.l[static_cast<size_t>(n - 1 - i)] *= g;
    s.r[static_cast<size_t>(n - 1 - i)] *= g;
  }
}

/// Turns a buffer of `loopFrames` + a tail into a seamless loop of `loopFrames`: the tail is
/// cross-faded (equal power, for noisy material) into the head, so the last frame runs on into the first.
inline void MakeLoop(Stereo& s, int loopFrames) {
  const int tail = s.frames() - loopFrames;
  for (int i = 0; i < tail; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail);
    const float gin = std::sin(t * kPi * 0.5f), gout = std::cos(t * kPi * 0.5f);
    const size_t h = static_cast<size_t>(i), e = static_cast<size_t>(loopFrames + i);
    s.l[h] = s.l[h] * gin + s.l[e] * gout;
    s.r[h] = s.r[h] * gin + s.r[e] * gout;
  }
  s.l.resize(static_cast<size_t>(loopFrames));
  s.r.resize(static_cast<size_t>(loopFrames));
}

/// Scales both channels together so the loudest sample is `peak` (a silent buffer stays silent).
inline void Normalize(Stereo& s, float peak) {
  float m = 0.0f;
  for (float x : s.l) m = std::max(m, std::fabs(x));
  for (float x : s.r) m = std::max(m, std::fabs(x));
  if (m <= 0.0f) return;
  const float g = peak / m;
  for (float& x : s.l) x *= g;
  for (float& x : s.r) x *= g;
}

/// The finished clip: channels interleaved.
inline AudioClip ToClip(const char* name, const Stereo& s, bool loop) {
  AudioClip clip;
  clip.name = name;
  clip.loop = loop;
  clip.samples.resize(static_cast<size_t>(s.frames()) * 2);
  for (size_t i = 0; i < s.l.size(); ++i) {
    clip.samples[2 * i] = s.l[i];
    clip.samples[2 * i + 1] = s.r[i];
  }
  return clip;
}

/// The end of every one-shot recipe: no DC offset, faded in over `fadeIn` and out over `fadeOut`
/// seconds so it never clicks, brought to `peak`, and made a clip that plays once.
inline AudioClip FinishOneShot(const char* name, Stereo& s, double fadeIn, double fadeOut, float peak) {
  RemoveDc(s);
  FadeEdges(s, fadeIn, fadeOut);
  Normalize(s, peak);
  return ToClip(name, s, false);
}

}  // namespace engine::synth
