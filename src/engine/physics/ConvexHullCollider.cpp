/*
 * Builds a convex hull from the scaled points, baked into the body's frame when asked, and takes
 * its mass figures from the box around them.
 */
#include "engine/physics/ConvexHullCollider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

BuiltShape ConvexHullCollider::BuildShape(const ShapeRequest& request) const {
  BuiltShape out;
  if (points_.empty()) {
    Log::Warning(Describe() + ": points is empty; the collider has no shape");
    return out;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  // Inverted infinities let the first point set both corners.
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& p : points_) {
    glm::vec3 scaled = p * request.scale;
    lo = glm::min(lo, scaled);
    hi = glm::max(hi, scaled);
    // False puts off the bounds update, which is done once after the loop. The box uses the
    // unbaked points, keeping the centroid in the collider's frame.
    hull->addPoint(bt::ToBt(request.bake ? request.bake->TransformPoint(scaled) : scaled), false);
  }
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();  // keeps only the corners, which is all the support function needs
  hull->setMargin(margin());
  out.shape = std::move(hull);
  SetBoxMassProperties(out, lo, hi);
  return out;
}

}  // namespace engine
