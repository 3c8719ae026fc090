#pragma once
// Registration of the end-of-game fireworks show's components.

namespace engine {
class ComponentRegistry;
}

void RegisterFireworksComponents(engine::ComponentRegistry& registry);
