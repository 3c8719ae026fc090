#pragma once
// A ribbon left behind a moving object (the ball's trail). (Stub: the effects work fills it in;
// the renderer relies only on AppendRibbon and blend().)

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  /// Triangles (three vertices each) of the ribbon in world space, turned to face the camera at
  /// `cameraPosition`; uv.x runs 0 (newest) .. 1 (oldest) along it, uv.y 0..1 across.
  void AppendRibbon(const glm::vec3& cameraPosition, std::vector<ColorVertex>& out) const;
  BlendMode blend() const;
};

}  // namespace engine
