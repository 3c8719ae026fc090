#pragma once
// Registers every game component with the engine's registry, so scene files can name them.

#include "engine/data/ComponentRegistry.h"

namespace engine {
class Engine;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);

/// Everything the game hands a new engine before its first scene: the components, and the content
/// made in code (textures, sounds, icons, meshes).
void RegisterGame(engine::Engine& engine);
