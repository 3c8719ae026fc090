#pragma once
// Helpers for the sound tests: neutral clips of the tests' own, a mixer rendered straight into a
// buffer (no device), and measures of what came out. Engine only: the game's sound tests use the
// render and the measures too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/audio/SynthTools.h"

namespace audio_test {

constexpr int kRamp = 480;  // frames enough for any mute or stop ramp (5 ms) to finish

/// Sines of whole hertz over `seconds` (whole seconds for a loop, so it meets itself at the seam),
/// each under `envelope(t)`, the same on both channels apart from a small tilt for width.
template <typename Envelope>
engine::AudioClip Tones(std::initializer_list<float> hz, double seconds, float peak, bool loop, Envelope envelope) {
  using namespace engine::synth;
  Stereo s(Frames(seconds));
  for (int i = 0; i < s.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    float v = 0.0f;
    for (float f : hz) v += static_cast<float>(std::sin(2.0 * 3.141592653589793 * f * t));
    v *= envelope(static_cast<float>(t));
    s.l[static_cast<size_t>(i)] = v;
    s.r[static_cast<size_t>(i)] = 0.9f * v;
  }
  if (loop) {
    Normalize(s, peak);
    return ToClip("", s, true);
  }
  return FinishOneShot("", s, 0.001, 0.01, peak);
}

/// The tests' own sounds: "beep" (a one-shot, 0.3 s), "tick" (a one-shot, 0.05 s), "hum" (a loop,
/// 1 s), the loops "tune_1" (3 s), "tune_2" (4 s) and "tune_3" (2 s), and the playlist "Radio"
/// of the three tunes (not started).
inline void AddTestSounds(engine::SoundMixer& mixer) {
  using engine::synth::AttackDecay;
  auto knock = [](float tau) { return [tau](float t) { return AttackDecay(t, 0.001f, tau); }; };
  auto steady = [](float) { return 1.0f; };
  engine::SoundBank& bank = mixer.clips();
  bank.AddRecipe("beep", [=] { return Tones({880.0f}, 0.3, 0.7f, false, knock(0.1f)); });
  bank.AddRecipe("tick", [=] { return Tones({3000.0f}, 0.05, 0.5f, false, knock(0.008f)); });
  bank.AddRecipe("hum", [=] { return Tones({110.0f, 165.0f}, 1.0, 0.6f, true, steady); });
  bank.AddRecipe("tune_1", [=] { return Tones({220.0f, 277.0f, 330.0f}, 3.0, 0.45f, true, steady); });
  bank.AddRecipe("tune_2", [=] { return Tones({196.0f, 247.0f, 294.0f}, 4.0, 0.45f, true, steady); });
  bank.AddRecipe("tune_3", [=] { return Tones({175.0f, 220.0f, 262.0f}, 2.0, 0.45f, true, steady); });
  mixer.AddPlaylist("Radio", {"tune_1", "tune_2", "tune_3"});
}

/// The next `frames` frames of the mixer, rendered in blocks of `block` as a sound card would ask.
inline std::vector<float> Render(engine::SoundMixer& mixer, int frames, int block = 512) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  for (int done = 0; done < frames; done += block)
    mixer.Render(out.data() + 2 * static_cast<size_t>(done), std::min(block, frames - done));
  return out;
}

inline float Peak(const std::vector<float>& v) {
  float m = 0.0f;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}

inline float Rms(const std::vector<float>& v) {
  if (v.empty()) return 0.0f;
  double sum = 0.0;
  for (float x : v) sum += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

/// A mixer with the tests' sounds and no music, so only what a test plays sounds.
class QuietMixerTest : public testing::Test {
 protected:
  QuietMixerTest() { AddTestSounds(mixer_); }
  engine::SoundMixer mixer_;
};

}  // namespace audio_test
