#pragma once
// One collider's Bullet shape as built for its owner (a body or the collider's own static object),
// with what the body needs to share out its mass. Internal to the physics sources.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/physics/Pose.h"

class btCollisionShape;
class btTriangleMesh;

namespace engine {

/// What a collider is asked to build.
struct ShapeRequest {
  glm::vec3 scale{1.0f};        ///< the object's world scale, every part positive
  const Pose* bake = nullptr;   ///< when set, the shape's own points are moved by this pose
  bool forDynamicBody = false;  ///< concave shapes cannot move under forces: build a hull instead
};

struct BuiltShape {
  BuiltShape();
  ~BuiltShape();
  BuiltShape(BuiltShape&&) noexcept;
  BuiltShape& operator=(BuiltShape&&) noexcept;

  std::unique_ptr<btTriangleMesh> mesh;     ///< the triangles a mesh shape reads (goes after the shape)
  std::unique_ptr<btCollisionShape> shape;  ///< nullptr: nothing usable (a warning was logged)
  float volume = 0.0f;                      ///< units^3, to share the body's mass between colliders
  glm::vec3 centroid{0.0f};                 ///< centre of the volume in the collider's frame
  glm::vec3 unitInertia{0.0f};              ///< inertia for a mass of 1 about the centroid, collider axes
  bool concave = false;                     ///< a triangle mesh: static or kinematic only
};

}  // namespace engine
