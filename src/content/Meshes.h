#pragma once
// The game's own turned shapes: the pin, named "pin" in scene data ("shape": "pin", size (h, h, h)
// for a regulation pin h tall).

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class MeshLibrary;
}

namespace content {

/// The outline of a regulation bowling pin, (radius, height) from the base (height 0) to the
/// crown (height 1), in units of the pin's height; about 24 points.
std::vector<glm::vec2> PinProfile();

/// Registers the pin's outline as the shape "pin".
void RegisterGameMeshes(engine::MeshLibrary& meshes);

}  // namespace content
