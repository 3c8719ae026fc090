#pragma once
// A box centred on the collider's centre, along the object's axes: floors, decks, walls.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  /// Full side lengths along the object's axes, units, before the object's scale; each > 0.
  void SetSize(const glm::vec3& size);

 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;

 private:
  friend class PhysicsComponentFields;
  glm::vec3 size_{1.0f};
};

}  // namespace engine
