#include "content/GameClips.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/GameMusic.h"
#include "engine/audio/SynthTools.h"

namespace content {
namespace {

using engine::AudioClip;
using namespace engine::synth;
using Kind = Biquad::Kind;

// A fixed seed per clip name (FNV-1a), so clips do not share their noise.
uint32_t SeedOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// The rolling ball: brown noise low-passed into a rumble, two lane resonances, and a slow swell at
// whole cycles per loop so the loop's modulation meets itself at the seam.
AudioClip BallRoll() {
  constexpr double kLoop = 3.0, kTail = 0.25;
  const int loop = Frames(kLoop), n = loop + Frames(kTail);
  Stereo s(n);
  Rng rng(SeedOf("ball_roll"));
  Biquad lowL(Kind::LowPass, 240.0f, 0.7f), lowR(Kind::LowPass, 240.0f, 0.7f);
  Biquad hum(Kind::BandPass, 88.0f, 5.0f), hum2(Kind::BandPass, 152.0f, 7.0f), grit(Kind::BandPass, 700.0f, 1.0f);
  float brownL = 0.0f, brownR = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float common = rng.Noise();
    brownL = 0.995f * brownL + 0.05f * (0.7f * common + 0.3f * rng.Noise());
    brownR = 0.995f * brownR + 0.05f * (0.7f * common + 0.3f * rng.Noise());
    const float tone = 0.9f * hum.Process(common) + 0.45f * hum2.Process(common);
    const float texture = 0.04f * grit.Process(rng.Noise());
    // 5 Hz: the ball's turn; 1/3 Hz: the swell of the lane. Both whole cycles per 3 s.
    const float am = 1.0f + 0.18f * SinCycles(5.0f * t) + 0.1f * SinCycles(t / 3.0f);
    s.l[static_cast<size_t>(i)] = am * (lowL.Process(brownL) + tone + texture);
    s.r[static_cast<size_t>(i)] = am * (lowR.Process(brownR) + tone + texture);
  }
  RemoveDc(s);
  MakeLoop(s, loop);
  Normalize(s, 0.7f);
  return ToClip("ball_roll", s, true);
}

// The throw: a low thud with a falling pitch, then a band of noise sweeping up and down as the
// ball passes, panned from left to right.
AudioClip Throw() {
  const int n = Frames(0.7);
  Stereo s(n);
  Rng rng(SeedOf("throw"));
  Biquad band;
  float phase = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 45.0f + 55.0f * std::exp(-t / 0.04f);
    phase += hz / kRate;
    const float thud = 0.9f * SinCycles(phase) * AttackDecay(t, 0.003f, 0.09f);
    const float u = std::clamp((t - 0.03f) / 0.6f, 0.0f, 1.0f);
    const float bell = std::sin(kPi * u);
    if (i % 32 == 0) band.Set(Kind::BandPass, 300.0f + 1400.0f * bell * bell, 1.2f);
    const float swoosh = 0.9f * band.Process(rng.Noise()) * bell * bell;
    float gl = 1, gr = 1;
    PanGains(0.3f + 0.4f * u, gl, gr);
    s.l[static_cast<size_t>(i)] = thud + swoosh * gl;
    s.r[static_cast<size_t>(i)] = thud + swoosh * gr;
  }
  return FinishOneShot("throw", s, 0.002, 0.03, 0.75f);
}

// A pin knock: the few inharmonic modes of a wooden body ringing briefly, a click of the contact,
// and a little thump of the body; each channel gets its own small differences for width.
AudioClip PinHit(int which) {
  static constexpr const char* kNames[] = {"pin_hit_1", "pin_hit_2", "pin_hit_3", "pin_hit_4"};
  static constexpr float kBase[] = {380.0f, 470.0f, 560.0f, 690.0f};
  static constexpr float kRatio[] = {1.0f, 2.09f, 3.41f, 4.86f, 6.3f};
  static constexpr float kLevel[] = {1.0f, 0.6f, 0.4f, 0.25f, 0.15f};
  static constexpr float kTau[] = {0.09f, 0.06f, 0.04f, 0.03f, 0.02f};
  const int n = Frames(0.4);
  Stereo s(n);
  Rng rng(SeedOf(kNames[which]));
  const float shorter = 1.0f - 0.12f * static_cast<float>(which);  // higher pins ring shorter
  for (std::vector<float>* ch : {&s.l, &s.r}) {
    for (int m = 0; m < 5; ++m) {
      const float hz = kBase[which] * kRatio[m] * rng.Range(0.98f, 1.02f);
      const float level = kLevel[m] * rng.Range(0.75f, 1.0f);
      const float decay = std::exp(-1.0f / (kTau[m] * shorter * kRate));
      SineOsc osc(hz);
      float env = level;
      for (int i = 0; i < n && env > 1e-5f; ++i) {
        (*ch)[static_cast<size_t>(i)] += env * osc.Next();
        env *= decay;
      }
    }
  }
  Biquad clickL(Kind::HighPass, 2000.0f, 0.7f), clickR(Kind::HighPass, 2000.0f, 0.7f);
  SineOsc body(120.0f);
  for (int i = 0; i < Frames(0.15); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float click = 0.8f * AttackDecay(t, 0.0002f, 0.0012f);
    const float thump = 0.35f * AttackDecay(t, 0.001f, 0.03f) * body.Next();
    s.l[static_cast<size_t>(i)] += clickL.Process(click * rng.Noise()) + thump;
    s.r[static_cast<size_t>(i)] += clickR.Process(click * rng.Noise()) + thump;
  }
  return FinishOneShot(kNames[which], s, 0.0003, 0.05, 0.8f);
}

// Applause: a wash of noise for the crowd plus thirty clappers, each clapping at their own pace
// with their own hand tone and place, under one swell-and-fade envelope.
AudioClip Applause() {
  constexpr float kLength = 2.6f;
  const int n = Frames(kLength);
  Stereo s(n);
  Rng rng(SeedOf("applause"));
  auto swell = [](float t) {
    if (t < 0.25f) return Smooth(t / 0.25f);
    if (t < 1.2f) return 1.0f;
    return 0.5f + 0.5f * std::cos(kPi * std::min(1.0f, (t - 1.2f) / (kLength - 1.2f)));
  };
  Biquad washL(Kind::BandPass, 1200.0f, 0.5f), washR(Kind::BandPass, 1200.0f, 0.5f);
  for (int i = 0; i < n; ++i) {
    const float e = 0.22f * swell(static_cast<float>(i) / kRate);
    s.l[static_cast<size_t>(i)] = e * washL.Process(rng.Noise());
    s.r[static_cast<size_t>(i)] = e * washR.Process(rng.Noise());
  }
  const int clapLength = Frames(0.06);
  for (int c = 0; c < 30; ++c) {
    const float rate = rng.Range(3.2f, 5.0f);
    const float tone = rng.Range(800.0f, 2500.0f);
    const float pan = rng.Range(0.1f, 0.9f);
    const float loud = rng.Range(0.3f, 1.0f);
    const float tau = rng.Range(0.006f, 0.012f);
    float gl = 1, gr = 1;
    PanGains(pan, gl, gr);
    float t = rng.Range(0.0f, 0.3f);
    const float stop = rng.Range(1.4f, 2.45f);
    while (t < stop) {
      Biquad hand(Kind::BandPass, tone * rng.Range(0.9f, 1.1f), 1.5f);
      const float level = loud * swell(t) * rng.Range(0.7f, 1.0f);
      const int start = Frames(t);
      for (int i = 0; i < clapLength && start + i < n; ++i) {
        const float v = level * hand.Process(rng.Noise() * AttackDecay(static_cast<float>(i) / kRate, 0.0005f, tau));
        s.l[static_cast<size_t>(start + i)] += v * gl;
        s.r[static_cast<size_t>(start + i)] += v * gr;
      }
      t += (1.0f / rate) * rng.Range(0.85f, 1.15f);
    }
  }
  return FinishOneShot("applause", s, 0.005, 0.05, 0.8f);
}

// The pin setter's laser: a falling FM tone with a fast wobble, a second voice a few hertz apart on
// the right for shimmer, softened at the top.
AudioClip LaserSweep() {
  const int n = Frames(0.9);
  Stereo s(n);
  float carrierL = 0, carrierR = 0, mod = 0, wobble = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 180.0f + 2200.0f * std::exp(-t / 0.18f);
    wobble += 18.0f / kRate;
    const float wob = 1.0f + 0.03f * SinCycles(wobble);
    carrierL += hz * wob / kRate;
    carrierR += (hz + 7.0f) * wob / kRate;
    mod += 1.5f * hz / kRate;
    const float index = 0.2f * std::exp(-t / 0.25f);  // in cycles of phase deviation
    const float m = index * SinCycles(mod);
    const float env = AttackDecay(t, 0.005f, 0.35f);
    s.l[static_cast<size_t>(i)] = env * SinCycles(carrierL + m);
    s.r[static_cast<size_t>(i)] = env * SinCycles(carrierR + m);
    carrierL = Wrap(carrierL), carrierR = Wrap(carrierR), mod = Wrap(mod), wobble = Wrap(wobble);
  }
  Soften(s, 6000.0f);
  return FinishOneShot("laser_sweep", s, 0.002, 0.1, 0.7f);
}

// A rocket going up: a whistle rising in pitch with a touch of vibrato, a hiss that follows it an
// octave up, and the thump of the launch.
AudioClip FireworkLaunch() {
  constexpr float kLength = 1.5f;
  const int n = Frames(kLength);
  Stereo s(n);
  Rng rng(SeedOf("firework_launch"));
  Biquad hiss;
  float phase = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 700.0f + 1800.0f * std::pow(std::min(t / 1.3f, 1.0f), 1.3f);
    phase += hz * (1.0f + 0.01f * SinCycles(6.0f * t)) / kRate;
    phase = Wrap(phase);
    const float env = Smooth(t / 0.08f) * (0.5f + 0.5f * std::min(t / 1.0f, 1.0f)) *
                      Smooth((kLength - t) / 0.3f);
    if (i % 32 == 0) hiss.Set(Kind::BandPass, 2.0f * hz, 2.0f);
    const float whistle = 0.45f * env * SinCycles(phase) + 0.2f * env * hiss.Process(rng.Noise());
    const float thump = 0.5f * AttackDecay(t, 0.001f, 0.06f) * SinCycles(80.0f * t) +
                        0.3f * AttackDecay(t, 0.0005f, 0.03f) * rng.Noise();
    s.l[static_cast<size_t>(i)] = whistle + thump;
    s.r[static_cast<size_t>(i)] = whistle + thump;
  }
  Soften(s, 9000.0f);
  return FinishOneShot("firework_launch", s, 0.001, 0.05, 0.7f);
}

// A rocket bursting: a boom and a burst of low noise, then sparse crackles thinning out, scattered
// across the stereo field, over a soft rumbling echo.
AudioClip FireworkBurst() {
  constexpr float kLength = 2.2f;
  const int n = Frames(kLength);
  Stereo s(n);
  Rng rng(SeedOf("firework_burst"));
  Biquad bangL(Kind::LowPass, 900.0f, 0.7f), bangR(Kind::LowPass, 900.0f, 0.7f);
  Biquad echoL(Kind::LowPass, 300.0f, 0.7f), echoR(Kind::LowPass, 300.0f, 0.7f);
  float boom = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    boom += (40.0f + 25.0f * std::exp(-t / 0.1f)) / kRate;
    boom = Wrap(boom);
    const float low = 0.9f * AttackDecay(t, 0.002f, 0.25f) * SinCycles(boom);
    const float bang = 2.5f * AttackDecay(t, 0.001f, 0.12f);
    const float echo = 0.35f * AttackDecay(t, 0.05f, 0.6f);
    s.l[static_cast<size_t>(i)] = low + bang * bangL.Process(rng.Noise()) + echo * echoL.Process(rng.Noise());
    s.r[static_cast<size_t>(i)] = low + bang * bangR.Process(rng.Noise()) + echo * echoR.Process(rng.Noise());
  }
  const int crackleLength = Frames(0.004);
  Biquad snap(Kind::HighPass, 3000.0f, 0.7f);
  for (int i = Frames(0.15); i < n - crackleLength; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float density = 220.0f * std::exp(-(t - 0.15f) / 0.6f);  // crackles a second
    if (rng.Unit() >= density / kRate) continue;
    const float level = rng.Range(0.1f, 0.5f) * std::exp(-t / 1.2f);
    float gl = 1, gr = 1;
    PanGains(rng.Unit(), gl, gr);
    snap.Reset();
    for (int k = 0; k < crackleLength; ++k) {
      const float v = level * snap.Process(rng.Noise() * AttackDecay(static_cast<float>(k) / kRate, 0.0001f, 0.0008f));
      s.l[static_cast<size_t>(i + k)] += v * gl;
      s.r[static_cast<size_t>(i + k)] += v * gr;
    }
  }
  return FinishOneShot("firework_burst", s, 0.0005, 0.2, 0.8f);
}

// A whole rocket for the end-of-game show: the launch whistle cut short at the top of the climb,
// where the burst's bang and crackle take over, so one clip started with a burst's launch bangs
// when its shell opens (the show's burst templates climb for kFireworkRise seconds).
AudioClip FireworkRocket() {
  const AudioClip launch = FireworkLaunch(), burst = FireworkBurst();
  const int rise = Frames(kFireworkRise), fade = Frames(0.08);
  const int n = rise + static_cast<int>(burst.frames());
  Stereo s(n);
  for (int i = 0; i < rise && i < static_cast<int>(launch.frames()); ++i) {
    const float g = i < rise - fade ? 1.0f : Smooth(static_cast<float>(rise - i) / static_cast<float>(fade));
    s.l[static_cast<size_t>(i)] = 0.8f * g * launch.samples[2 * static_cast<size_t>(i)];
    s.r[static_cast<size_t>(i)] = 0.8f * g * launch.samples[2 * static_cast<size_t>(i) + 1];
  }
  for (size_t i = 0; i < burst.frames(); ++i) {
    s.l[static_cast<size_t>(rise) + i] += burst.samples[2 * i];
    s.r[static_cast<size_t>(rise) + i] += burst.samples[2 * i + 1];
  }
  return FinishOneShot("firework_rocket", s, 0.001, 0.2, 0.8f);
}

// A button: two short sine pings an octave apart and a tiny tick.
AudioClip ButtonClick() {
  const int n = Frames(0.06);
  Stereo s(n);
  Rng rng(SeedOf("button_click"));
  SineOsc high(2000.0f), low(1000.0f);
  Biquad tick(Kind::HighPass, 4000.0f, 0.7f);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float v = AttackDecay(t, 0.0002f, 0.006f) * high.Next() + 0.5f * AttackDecay(t, 0.0003f, 0.01f) * low.Next() +
                    0.3f * tick.Process(AttackDecay(t, 0.0001f, 0.0007f) * rng.Noise());
    s.l[static_cast<size_t>(i)] = v;
    s.r[static_cast<size_t>(i)] = v;
  }
  return FinishOneShot("button_click", s, 0.0002, 0.01, 0.5f);
}

// A window opening: a sine gliding up a sixth under a smooth bell-shaped envelope, with a soft
// second harmonic.
AudioClip WindowOpen() {
  constexpr float kLength = 0.25f;
  const int n = Frames(kLength);
  Stereo s(n);
  float phase = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 520.0f + 360.0f * (1.0f - std::exp(-t / 0.05f));
    phase += hz / kRate;
    phase = Wrap(phase);
    const float env = std::pow(std::sin(kPi * std::min(t / 0.23f, 1.0f)), 2.0f);
    const float v = env * (SinCycles(phase) + 0.15f * SinCycles(2.0f * phase));
    s.l[static_cast<size_t>(i)] = v;
    s.r[static_cast<size_t>(i)] = v;
  }
  return FinishOneShot("window_open", s, 0.001, 0.02, 0.45f);
}

// The end of a match: a quick rising arpeggio into a held major chord, on soft bell-like plucks,
// with a warm bass note under the chord.
AudioClip EndGame() {
  constexpr float kLength = 1.8f;
  const int n = Frames(kLength);
  Stereo s(n);
  struct Note {
    float at, midi, tau, level, pan;
  };
  const Note notes[] = {
      {0.00f, 67, 0.25f, 0.7f, 0.40f}, {0.12f, 72, 0.25f, 0.7f, 0.45f}, {0.24f, 76, 0.25f, 0.7f, 0.55f},
      {0.36f, 79, 0.30f, 0.7f, 0.60f}, {0.50f, 84, 0.60f, 0.8f, 0.50f}, {0.50f, 72, 0.60f, 0.45f, 0.35f},
      {0.50f, 76, 0.60f, 0.45f, 0.50f}, {0.50f, 79, 0.60f, 0.45f, 0.65f}, {0.50f, 48, 0.70f, 0.6f, 0.50f},
  };
  for (const Note& note : notes) {
    SineOsc osc(MidiHz(note.midi));
    float gl = 1, gr = 1;
    PanGains(note.pan, gl, gr);
    for (int i = Frames(note.at); i < n; ++i) {
      const float t = static_cast<float>(i) / kRate - note.at;
      osc.Next();
      const float sn = osc.sin(), cs = osc.cos();
      const float v = note.level * AttackDecay(t, 0.005f, note.tau) *
                      (sn + 0.3f * 2.0f * sn * cs + 0.1f * sn * (3.0f - 4.0f * sn * sn));
      s.l[static_cast<size_t>(i)] += v * gl;
      s.r[static_cast<size_t>(i)] += v * gr;
    }
  }
  Soften(s, 7000.0f);
  return FinishOneShot("end_game", s, 0.001, 0.3, 0.7f);
}

}  // namespace

std::optional<AudioClip> SynthesizeGameClip(std::string_view name) {
  if (name == "ball_roll") return BallRoll();
  if (name == "throw") return Throw();
  if (name.size() == 9 && name.substr(0, 8) == "pin_hit_" && name[8] >= '1' && name[8] <= '4') return PinHit(name[8] - '1');
  if (name == "applause") return Applause();
  if (name == "laser_sweep") return LaserSweep();
  if (name == "firework_launch") return FireworkLaunch();
  if (name == "firework_burst") return FireworkBurst();
  if (name == "firework_rocket") return FireworkRocket();
  if (name == "button_click") return ButtonClick();
  if (name == "window_open") return WindowOpen();
  if (name == "end_game") return EndGame();
  if (name == "music_1") return SynthesizeMusic(MusicStyle::One);
  if (name == "music_2") return SynthesizeMusic(MusicStyle::Two);
  if (name == "music_3") return SynthesizeMusic(MusicStyle::Three);
  return std::nullopt;
}

}  // namespace content
