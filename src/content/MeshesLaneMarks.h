#pragma once
// The lane's painted marks as flat shapes of their own, laid just over the lane bed so they stay
// crisp whatever the lane's material and however far its texture is filtered: "lane_arrow", the
// aiming arrow (a slim dart pointing down the lane, towards -z; size (width, -, length)).

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class MeshLibrary;
}

namespace content {

/// The aiming arrow's outline, (x, z) in units of its width and length, the tip first at z = -0.5.
std::vector<glm::vec2> LaneArrowOutline();

/// Registers the lane's marks as flat outlines.
void RegisterLaneMarkMeshes(engine::MeshLibrary& meshes);

}  // namespace content
