#pragma once
// A soft shadow under a round body: the shadow a sphere of `radius` casts from the scene's light onto
// the ground below it, drawn as a flat ellipse with a soft rim, in place of the body's shadow-map
// shadow (give the body's renderer castShadows false). A shadow map's texels show as steps on the
// edge of a small moving body's shadow; this edge is smooth at any size and costs a few triangles.
//
// Each LateUpdate it looks for the ground straight below the body (a ray cast of up to `reach`
// units past the body's own colliders); with no ground there, nothing is drawn. A scene without
// colliders (a showcase) sets `levelFloor` instead: the ground is then the level plane at
// `floorHeight`, wherever the body is above it.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ContactShadow : public Component {
 public:
  float radius = 0.5f;    ///< units: the body's radius
  float strength = 1.0f;  ///< 0..1, times the light's own shadow strength
  float reach = 5.0f;     ///< units below the body's centre the ground is looked for
  bool levelFloor = false;    ///< the ground is the plane y = floorHeight, not found by a ray cast
  float floorHeight = 0.0f;   ///< world units, with levelFloor

  /// Where the ground was found (a point and its upward normal); false when there was none.
  bool grounded() const { return grounded_; }
  const glm::vec3& groundPoint() const { return groundPoint_; }
  const glm::vec3& groundNormal() const { return groundNormal_; }

  /// Two triangles (six vertices) of the shadow for light travelling along `lightDir`, of opacity
  /// `alpha` at its core (black), just over the ground; uv 0..1 across the quad, the shadow's
  /// edge (half its rim) at 0.8 of the quad's half size. Nothing without ground, while disabled, or
  /// for light from below the ground or along it.
  void AppendShadow(const glm::vec3& lightDir, float alpha, std::vector<ColorVertex>& out) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool grounded_ = false;
  glm::vec3 groundPoint_{0.0f};
  glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
