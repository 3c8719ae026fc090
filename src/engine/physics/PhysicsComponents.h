#pragma once
// Registers the physics components with the registry, so scene files can name them.

#include "engine/data/ComponentRegistry.h"

namespace engine {
void RegisterPhysicsComponents(ComponentRegistry& registry);
}
