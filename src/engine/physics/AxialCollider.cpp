#include "engine/physics/AxialCollider.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/NumberText.h"

namespace engine {

void AxialCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
  direction_ = axis;
  ShapeChanged();
}

int AxialCollider::Axis() const {
  if (direction_ >= 0 && direction_ <= 2) return direction_;
  Log::Warning(Describe() + ": direction is 0 (x), 1 (y) or 2 (z), got " + NumberText(direction_) + "; using 1");
  return 1;
}

float AxialCollider::ScaledRadius(const glm::vec3& s, int axis) const {
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  return radius_ * across;
}

}  // namespace engine
