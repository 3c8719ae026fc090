#pragma once
// Registration of the ball and pin catalogue screens' components.

namespace engine {
class ComponentRegistry;
}

void RegisterCatalogueScreenComponents(engine::ComponentRegistry& registry);
