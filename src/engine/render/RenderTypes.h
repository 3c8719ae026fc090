#pragma once
// Vertex layouts shared by the renderer and the components that build geometry each frame.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A vertex of a mesh: position and normal in the mesh's own space, texture coordinates, and the
/// tangent (xyz) with the bitangent's sign (w) for normal maps.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};
};

/// A vertex of geometry built every frame (particles, trails, lines): world or pixel position,
/// texture coordinates (0..1 across a sprite or ribbon) and a colour with alpha, all linear 0..1.
struct ColorVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

/// How a surface is blended over what is behind it.
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

}  // namespace engine
