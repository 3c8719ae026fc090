/*
 * Builds a Bullet sphere with mass properties from the radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/NumberText.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

BuiltShape SphereCollider::BuildShape(const ShapeRequest& request) const {
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 1) gives 1.
  float r = radius_ * std::max({request.scale.x, request.scale.y, request.scale.z});
  // Written as a negation so that NaN is caught too.
  if (!(r > 0.0f)) {
    Log::Warning(Describe() + ": radius must be above 0, got " + NumberText(radius_));
    r = 1e-4f;
  }
  BuiltShape out;
  out.shape = std::make_unique<btSphereShape>(r);  // a sphere is all margin: it takes none of ours
  SetShapeMassProperties(out, 4.0f / 3.0f * kPi * r * r * r);
  return out;
}

}  // namespace engine
