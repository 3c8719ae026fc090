#pragma once
// The shape of a body, or of a static piece of the scene. A collider on an object with a Rigidbody,
// or below one with no other body in between, is part of that body (several make a compound); a
// collider without a body is static. A trigger makes no contact response: it reports what enters it
// (OnTriggerEnter on both objects) and lets it pass.
//
// The shape comes from the collider's fields and its object's world scale, read when the collider
// joins its body or the world; the setters rebuild it before the next step. The object's layer picks
// what it collides with (PhysicsWorld::LayersCollide).

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BuiltShape.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/TransformWatch.h"

class btCollisionObject;

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  const glm::vec3& center() const { return center_; }
  /// Offset of the shape from the object's origin, in the object's own axes, units (scaled with it).
  void SetCenter(const glm::vec3& center);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  PhysicMaterial material() const;
  void SetMaterial(const PhysicMaterial& material);
  float margin() const { return margin_; }
  /// Bullet's collision margin, units, >= 0: a thin skin that steadies contacts; 0.04 unless set (0.01
  /// suits small bodies). Boxes and cylinders keep it inside their sides and sphere sets inside their
  /// spheres; a hull grows by it; spheres, capsules and triangle meshes have none.
  void SetMargin(float margin);

  /// The body this collider is part of, or that this trigger rides on; nullptr when static.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the shape as it is in the simulation now (not valid when it is not).
  Bounds bounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider();
  /// Builds this collider's Bullet shape for `request`; no shape (and a logged warning) when the
  /// fields make none.
  virtual BuiltShape BuildShape(const ShapeRequest& request) const = 0;
  /// Whether BuildShape can move its own points by ShapeRequest::bake (hulls and sphere sets can),
  /// which spares a body with one off-centre collider a compound.
  virtual bool CanBake() const { return false; }
  /// Whether BuildShape(request) gives a hull in place of the concave shape the fields describe.
  virtual bool ForcedToHull(const ShapeRequest& /*request*/) const { return false; }
  /// After a change of a shape field: the owner rebuilds the shape before the next step.
  void ShapeChanged();
  /// "BoxCollider on 'Floor'", to begin a warning.
  std::string Describe() const;
  /// Volume, centroid and inertia of a solid box from `lo` to `hi` (collider frame): the stand-in
  /// for shapes without a formula of their own (hulls, sphere sets, meshes).
  static void SetBoxMassProperties(BuiltShape& out, const glm::vec3& lo, const glm::vec3& hi);
  /// Centred shapes: inertia from Bullet's own formula, `volume` as given.
  static void SetShapeMassProperties(BuiltShape& out, float volume);

 private:
  friend class PhysicsComponentFields;
  friend class Rigidbody;
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;

  /// At the world's flush: joins the nearest live body above, or stands alone.
  void Resolve();
  Rigidbody* FindBody() const;
  /// Out of its body and of the world.
  void Leave();
  void BuildOwnObject();
  void DestroyOwnObject();
  void SyncFromTransform();
  /// The shape's frame in the world: the object's position and rotation, moved by the scaled centre.
  Pose WorldPose() const;
  void Register();
  void Unregister();

  // Scene data.
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.5f;
  float rollingFriction_ = 0.0f;
  float spinningFriction_ = 0.0f;
  float restitution_ = 0.0f;
  float margin_ = 0.04f;

  // Live state.
  PhysicsWorld* world_ = nullptr;
  CollisionOwner owner_;
  Rigidbody* attached_ = nullptr;              // the body this solid collider is part of
  Rigidbody* rider_ = nullptr;                 // the body this trigger rides on
  std::unique_ptr<btCollisionObject> object_;  // static colliders and triggers have their own
  BuiltShape ownShape_;
  TransformWatch watch_;
  glm::vec3 builtScale_{1.0f};
  int layerInWorld_ = 0;
  bool shapeDirty_ = true;
  bool queued_ = false;
};

}  // namespace engine
