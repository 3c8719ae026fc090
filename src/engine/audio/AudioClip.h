#pragma once
// A sound held in memory: 48 kHz stereo float samples, interleaved left/right, with a loop flag.
// Clips are made once (synthesised or added by code) and never change after, so the mixer's
// audio thread reads them without a lock.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The one output format of the engine's sound: 48,000 frames a second, two channels.
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

struct AudioClip {
  std::string name;
  std::vector<float> samples;  ///< interleaved stereo: L0 R0 L1 R1 ..., each usually within -0.9..0.9
  bool loop = false;           ///< made to repeat seamlessly (the last frame runs on into the first)

  /// Length in frames (one left and one right sample each).
  size_t frames() const { return samples.size() / kAudioChannels; }
  /// Length in seconds.
  double seconds() const { return static_cast<double>(frames()) / kAudioSampleRate; }
};

}  // namespace engine
