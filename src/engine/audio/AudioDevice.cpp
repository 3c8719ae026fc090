#include "engine/audio/AudioDevice.h"

// Stand-in until the audio work lands: no device.
namespace engine {
std::unique_ptr<AudioDevice> AudioDevice::Open(SoundMixer&) { return nullptr; }
}  // namespace engine
