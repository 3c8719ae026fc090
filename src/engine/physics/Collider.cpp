/*
 * Keeps one collider's place in the simulation in step with its object. Awake checks the fields
 * and registers with the physics world; after that, enabling or changing an active collider marks
 * its shape dirty and queues it, and Resolve does the work later. Resolve makes a solid collider
 * part of the nearest live body above it, or gives it a static object of its own; a trigger has
 * its own object even when it rides a body. SyncFromTransform carries scene movement into that
 * object. Leave undoes either state and must run before Unregister, which clears the world
 * pointer.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NumberText.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::ToBt;
using bt::ToGlm;

namespace {

template <class T>
void Erase(std::vector<T*>& list, T* value) {
  // A value that is not in the list is no error, so Unregister can try every list without knowing
  // which ones hold the collider.
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

// NaN and both infinities become 0, as do negative values.
float NonNegative(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // After OnDestroy this finds nothing left to undo, so running both is harmless.
  Leave();
  Unregister();
}

void Collider::Awake() {
  // Unlike the setters, which clamp silently, this logs each bad value before replacing it.
  auto fix = [this](const char* name, float& v) {
    if (std::isfinite(v) && v >= 0.0f) return;
    Log::Warning(Describe() + ": " + name + " must be 0 or above, got " + NumberText(v) + "; using 0");
    v = 0.0f;
  };
  fix("friction", friction_);
  fix("rollingFriction", rollingFriction_);
  fix("spinningFriction", spinningFriction_);
  fix("restitution", restitution_);
  fix("margin", margin_);
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(center_[i])) {
      Log::Warning(Describe() + ": center must be finite; using (0, 0, 0)");
      center_ = glm::vec3(0.0f);
      break;
    }
  Register();
}

void Collider::OnEnable() {
  // Before Awake there is no world to queue in.
  if (!world_) return;
  shapeDirty_ = true;
  world_->impl().QueueCollider(this);
}

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() {
  Leave();
  Unregister();
}

void Collider::Leave() {
  if (attached_) attached_->DetachCollider(this);
  if (rider_) rider_->RemoveRider(this);
  attached_ = rider_ = nullptr;
  DestroyOwnObject();
}

void Collider::Register() {
  // A second call keeps the first id, which contact pairs are keyed by.
  if (world_) return;
  world_ = &engine().physics();
  owner_.kind = CollisionOwner::Kind::Static;
  owner_.id = world_->impl().NextId();
  owner_.world = world_;
  owner_.collider = this;
  world_->impl().registeredColliders.push_back(this);
}

void Collider::Unregister() {
  if (!world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  // These lists hold raw pointers, so the collider must be out of all of them before it goes away.
  Erase(w.registeredColliders, this);
  Erase(w.dirtyColliders, this);
  Erase(w.standalone, this);
  world_ = nullptr;
}

void Collider::SetBoxMassProperties(BuiltShape& out, const glm::vec3& lo, const glm::vec3& hi) {
  // Corners in the wrong order count as a flat side, not a negative one. A box of 2 x 4 x 6 gets
  // volume 48 and an x inertia of (16 + 36) / 12, about 4.33.
  glm::vec3 e = glm::max(hi - lo, glm::vec3(0.0f));
  out.volume = e.x * e.y * e.z;
  out.centroid = (lo + hi) * 0.5f;
  out.unitInertia = glm::vec3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) / 12.0f;
}

void Collider::SetShapeMassProperties(BuiltShape& out, float volume) {
  btVector3 inertia(0, 0, 0);
  // Needs out.shape to be set already. The mass of 1 makes the result a unit inertia that can be
  // scaled by the real mass.
  out.shape->calculateLocalInertia(1.0f, inertia);
  out.volume = volume;
  out.centroid = glm::vec3(0.0f);
  out.unitInertia = ToGlm(inertia);
}

std::string Collider::Describe() const { return typeName() + " on '" + gameObject().name() + "'"; }

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  // A disabled collider only keeps the dirty flag; OnEnable queues it later.
  if (world_ && isActiveAndEnabled()) world_->impl().QueueCollider(this);
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

PhysicMaterial Collider::material() const { return {friction_, rollingFriction_, spinningFriction_, restitution_}; }

void Collider::SetMaterial(const PhysicMaterial& m) {
  friction_ = NonNegative(m.friction);
  rollingFriction_ = NonNegative(m.rollingFriction);
  spinningFriction_ = NonNegative(m.spinningFriction);
  restitution_ = NonNegative(m.restitution);
  // Friction and restitution are copied into the collision object when it is built, so a new
  // material takes the same path as a new shape.
  ShapeChanged();
}

void Collider::SetMargin(float margin) {
  margin_ = NonNegative(margin);
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return attached_ ? attached_ : rider_; }

Rigidbody* Collider::FindBody() const {
  // The search starts at the collider's own object. Disabled bodies and those not in this world
  // are passed over, so a live body further up can still be found.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled() && body->world_ == world_) return body;
  }
  return nullptr;
}

Pose Collider::WorldPose() const {
  Pose object{transform().position(), transform().rotation()};
  // The centre uses the signed scale, while the shape is built from its absolute value: a centre
  // of (1, 0, 0) under an x scale of -2 lies 2 units down the object's negative x axis.
  return object * Pose{center_ * transform().lossyScale(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

void Collider::Resolve() {
  if (!world_) return;
  if (!isActiveAndEnabled()) {
    Leave();
    return;
  }
  Rigidbody* target = FindBody();
  if (isTrigger_) {
    if (attached_) {
      attached_->DetachCollider(this);
      attached_ = nullptr;
    }
    // A change of body needs a rebuild even when the shape is the same, because the owner record
    // and the kinematic or static flag depend on rider_.
    if (rider_ != target || !object_ || shapeDirty_) {
      if (rider_ != target) {
        if (rider_) rider_->RemoveRider(this);
        rider_ = target;
        if (target) target->AddRider(this);
      }
      DestroyOwnObject();
      BuildOwnObject();
    }
  } else {
    if (rider_) {
      rider_->RemoveRider(this);
      rider_ = nullptr;
    }
    if (target) {
      // Whatever object it had as a static collider or trigger must go, or it would collide beside
      // the body it joins.
      DestroyOwnObject();
      if (attached_ != target) {
        if (attached_) attached_->DetachCollider(this);
        attached_ = target;
        target->AttachCollider(this);
      } else if (shapeDirty_) {
        // The shape belongs to the body here, so the body is told to rebuild it.
        target->MarkShapeDirty();
      }
    } else {
      if (attached_) {
        attached_->DetachCollider(this);
        attached_ = nullptr;
      }
      if (!object_ || shapeDirty_) {
        DestroyOwnObject();
        BuildOwnObject();
      }
    }
  }
  shapeDirty_ = false;
}

void Collider::BuildOwnObject() {
  PhysicsWorld::Impl& w = world_->impl();
  builtScale_ = glm::abs(transform().lossyScale());
  // Not built for a dynamic body, so a triangle mesh may stay concave here. The offset goes into
  // the object's transform, so nothing is baked.
  ownShape_ = BuildShape(ShapeRequest{builtScale_, nullptr, false});
  // object_ stays null, so the next Resolve tries to build again.
  if (!ownShape_.shape) return;
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(ownShape_.shape.get());
  btTransform t = ToBt(WorldPose());
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  object_->setFriction(friction_);
  object_->setRollingFriction(rollingFriction_);
  object_->setSpinningFriction(spinningFriction_);
  object_->setRestitution(restitution_);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  owner_.body = nullptr;
  owner_.dynamic = false;
  if (isTrigger_) {
    owner_.kind = CollisionOwner::Kind::Trigger;
    owner_.body = rider_;
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= rider_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  } else {
    owner_.kind = CollisionOwner::Kind::Static;
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object_->setCollisionFlags(flags);
  // Set before the object enters the world, since contact filters find the engine's side through
  // this pointer.
  object_->setUserPointer(&owner_);
  layerInWorld_ = gameObject().layer();
  w.AddObject(object_.get(), layerInWorld_);
  // Still objects sleep, so only awake bodies test against them; a trigger riding a body moves with it.
  object_->forceActivationState(rider_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  w.WakeAround(object_.get());  // sleeping bodies it lands on (or around, for a trigger) take note
  w.standalone.push_back(this);
  watch_.Capture(transform());
}

void Collider::DestroyOwnObject() {
  if (object_ && world_) {
    PhysicsWorld::Impl& w = world_->impl();
    // Bodies touching it are woken while it is still in the world; otherwise a sleeping one could
    // stay hanging where its support was.
    w.WakeTouching(object_.get());
    w.RemoveObject(object_.get());
    w.Separate(owner_.id);
    Erase(w.standalone, this);
  }
  // The object holds a raw pointer to the shape, so it goes first.
  object_.reset();
  ownShape_ = BuiltShape();
}

void Collider::SyncFromTransform() {
  PhysicsWorld::Impl& w = world_->impl();
  // Bullet takes an object's collision filter when it is added, so a new layer means removing it
  // and adding it again, with its activation state carried over. Expects object_ to exist.
  if (gameObject().layer() != layerInWorld_) {
    int state = object_->getActivationState();
    w.RemoveObject(object_.get());
    layerInWorld_ = gameObject().layer();
    w.AddObject(object_.get(), layerInWorld_);
    object_->forceActivationState(state);
  }
  if (!watch_.Changed(transform())) return;
  // A new scale needs a new shape: built at the next flush, outside this walk over the colliders.
  if (glm::abs(transform().lossyScale()) != builtScale_) ShapeChanged();
  // Wakes the bodies at the old place before the move; WakeAround below does so for the new place.
  w.WakeTouching(object_.get());
  btTransform t = ToBt(WorldPose());
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  // Refreshes the broadphase box now, so that what follows finds the object where it has moved to.
  w.world->updateSingleAabb(object_.get());
  w.WakeAround(object_.get());
  watch_.Capture(transform());
}

Bounds Collider::bounds() const {
  Bounds b;
  btVector3 lo, hi;
  if (object_) {
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
  } else if (attached_ && attached_->inSimulation()) {
    const Rigidbody& body = *attached_;
    auto part = std::find_if(body.parts_.begin(), body.parts_.end(),
                             [this](const Rigidbody::Part& p) { return p.collider == this; });
    if (part == body.parts_.end()) return b;
    const btTransform& world = body.body_->getWorldTransform();
    if (body.compound_) {
      // Relies on the compound's children standing in the same order as parts_.
      int i = static_cast<int>(part - body.parts_.begin());
      body.compound_->getChildShape(i)->getAabb(world * body.compound_->getChildTransform(i), lo, hi);
    } else {
      body.body_->getCollisionShape()->getAabb(world, lo, hi);
    }
  } else {
    return b;
  }
  b.min = ToGlm(lo);
  b.max = ToGlm(hi);
  b.valid = true;
  return b;
}

}  // namespace engine
