#pragma once
// Registers the sound components (audio sources) with the scene format.

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
