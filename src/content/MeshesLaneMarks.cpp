#include "content/MeshesLaneMarks.h"

#include "engine/render/MeshShapes.h"

namespace content {

std::vector<glm::vec2> LaneArrowOutline() {
  // A dart: the tip towards the pins, the back notched a fifth of the way in, which is what tells
  // an arrow from a diamond at a glance down a long lane.
  return {{0.0f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.3f}, {-0.5f, 0.5f}};
}

void RegisterLaneMarkMeshes(engine::MeshLibrary& meshes) { meshes.RegisterOutline("lane_arrow", LaneArrowOutline()); }

}  // namespace content
