#include "engine/audio/AudioComponents.h"

namespace engine {
void RegisterAudioComponents(ComponentRegistry&) {}
}  // namespace engine
