#pragma once
// Registers the tween components with the registry, so scene files can name them.

#include "engine/data/ComponentRegistry.h"

namespace engine {
void RegisterTweenComponents(ComponentRegistry& registry);
}
