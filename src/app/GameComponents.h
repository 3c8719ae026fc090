#pragma once
// Registers every game component with the engine's registry, so scene files can name them.

#include "engine/data/ComponentRegistry.h"

void RegisterGameComponents(engine::ComponentRegistry& registry);
