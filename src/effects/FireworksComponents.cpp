#include "effects/FireworksComponents.h"

#include "engine/data/ComponentRegistry.h"

void RegisterFireworksComponents(engine::ComponentRegistry&) {}
