/*
 * Turns the vertices and triangles into either a convex hull or a concave triangle mesh, depending
 * on the convex flag and on whether the body moves under forces. Bad triangles are dropped with a
 * warning, and when nothing usable is left the result has no shape. Both kinds take their mass
 * figures from the box around the vertices.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NumberText.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  ShapeChanged();
}

BuiltShape MeshCollider::BuildShape(const ShapeRequest& request) const {
  BuiltShape out;
  if (vertices_.empty()) {
    Log::Warning(Describe() + ": vertices is empty; the collider has no shape");
    return out;
  }
  // The box covers all vertices, including those no triangle uses.
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& v : vertices_) {
    lo = glm::min(lo, v * request.scale);
    hi = glm::max(hi, v * request.scale);
  }
  if (convex_ || request.forDynamicBody) {
    if (!convex_)
      Log::Warning(Describe() + ": a body moved by forces needs a convex shape; using the hull of the vertices");
    auto hull = std::make_unique<btConvexHullShape>();
    // The hull ignores the triangle indices, so it works even when they are empty or wrong.
    for (const glm::vec3& v : vertices_) hull->addPoint(bt::ToBt(v * request.scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(margin());
    out.shape = std::move(hull);
    SetBoxMassProperties(out, lo, hi);
    return out;
  }
  if (triangles_.size() % 3 != 0)
    Log::Warning(Describe() + ": triangles holds " + NumberText(triangles_.size()) +
                 " indices, not a multiple of 3; the last ones are left out");
  auto mesh = std::make_unique<btTriangleMesh>();
  const int count = static_cast<int>(vertices_.size());
  int skipped = 0;
  // The bound stops before an incomplete triangle: 7 indices give two triangles, and the seventh
  // is not read.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Checked before the vertices are read, as a bad index would reach outside the array.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    mesh->addTriangle(bt::ToBt(vertices_[static_cast<size_t>(a)] * request.scale),
                      bt::ToBt(vertices_[static_cast<size_t>(b)] * request.scale),
                      bt::ToBt(vertices_[static_cast<size_t>(c)] * request.scale));
  }
  if (skipped > 0)
    Log::Warning(Describe() + ": " + NumberText(skipped) + " triangles name vertices outside 0.." +
                 NumberText(count - 1) + "; left out");
  if (mesh->getNumTriangles() == 0) {
    Log::Warning(Describe() + ": no usable triangle; the collider has no shape");
    return out;
  }
  // The shape reads the triangles through this pointer and does not own them. Moving the
  // unique_ptr into out.mesh leaves their address unchanged and keeps them alive with the shape.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.mesh = std::move(mesh);
  out.concave = true;
  SetBoxMassProperties(out, lo, hi);
  return out;
}

}  // namespace engine
