#pragma once
// Registers the drawing components (cameras, sky, lights, meshes, effects) with the scene format.

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
