#pragma once
// The game's own content made in code (textures, clips and music, icons, meshes, sound groups),
// handed to the engine's libraries when an engine starts, the way the game registers its components.
// The engine keeps only the machinery to make and play them.

namespace engine {
class Engine;
}

namespace content {

/// Registers everything the game's scenes can name into `engine`'s libraries.
void RegisterGameContent(engine::Engine& engine);

}  // namespace content
