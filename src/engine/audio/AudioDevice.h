#pragma once
// The sound card: SDL audio at 48 kHz, stereo, float samples, pulling from the engine's mixer on
// SDL's audio thread. When no device opens (no sound hardware, no ALSA), SDL's silent "dummy"
// driver takes its place and the log says so once.
//
// (Interface; the audio work fills in AudioDevice.cpp.)

#include <memory>
#include <string>

namespace engine {

class SoundMixer;

class AudioDevice {
 public:
  /// Opens the device and starts pulling from `mixer`; nullptr only when not even the silent
  /// driver opens (the game then runs without a device, as headless).
  static std::unique_ptr<AudioDevice> Open(SoundMixer& mixer);
  virtual ~AudioDevice() = default;
  /// True on the silent dummy driver.
  virtual bool silent() const = 0;
};

}  // namespace engine
