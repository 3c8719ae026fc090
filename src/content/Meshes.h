#pragma once
// The game's own shapes: the pin, named "pin" in scene data ("shape": "pin", size (h, h, h) for a
// regulation pin h tall), a turned shape; and the ball, named "ball" (size (d, d, d) for a ball d
// across), a sphere made of a cube's six faces pushed out round, each face mapped onto its own cell
// of the ball textures' atlas so that no point of the ball pinches its texture.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {
class MeshLibrary;
}

namespace content {

/// The outline of a regulation bowling pin, (radius, height) from the base (height 0) to the
/// crown (height 1), in units of the pin's height: close enough points for a smooth silhouette.
std::vector<glm::vec2> PinProfile();

/// The pin mesh's texture v (0 at the base, 1 at the crown, along the outline's length) at
/// `height` (0..1 of the pin's height): where a pin texture paints what sits at that height.
float PinTextureV(float height);

/// The ball, `size` across on each axis, with `segments` quads around its equator (four faces of
/// segments / 4 quads each, at least 2); texture coordinates in the atlas BallAtlasDirection reads.
engine::MeshRef BallMesh(const glm::vec3& size, int segments);

/// The direction from the ball's centre (a unit vector) that ball texture coordinate `uv` shows:
/// the atlas has a cell for each of the cube's faces, 3 across and 2 up, each with a margin of a
/// few texels that carries the pattern on past the face's edge, so filtering never meets a seam.
glm::vec3 BallAtlasDirection(const glm::vec2& uv);

/// Registers the pin's outline as the shape "pin" and the ball as the shape "ball".
void RegisterGameMeshes(engine::MeshLibrary& meshes);

}  // namespace content
