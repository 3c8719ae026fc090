#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include <glm/common.hpp>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextMeshId{1};  // ids only: a counter shared by every engine is harmless
}  // namespace

Mesh::Mesh() : id_(g_nextMeshId.fetch_add(1)) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

}  // namespace engine
