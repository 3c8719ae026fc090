#pragma once
// Registration of the alley material components (the per-location manager and the picker).

namespace engine {
class ComponentRegistry;
}

void RegisterAlleyMaterialComponents(engine::ComponentRegistry& registry);
