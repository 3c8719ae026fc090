#include "engine/physics/MultiSphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NumberText.h"

namespace engine {
namespace {

// Bullet's sphere set with a leaner support function: the same points (the hull of the spheres),
// found without the virtual margin lookup and the scratch array the stock one pays per sphere per
// call. Collision tests of a crowd of such bodies call it thousands of times a step.
class SphereSetShape final : public btMultiSphereShape {
 public:
  SphereSetShape(const btVector3* centres, const btScalar* radii, int count)
      : btMultiSphereShape(centres, radii, count) {
    Cache();
  }
  void setMargin(btScalar margin) override {
    btMultiSphereShape::setMargin(margin);
    Cache();
  }
  void setLocalScaling(const btVector3& scaling) override {
    btMultiSphereShape::setLocalScaling(scaling);
    Cache();
  }
  btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override {
    btVector3 d = direction;
    btScalar len2 = d.length2();
    d = len2 < SIMD_EPSILON * SIMD_EPSILON ? btVector3(1, 0, 0) : d / btSqrt(len2);
    return Support(d);
  }
  void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                         int count) const override {
    for (int i = 0; i < count; ++i) out[i] = Support(directions[i]);
  }

 private:
  btVector3 Support(const btVector3& d) const {
    // Planar arrays: the loop is a few multiply-adds per sphere.
    const btScalar dx = d.x(), dy = d.y(), dz = d.z();
    int best = 0;
    btScalar bestDot = -BT_LARGE_FLOAT;
    const int n = static_cast<int>(x_.size());
    for (int i = 0; i < n; ++i) {
      btScalar dot = x_[i] * dx + y_[i] * dy + z_[i] * dz + inner_[i];
      bool better = dot > bestDot;  // selects, not branches: the winner is hard to predict
      bestDot = better ? dot : bestDot;
      best = better ? i : best;
    }
    const btScalar r = inner_[best];
    return btVector3(x_[best] + dx * r, y_[best] + dy * r, z_[best] + dz * r);
  }
  void Cache() {
    const int n = getSphereCount();
    x_.assign(n, 0.0f);
    y_.assign(n, 0.0f);
    z_.assign(n, 0.0f);
    inner_.assign(n, 0.0f);
    for (int i = 0; i < n; ++i) {
      btVector3 c = getSpherePosition(i) * m_localScaling;
      x_[i] = c.x();
      y_[i] = c.y();
      z_[i] = c.z();
      inner_[i] = getSphereRadius(i) * m_localScaling.x() - getMargin();
    }
  }
  std::vector<btScalar> x_, y_, z_;  // centres, scaled
  std::vector<btScalar> inner_;      // scaled radius less the margin
};

}  // namespace

void MultiSphereCollider::SetSpheres(std::vector<glm::vec4> spheres) {
  spheres_ = std::move(spheres);
  ShapeChanged();
}

BuiltShape MultiSphereCollider::BuildShape(const ShapeRequest& request) const {
  BuiltShape out;
  std::vector<btVector3> centres;
  std::vector<btScalar> radii;
  const float radiusScale = std::max({request.scale.x, request.scale.y, request.scale.z});
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (size_t i = 0; i < spheres_.size(); ++i) {
    const glm::vec4& s = spheres_[i];
    if (!(s.w > 0.0f) || !std::isfinite(s.x + s.y + s.z + s.w)) {
      Log::Warning(Describe() + ": sphere " + NumberText(i) + " needs a radius above 0, got " + NumberText(s.w) +
                   "; left out");
      continue;
    }
    glm::vec3 c = glm::vec3(s) * request.scale;
    float r = s.w * radiusScale;
    lo = glm::min(lo, c - glm::vec3(r));
    hi = glm::max(hi, c + glm::vec3(r));
    centres.push_back(bt::ToBt(request.bake ? request.bake->TransformPoint(c) : c));
    radii.push_back(r);
  }
  if (centres.empty()) {
    Log::Warning(Describe() + ": spheres has no usable sphere; the collider has no shape");
    return out;
  }
  auto shape = std::make_unique<SphereSetShape>(centres.data(), radii.data(), static_cast<int>(centres.size()));
  // The margin lies inside the spheres: it must not exceed the smallest of them.
  shape->setMargin(std::min(margin(), *std::min_element(radii.begin(), radii.end())));
  out.shape = std::move(shape);
  SetBoxMassProperties(out, lo, hi);
  return out;
}

}  // namespace engine
