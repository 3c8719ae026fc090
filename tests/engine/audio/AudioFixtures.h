#pragma once
// Helpers for the sound tests: render a mixer straight into a buffer (no device), and measure what
// came out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SoundMixer.h"

namespace audio_test {

constexpr int kRamp = 480;  // frames enough for any mute or stop ramp (5 ms) to finish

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

/// A mixer with the music stopped, so only what a test plays sounds.
class QuietMixerTest : public testing::Test {
 protected:
  QuietMixerTest() { mixer_.StopMusic(); }
  engine::SoundMixer mixer_;
};

}  // namespace audio_test
