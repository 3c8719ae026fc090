#pragma once
// A particle system: sparks, dust, splashes and firework bursts drawn as camera-facing billboards.
// (Stub: the effects work fills in the fields and the simulation; the renderer relies only on
// AppendBillboards and blend().)

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  /// Six vertices (two triangles) per live particle, in world space, facing the camera whose
  /// right and up axes are given; uv runs 0..1 across each sprite for a soft round dot.
  void AppendBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<ColorVertex>& out) const;
  /// Additive (glowing sparks) or alpha blending.
  BlendMode blend() const;
};

}  // namespace engine
