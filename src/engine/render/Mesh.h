#pragma once
// Triangle geometry made in code (see MeshShapes.h). Meshes are shared and never change once
// built: a renderer holds a MeshRef, the GPU copy is made on first draw and kept by id.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/RenderTypes.h"

namespace engine {

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside
  glm::vec3 boundsMin{0.0f};      ///< axis-aligned bounds in the mesh's own space
  glm::vec3 boundsMax{0.0f};

  Mesh();
  /// A number no other mesh of this run has: the renderer keys its GPU copies on it.
  uint64_t id() const { return id_; }
  void RecalculateBounds();

 private:
  uint64_t id_;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
