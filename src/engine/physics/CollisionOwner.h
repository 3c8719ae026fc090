#pragma once
// What stands behind one Bullet collision object: a body, a static collider or a trigger. Bullet's
// user pointer points here, so contact callbacks and filters find the engine's side. Internal to the
// physics sources.

#include <cstdint>

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

struct CollisionOwner {
  enum class Kind : uint8_t { None, Body, Static, Trigger };

  Kind kind = Kind::None;
  uint32_t id = 0;  ///< unique in its world; contact pairs are keyed by it
  PhysicsWorld* world = nullptr;
  Rigidbody* body = nullptr;     ///< Body: the body itself; Trigger: the body it rides on, if any
  Collider* collider = nullptr;  ///< Static and Trigger: the collider
  bool dynamic = false;          ///< a body moved by forces (not kinematic)
  bool multiMaterial = false;    ///< a compound whose colliders differ in material

  /// The object whose components hear this owner's contacts.
  GameObject* object() const;

  /// Whether two owners may make a contact at all (layers aside): something must be able to move,
  /// two triggers never meet, and a trigger riding a body never meets that body.
  static bool ShouldPair(const CollisionOwner& a, const CollisionOwner& b) {
    bool ta = a.kind == Kind::Trigger, tb = b.kind == Kind::Trigger;
    if (ta && tb) return false;
    if (a.body && a.body == b.body) return false;
    if (ta || tb) return a.body != nullptr || b.body != nullptr;
    return a.dynamic || b.dynamic;
  }
};

}  // namespace engine
