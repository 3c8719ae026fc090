/*
 * Builds a Bullet cylinder along the chosen axis from half extents, with the scaled radius across
 * that axis and half the scaled height along it.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/NumberText.h"

namespace engine {

BuiltShape CylinderCollider::BuildShape(const ShapeRequest& request) const {
  int axis = Axis();
  const glm::vec3& s = request.scale;
  float r = ScaledRadius(s, axis);
  float half = 0.5f * height() * s[axis];
  if (!(r > 0.0f && half > 0.0f)) {
    Log::Warning(Describe() + ": radius and height must be above 0, got " + NumberText(radius()) + " and " +
                 NumberText(height()));
    // Raises just the measure that is too small and keeps the other.
    r = std::max(r, 1e-4f);
    half = std::max(half, 1e-4f);
  }
  BuiltShape out;
  std::unique_ptr<btCylinderShape> cylinder;
  if (axis == 0) {
    cylinder = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
  } else if (axis == 1) {
    cylinder = std::make_unique<btCylinderShape>(btVector3(r, half, r));
  } else {
    cylinder = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
  }
  // Keeps the margin, which lies inside the sides, to half the smaller extent: a radius of 0.5 and
  // a half height of 0.03 allow at most 0.015.
  cylinder->setMargin(std::min(margin(), 0.5f * std::min(r, half)));
  out.shape = std::move(cylinder);
  SetShapeMassProperties(out, kPi * r * r * 2.0f * half);
  return out;
}

}  // namespace engine
