#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NumberText.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

BuiltShape BoxCollider::BuildShape(const ShapeRequest& request) const {
  glm::vec3 half = size_ * request.scale * 0.5f;
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
    Log::Warning(Describe() + ": size must be above 0 on every axis, got " + NumberText(size_));
    half = glm::max(glm::abs(half), glm::vec3(1e-4f));
  }
  BuiltShape out;
  auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
  // Bullet's box keeps its margin inside its sides; more than half the thinnest side would turn it inside out.
  box->setMargin(std::min(margin(), 0.5f * std::min({half.x, half.y, half.z})));
  out.shape = std::move(box);
  SetShapeMassProperties(out, 8.0f * half.x * half.y * half.z);
  return out;
}

}  // namespace engine
