#pragma once
// Registers the engine's own components (the sky, and later cameras, lights, bodies, widgets).

#include "engine/data/ComponentRegistry.h"

namespace engine {
void RegisterEngineComponents(ComponentRegistry& registry);
}
