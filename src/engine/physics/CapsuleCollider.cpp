/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and full height, with the
 * mass figures its owner needs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/NumberText.h"

namespace engine {

BuiltShape CapsuleCollider::BuildShape(const ShapeRequest& request) const {
  int axis = Axis();
  const glm::vec3& s = request.scale;
  float r = ScaledRadius(s, axis);
  // Written as a negated test so that NaN is caught too.
  if (!(r > 0.0f)) {
    Log::Warning(Describe() + ": radius must be above 0, got " + NumberText(radius()));
    r = 1e-4f;
  }
  // Height 2 with radius 0.5 leaves 1; height 1 or less leaves 0, a plain sphere.
  float length = std::max(height() * s[axis] - 2.0f * r, 0.0f);  // the straight part between the caps
  BuiltShape out;
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, length);
  } else if (axis == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, length);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, length);
  }
  // The straight part plus two half-spheres, which make one whole sphere.
  SetShapeMassProperties(out, kPi * r * r * length + 4.0f / 3.0f * kPi * r * r * r);
  return out;
}

}  // namespace engine
