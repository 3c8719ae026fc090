#pragma once
// Registers the interface widgets with the scene format.

#include "engine/data/ComponentRegistry.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
