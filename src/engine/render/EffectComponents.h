#pragma once
// Registers the effect components (particle systems, trails) with the scene format.

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterEffectComponents(ComponentRegistry& registry);

}  // namespace engine
