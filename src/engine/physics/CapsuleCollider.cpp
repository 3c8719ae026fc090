#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <numbers>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/NumberText.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

BuiltShape CapsuleCollider::BuildShape(const ShapeRequest& request) const {
  int axis = direction_;
  if (axis < 0 || axis > 2) {
    Log::Warning(Describe() + ": direction is 0 (x), 1 (y) or 2 (z), got " + NumberText(direction_) + "; using 1");
    axis = 1;
  }
  const glm::vec3& s = request.scale;
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = radius_ * across;
  if (!(r > 0.0f)) {
    Log::Warning(Describe() + ": radius must be above 0, got " + NumberText(radius_));
    r = 1e-4f;
  }
  float length = std::max(height_ * s[axis] - 2.0f * r, 0.0f);  // the straight part between the caps
  BuiltShape out;
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, length);
  } else if (axis == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, length);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, length);
  }
  const float pi = std::numbers::pi_v<float>;
  SetShapeMassProperties(out, pi * r * r * length + 4.0f / 3.0f * pi * r * r * r);
  return out;
}

}  // namespace engine
