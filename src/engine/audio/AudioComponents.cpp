#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .TENPIN_FIELD(AudioSource, clip)
      .TENPIN_FIELD(AudioSource, volume)
      .TENPIN_FIELD(AudioSource, loop)
      .TENPIN_FIELD(AudioSource, playOnAwake)
      .TENPIN_FIELD(AudioSource, bus)
      .TENPIN_OP(AudioSource, Play)
      .TENPIN_OP(AudioSource, Stop);
}

}  // namespace engine
