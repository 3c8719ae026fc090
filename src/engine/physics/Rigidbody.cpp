/*
 * Ties one Bullet rigid body to a component's settings, transform and attached colliders. Changes
 * that affect the shape set shapeDirty_ and queue the body, and Rebuild later makes the shape and
 * joins the world; other setters store a value and push it to Bullet at once through the Apply
 * functions. Around a step, SyncFromTransform carries transforms moved by game code into Bullet
 * and WriteBack carries the result out. Bullet places a body by its centre of mass, so poses go in
 * through BodyPoseFor and WriteBack undoes that shift.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NumberText.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using bt::ToBt;
using bt::ToGlm;

namespace {

// The squared length 1e-12 means an offset below 1e-6 units. The sign of w is dropped because q
// and -q are the same rotation.
bool IsIdentity(const Pose& p) {
  return glm::dot(p.position, p.position) < 1e-12f && std::fabs(std::fabs(p.rotation.w) - 1.0f) < 1e-6f;
}

// Removes the first match and keeps the order of the rest. A value that is absent is no error,
// which lets the teardown functions run twice.
template <class T>
void Erase(std::vector<T*>& list, T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Leave needs world_, so Unregister, which clears it, comes last. After OnDestroy these calls find
// empty lists and a null world and do nothing.
Rigidbody::~Rigidbody() {
  ReleaseColliders();
  Leave(true);
  Unregister();
}

// ---- entry points ----

void Rigidbody::Awake() {
  // Comes first because Register builds the Bullet body from mass_ and the other fields as they
  // stand.
  Validate();
  Register();
}

void Rigidbody::OnEnable() {
  if (!world_) return;
  shapeDirty_ = true;
  // Colliders below may have stood alone or belonged to a body higher up: they choose again.
  QueueColliders(gameObject());
  // Queued here as well as by attaching colliders, so that a body without colliders joins too,
  // with the empty shape.
  world_->impl().QueueBody(this);
}

void Rigidbody::OnDisable() {
  Leave(true);
  // The colliders may stay enabled without this body, so they are queued to find another one or
  // stand alone.
  ReleaseColliders();
}

void Rigidbody::OnDestroy() {
  Leave(true);
  ReleaseColliders();
  Unregister();
}

// Creates the Bullet body once, with an empty shape and outside the world, so that setters have
// something to write to before the first build. There is no motion state: poses are copied by hand
// in SyncFromTransform and WriteBack.
void Rigidbody::Register() {
  if (world_) return;
  world_ = &engine().physics();
  PhysicsWorld::Impl& w = world_->impl();
  owner_.kind = CollisionOwner::Kind::Body;
  owner_.id = w.NextId();
  owner_.world = world_;
  owner_.body = this;
  emptyShape_ = std::make_unique<btEmptyShape>();
  // 0.1 per unit of mass is a solid sphere of radius 0.5: 2/5 * 0.5 * 0.5. BuildShape starts from
  // the same value.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), ToBt(glm::vec3(0.1f * mass_)));
  body_ = std::make_unique<btRigidBody>(info);
  // OwnerOf reads this pointer back from contacts and ray casts. It points into this component, so
  // the component must stay at its address while the body exists.
  body_->setUserPointer(&owner_);
  ApplyFlags();
  w.registeredBodies.push_back(this);
}

// Drops the world's pointers to this body but does not take it out of Bullet's world: Leave has to
// run before, while world_ is still set.
void Rigidbody::Unregister() {
  if (!world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  Erase(w.registeredBodies, this);
  Erase(w.dirtyBodies, this);
  Erase(w.bodies, this);
  world_ = nullptr;
}

void Rigidbody::Validate() {
  // A finite value out of range goes to the nearer bound, while NaN or infinity takes the
  // fallback: linearDamping 1.5 becomes 1, and a NaN sleepLinearThreshold becomes 0.8.
  auto fix = [this](const char* name, float& value, float lo, float hi, float fallback) {
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    Log::Warning("Rigidbody on '" + gameObject().name() + "': " + name + " must be within " + NumberText(lo) + ".." +
                 NumberText(hi) + ", got " + NumberText(value) + "; using " + NumberText(fixed));
    value = fixed;
  };
  // Mass has no smallest allowed value to clamp to, so a bad one becomes 1.
  if (!(std::isfinite(mass_) && mass_ > 0.0f)) {
    Log::Warning("Rigidbody on '" + gameObject().name() + "': mass must be above 0, got " + NumberText(mass_) +
                 "; using 1");
    mass_ = 1.0f;
  }
  constexpr float kBig = 1e9f;
  fix("drag", drag_, 0.0f, kBig, 0.0f);
  fix("angularDrag", angularDrag_, 0.0f, kBig, 0.0f);
  fix("linearDamping", linearDamping_, 0.0f, 1.0f, 0.0f);
  fix("angularDamping", angularDamping_, 0.0f, 1.0f, 0.0f);
  fix("maxAngularVelocity", maxAngularVelocity_, 0.0f, kBig, 0.0f);
  fix("ccdMotionThreshold", ccdMotionThreshold_, 0.0f, kBig, 0.0f);
  fix("ccdSweptSphereRadius", ccdSweptSphereRadius_, 0.0f, kBig, 0.0f);
  fix("sleepLinearThreshold", sleepLinearThreshold_, 0.0f, kBig, 0.8f);
  fix("sleepAngularThreshold", sleepAngularThreshold_, 0.0f, kBig, 1.0f);
  fix("inertiaRatio", inertiaRatio_, 0.0f, kBig, 0.0f);
  // One bad axis resets the whole vector, and the break keeps it to one warning.
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(centerOfMass_[i])) {
      Log::Warning("Rigidbody on '" + gameObject().name() + "': centerOfMass must be finite; using (0, 0, 0)");
      centerOfMass_ = glm::vec3(0.0f);
      break;
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (!(std::isfinite(inertiaTensor_[i]) && inertiaTensor_[i] >= 0.0f)) {
      Log::Warning("Rigidbody on '" + gameObject().name() + "': inertiaTensor must be 0 or above on every axis, got " +
                   NumberText(inertiaTensor_) + "; taking it from the colliders");
      inertiaTensor_ = glm::vec3(0.0f);
      break;
    }
  }
  // Compared as a number because an enum variable can hold a value that none of its names stands
  // for.
  int mode = static_cast<int>(collisionDetection_);
  if (mode != 0 && mode != 1) {
    Log::Warning("Rigidbody on '" + gameObject().name() +
                 "': collisionDetection is 0 (discrete) or 1 (continuous), got " + NumberText(mode) + "; using 0");
    collisionDetection_ = CollisionDetection::Discrete;
  }
}

// ---- colliders ----

void Rigidbody::QueueColliders(GameObject& object) {
  // Walks the whole subtree, including children that have a body of their own. Colliders that do
  // not know a world yet are skipped.
  for (Collider* c : object.GetComponents<Collider>())
    if (c->world_) world_->impl().QueueCollider(c);
  for (Transform* child : object.transform().children()) QueueColliders(child->gameObject());
}

// Attaching a collider again adds no second entry but still asks for a new shape.
void Rigidbody::AttachCollider(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  MarkShapeDirty();
}

void Rigidbody::DetachCollider(Collider* c) {
  Erase(colliders_, c);
  // The entry stays, without its collider, because Bullet's shape keeps its children until the
  // rebuild and contacts look up materials by child index.
  for (Part& p : parts_)
    if (p.collider == c) p.collider = nullptr;
  MarkShapeDirty();
}

// A rider has an object of its own in Bullet and is no part of this body's shape, so the shape is
// not marked dirty.
void Rigidbody::AddRider(Collider* c) {
  if (std::find(riders_.begin(), riders_.end(), c) == riders_.end()) riders_.push_back(c);
}

void Rigidbody::RemoveRider(Collider* c) { Erase(riders_, c); }

// Clears the colliders' back pointers directly: DetachCollider would erase from the list being
// walked and queue this body once for each collider.
void Rigidbody::ReleaseColliders() {
  for (Collider* c : colliders_) {
    c->attached_ = nullptr;
    if (c->world_) c->world_->impl().QueueCollider(c);
  }
  for (Collider* c : riders_) {
    c->rider_ = nullptr;
    c->shapeDirty_ = true;  // its object was built to ride on this body
    if (c->world_) c->world_->impl().QueueCollider(c);
  }
  colliders_.clear();
  riders_.clear();
  for (Part& p : parts_) p.collider = nullptr;
  shapeDirty_ = true;
}

// Marks and queues without building, so several changes before the next Flush cost one build.
void Rigidbody::MarkShapeDirty() {
  shapeDirty_ = true;
  if (world_) world_->impl().QueueBody(this);
}

// The index counts only with a compound, whose children stand in the order of parts_; in other
// cases the first part answers. The reference lasts until BuildShape refills parts_.
const PhysicMaterial& Rigidbody::MaterialOfPart(int index) const {
  static const PhysicMaterial kDefault{};
  if (parts_.empty()) return kDefault;
  if (compound_ && index >= 0 && static_cast<size_t>(index) < parts_.size())
    return parts_[static_cast<size_t>(index)].material;
  return parts_.front().material;
}

// ---- building ----

void Rigidbody::Rebuild() {
  // A disabled body keeps its dirty flag; OnEnable queues it again.
  if (!world_ || !body_ || !isActiveAndEnabled()) return;
  if (shapeDirty_) {
    BuildShape();
    if (inWorld_) {
      // The frame of the body may have moved with the centre of mass: place it from the transform.
      Pose object = ObjectPose();
      btTransform t = ToBt(BodyPoseFor(object));
      body_->setWorldTransform(t);
      // Bullet derives a kinematic body's velocity from the gap between this transform and the
      // world transform. Setting both alike makes the placement a jump without speed.
      body_->setInterpolationWorldTransform(t);
      body_->updateInertiaTensor();
      Rejoin();
      // Keeps the next SyncFromTransform from taking this placement for a move by game code.
      watch_.Capture(transform());
    }
  }
  if (!inWorld_) Join();
}

// Builds each collider in its own frame first, to learn its volume and inertia, then picks the
// cheapest shape that holds them all. Mass, flags and CCD are applied at the end because they
// depend on the result.
void Rigidbody::BuildShape() {
  struct Piece {
    Collider* collider;
    Pose local;  // the collider's frame in the body's frame (the centre of mass)
    BuiltShape built;
    glm::vec3 scale;
  };
  std::vector<Piece> pieces;
  const Pose toObject = ObjectPose().Inverse();
  hullForced_ = false;
  for (Collider* c : colliders_) {
    glm::vec3 scale = glm::abs(c->transform().lossyScale());
    ShapeRequest request{scale, nullptr, !isKinematic_};
    BuiltShape built = c->BuildShape(request);
    // A collider that yields no shape gets no part and no share of the mass.
    if (!built.shape) continue;
    if (c->ForcedToHull(request)) hullForced_ = true;
    Pose local = toObject * c->WorldPose();
    // Collider poses become relative to the centre of mass, which is why SetCenterOfMass needs a
    // rebuild.
    local.position -= centerOfMass_;
    pieces.push_back({c, local, std::move(built), scale});
  }
  // The scale is built into the shape; SyncFromTransform compares against this to see when it must
  // build again.
  builtScale_ = glm::abs(transform().lossyScale());

  // Inertia per unit of mass: each collider takes a share of the mass by volume, moved to the
  // centre of mass by the parallel axis rule; only the diagonal is kept (the body's axes are the
  // object's).
  glm::vec3 unit(0.1f);  // no collider: a solid sphere of radius 0.5
  if (!pieces.empty()) {
    float total = 0.0f;
    for (const Piece& p : pieces) total += std::max(p.built.volume, 0.0f);
    glm::mat3 tensor(0.0f);
    for (const Piece& p : pieces) {
      // Volumes of 1 and 3 give shares of 0.25 and 0.75. When no collider has volume, the shares
      // are equal, which avoids dividing by zero.
      float share = total > 0.0f ? std::max(p.built.volume, 0.0f) / total : 1.0f / static_cast<float>(pieces.size());
      glm::mat3 r = glm::mat3_cast(p.local.rotation);
      glm::mat3 own(0.0f);
      own[0][0] = p.built.unitInertia.x * share;
      own[1][1] = p.built.unitInertia.y * share;
      own[2][2] = p.built.unitInertia.z * share;
      glm::vec3 d = p.local.TransformPoint(p.built.centroid);
      // The parallel axis term for unit mass: an offset d of (0, 2, 0) gives the diagonal (4, 0,
      // 4), nothing about the axis the offset lies on.
      glm::mat3 shift = glm::mat3(glm::dot(d, d)) - glm::outerProduct(d, d);
      tensor += r * own * glm::transpose(r) + share * shift;
    }
    unit = glm::vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
  }

  // The shape: one collider straight, or moved into its own points, or a compound.
  compound_.reset();
  // The compound goes before the child shapes it points to. Until setCollisionShape below, the
  // body still holds a pointer to the old shape, so nothing in between may use it.
  shapes_.clear();
  parts_.clear();
  btCollisionShape* shape = emptyShape_.get();
  if (pieces.size() == 1) {
    Piece& p = pieces[0];
    // Already in the body's frame, the shape built above serves as it is.
    if (IsIdentity(p.local)) {
      shapes_.push_back(std::move(p.built));
    } else if (p.collider->CanBake()) {
      ShapeRequest request{p.scale, &p.local, !isKinematic_};
      BuiltShape baked = p.collider->BuildShape(request);
      // If baking gives no shape, shapes_ stays empty and the single piece goes into a compound
      // below; p.built has not been moved from yet.
      if (baked.shape) shapes_.push_back(std::move(baked));
    }
    if (!shapes_.empty()) shape = shapes_.back().shape.get();
  }
  if (shapes_.empty() && !pieces.empty()) {
    compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
    for (Piece& p : pieces) {
      // The compound keeps a plain pointer. Moving the owner into shapes_ afterwards leaves the
      // shape at the same address.
      compound_->addChildShape(ToBt(p.local), p.built.shape.get());
      shapes_.push_back(std::move(p.built));
    }
    shape = compound_.get();
  }
  // Same order as the compound's children, which MaterialOfPart relies on.
  for (const Piece& p : pieces) parts_.push_back({p.collider, p.collider->material()});
  body_->setCollisionShape(shape);

  if (shape != emptyShape_.get()) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    boundsMin_ = ToGlm(lo);
    boundsMax_ = ToGlm(hi);
  } else {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  }
  if (inertiaRatio_ > 0.0f && !pieces.empty()) {
    // The reach is the largest distance along an axis from the centre of mass. Bounds of (-1,
    // -0.5, -0.5) to (1, 0.5, 0.5) with a ratio of 0.4 give 0.4 on every axis, in place of the
    // colliders' tensor.
    glm::vec3 reach = glm::max(glm::abs(boundsMin_), glm::abs(boundsMax_));
    float r = std::max({reach.x, reach.y, reach.z});
    unit = glm::vec3(inertiaRatio_ * r * r);
  }
  // Bullet takes an inertia of 0 as an axis that cannot turn; the floor keeps each axis free.
  unitInertia_ = glm::max(unit, glm::vec3(1e-6f));

  owner_.multiMaterial = false;
  for (const Part& p : parts_)
    if (!(p.material == parts_.front().material)) owner_.multiMaterial = true;
  shapeDirty_ = false;
  ApplyFlags();
}

// Flushes first so that a queued shape counts. A tensor set by hand wins as soon as one axis is
// not 0, and is not scaled by mass: (2, 0, 2) gives (2, 1e-6, 2).
glm::vec3 Rigidbody::inertia() {
  Flush();
  return inertiaTensor_ != glm::vec3(0.0f) ? glm::max(inertiaTensor_, glm::vec3(1e-6f)) : unitInertia_ * mass_;
}

void Rigidbody::ApplyMassProperties() {
  if (!body_) return;
  // The same rule as inertia(), but without its Flush, since this also runs inside BuildShape.
  glm::vec3 diag =
      inertiaTensor_ != glm::vec3(0.0f) ? glm::max(inertiaTensor_, glm::vec3(1e-6f)) : unitInertia_ * mass_;
  if (isKinematic_) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    body_->setMassProps(mass_, ToBt(diag));
  }
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
  if (!body_) return;
  owner_.dynamic = !isKinematic_;
  ApplyMassProperties();  // a mass of 0 marks the body static: the flags below put that right
  int flags = body_->getCollisionFlags();
  flags &= ~btCollisionObject::CF_STATIC_OBJECT;
  // Bullet calls its contact-added callback only for pairs in which an object carries this flag.
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (isKinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  body_->setCollisionFlags(flags);
  ApplyGravity();
  ApplyDamping();
  ApplySleeping();
  ApplyCcd();
  // Bullet has room for one material per body, so the first part's goes here; multiMaterial tells
  // when the parts differ.
  const PhysicMaterial m = parts_.empty() ? PhysicMaterial{} : parts_.front().material;
  body_->setFriction(m.friction);
  body_->setRollingFriction(m.rollingFriction);
  body_->setSpinningFriction(m.spinningFriction);
  body_->setRestitution(m.restitution);
}

void Rigidbody::ApplyGravity() {
  if (!body_) return;
  if (useGravity_ && world_) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBt(world_->settings().gravity));
  } else {
    // Without the flag, adding the body to the world would overwrite its zero gravity with the
    // world's.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplyDamping() {
  if (!body_) return;
  // Drag takes e^-drag of the speed per second, Bullet's damping (1 - d) of it: both apply.
  float lin = 1.0f - (1.0f - std::clamp(linearDamping_, 0.0f, 1.0f)) * std::exp(-drag_);
  // What is left of the speed after a second is the product of both: angularDamping 0.5 and
  // angularDrag 1 leave 0.5 * 0.368, so Bullet gets about 0.816.
  float ang = 1.0f - (1.0f - std::clamp(angularDamping_, 0.0f, 1.0f)) * std::exp(-angularDrag_);
  body_->setDamping(lin, ang);
}

void Rigidbody::ApplySleeping() {
  if (!body_) return;
  body_->setSleepingThresholds(sleepLinearThreshold_, sleepAngularThreshold_);
  if (neverSleep_) {
    // Forced, because Bullet's ordinary setter does not leave DISABLE_DEACTIVATION again. A body
    // in another state, asleep or awake, is left as it is.
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    body_->forceActivationState(ACTIVE_TAG);
  }
}

void Rigidbody::ApplyCcd() {
  if (!body_) return;
  if (collisionDetection_ != CollisionDetection::Continuous) {
    // A threshold of 0 turns Bullet's continuous test off.
    body_->setCcdMotionThreshold(0.0f);
    body_->setCcdSweptSphereRadius(0.0f);
    return;
  }
  glm::vec3 half = (boundsMax_ - boundsMin_) * 0.5f;
  // The defaults follow the thinnest side: a 1 x 2 x 4 box has inner 0.5, so it is swept once it
  // moves more than 0.25 in a step, with a sphere of radius 0.4. Without bounds, inner is 0.5.
  float inner = std::min({half.x, half.y, half.z});
  if (!(inner > 0.0f)) inner = 0.5f;
  body_->setCcdMotionThreshold(ccdMotionThreshold_ > 0.0f ? ccdMotionThreshold_ : 0.5f * inner);
  body_->setCcdSweptSphereRadius(ccdSweptSphereRadius_ > 0.0f ? ccdSweptSphereRadius_ : 0.8f * inner);
}

// ---- in and out of the world ----

Pose Rigidbody::ObjectPose() const { return {transform().position(), transform().rotation()}; }

// With a centre of mass of (0, 1, 0), an unrotated object at (5, 0, 0) has its body at (5, 1, 0).
// The object's scale does not stretch the offset.
Pose Rigidbody::BodyPoseFor(const Pose& object) const {
  return {object.TransformPoint(centerOfMass_), object.rotation};
}

void Rigidbody::Join() {
  if (inWorld_ || !world_ || !body_) return;
  btTransform t = ToBt(BodyPoseFor(ObjectPose()));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  body_->updateInertiaTensor();
  ApplyFlags();
  // Remembered so that SyncFromTransform notices a layer change, which needs a Rejoin.
  layerInWorld_ = gameObject().layer();
  world_->impl().AddBody(body_.get(), layerInWorld_);
  body_->activate(true);
  inWorld_ = true;
  world_->impl().bodies.push_back(this);
  watch_.Capture(transform());
}

void Rigidbody::Leave(bool separated) {
  if (!inWorld_ || !world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  // Must come before the removal, which takes the body's contacts with it.
  if (separated) w.WakeTouching(body_.get());  // what rests on it falls
  w.world->removeRigidBody(body_.get());
  Erase(w.bodies, this);
  inWorld_ = false;
  if (separated) {
    // Forgetting the pairs makes a contact after a return count as a new touch.
    w.Separate(owner_.id);
    // Back in later, it starts at rest where its transform says.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
  }
}

// Takes the body out and in again so that Bullet reads its layer, flags and shape anew. Unlike
// Leave(true), it keeps the velocities, queued forces and known touches.
void Rigidbody::Rejoin() {
  if (!inWorld_ || !world_) return;
  PhysicsWorld::Impl& w = world_->impl();
  int state = body_->getActivationState();
  w.world->removeRigidBody(body_.get());
  ApplyFlags();
  layerInWorld_ = gameObject().layer();
  w.AddBody(body_.get(), layerInWorld_);
  if (state != DISABLE_DEACTIVATION) body_->activate(true);
}

void Rigidbody::Flush() {
  if (world_) world_->impl().Flush();
}

// ---- transforms ----

void Rigidbody::SyncFromTransform() {
  // Noted before the step so that WriteBack still copies the last pose of a body that falls asleep
  // during it.
  activeBeforeStep_ = body_->isActive();
  if (gameObject().layer() != layerInWorld_) Rejoin();
  if (watch_.Changed(transform())) {
    if (glm::abs(transform().lossyScale()) != builtScale_) {
      BuildShape();
      Rejoin();
    }
    btTransform t = ToBt(BodyPoseFor(ObjectPose()));
    if (isKinematic_) {
      body_->setWorldTransform(t);  // the step reads the move as the body's velocity
    } else {
      // A dynamic body jumps: the move adds no speed, and the velocity it had carries on.
      body_->setCenterOfMassTransform(t);
      body_->setInterpolationWorldTransform(t);
    }
    body_->activate(true);
    // Refreshes the bounds now, so that a ray cast before the next step finds the body in its new
    // place.
    world_->impl().world->updateSingleAabb(body_.get());
    watch_.Capture(transform());
    activeBeforeStep_ = true;
  }
  // Queued forces do not wake the body when they are added, and Bullet does not move a sleeping
  // one, so it is woken here.
  if (!isKinematic_ && (pendingForce_ != glm::vec3(0.0f) || pendingTorque_ != glm::vec3(0.0f))) {
    body_->activate(true);
    activeBeforeStep_ = true;
  }
}

void Rigidbody::WriteBack() {
  // A kinematic body follows its transform, not the reverse. One asleep before and after the step
  // has not moved.
  if (isKinematic_ || (!activeBeforeStep_ && !body_->isActive())) return;
  Pose body = bt::ToPose(body_->getWorldTransform());
  // Undoes BodyPoseFor: a body at (5, 1, 0) with centre (0, 1, 0) puts the object back at (5, 0,
  // 0).
  transform().SetPositionAndRotation(body.position - body.rotation * centerOfMass_, body.rotation);
  // Otherwise the next sync would take the simulation's own result for a move by game code.
  watch_.Capture(transform());
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
  // Keeps the old mass, where Validate falls back to 1.
  if (!(std::isfinite(mass) && mass > 0.0f)) {
    Log::Warning("Rigidbody on '" + gameObject().name() + "': mass must be above 0, got " + NumberText(mass) +
                 "; keeping " + NumberText(mass_));
    return;
  }
  mass_ = mass;
  if (!body_) return;
  // No rebuild is needed: unitInertia_ is per unit of mass and is only multiplied again.
  ApplyMassProperties();
  ApplyGravity();
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  // One NaN or infinite component makes the sum NaN or infinite, so a single test covers the
  // three.
  if (!std::isfinite(local.x + local.y + local.z)) {
    Log::Warning("Rigidbody on '" + gameObject().name() + "': centerOfMass must be finite, got " + NumberText(local));
    return;
  }
  centerOfMass_ = local;
  MarkShapeDirty();
}

void Rigidbody::SetInertiaTensor(const glm::vec3& diagonal) {
  // Written as a negated >= so that NaN, which fails every comparison, is refused too. A zero
  // vector is accepted and returns to the colliders' inertia.
  if (!(diagonal.x >= 0.0f && diagonal.y >= 0.0f && diagonal.z >= 0.0f)) {
    Log::Warning("Rigidbody on '" + gameObject().name() + "': inertiaTensor must be 0 or above on every axis, got " +
                 NumberText(diagonal));
    return;
  }
  inertiaTensor_ = diagonal;
  if (body_) ApplyMassProperties();
}

void Rigidbody::SetInertiaRatio(float ratio) {
  inertiaRatio_ = std::isfinite(ratio) ? std::max(ratio, 0.0f) : 0.0f;
  // The ratio is used only while the shape is built, so it has to be built again; 0 returns to the
  // colliders' own inertia.
  MarkShapeDirty();
}

void Rigidbody::SetDrag(float perSecond) {
  drag_ = std::isfinite(perSecond) ? std::max(perSecond, 0.0f) : 0.0f;
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag_ = std::isfinite(perSecond) ? std::max(perSecond, 0.0f) : 0.0f;
  ApplyDamping();
}

void Rigidbody::SetLinearDamping(float fraction) {
  linearDamping_ = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
  ApplyDamping();
}

void Rigidbody::SetAngularDamping(float fraction) {
  angularDamping_ = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
  ApplyDamping();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyGravity();
  // A sleeping body would otherwise hang in the air.
  if (on && body_) body_->activate(true);
}

void Rigidbody::SetKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  // Forces queued under the old mode must not act in the new one.
  pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
  if (!body_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  // Left to the next Flush; until then the body keeps the hull.
  if (hullForced_) MarkShapeDirty();  // a mesh may be concave again once kinematic
  if (!inWorld_) {
    ApplyFlags();
    return;
  }
  // Bullet sorts bodies by their static and kinematic flags as they are added, so changing the
  // flags in place is not enough.
  Rejoin();
  // Either way it starts from where its transform says, at rest.
  btTransform t = ToBt(BodyPoseFor(ObjectPose()));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  body_->updateInertiaTensor();
  body_->activate(true);
  world_->impl().world->updateSingleAabb(body_.get());
  watch_.Capture(transform());
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::isfinite(radiansPerSecond) ? std::max(radiansPerSecond, 0.0f) : 0.0f;
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
  collisionDetection_ = mode == CollisionDetection::Continuous ? mode : CollisionDetection::Discrete;
  ApplyCcd();
}

void Rigidbody::SetCcdMotionThreshold(float units) {
  // 0, also what a negative or non-finite value becomes, returns to the threshold that ApplyCcd
  // derives from the bounds.
  ccdMotionThreshold_ = std::isfinite(units) ? std::max(units, 0.0f) : 0.0f;
  ApplyCcd();
}

void Rigidbody::SetCcdSweptSphereRadius(float units) {
  ccdSweptSphereRadius_ = std::isfinite(units) ? std::max(units, 0.0f) : 0.0f;
  ApplyCcd();
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  sleepLinearThreshold_ = std::isfinite(linear) ? std::max(linear, 0.0f) : 0.8f;
  sleepAngularThreshold_ = std::isfinite(angular) ? std::max(angular, 0.0f) : 1.0f;
  ApplySleeping();
}

void Rigidbody::SetNeverSleep(bool on) {
  neverSleep_ = on;
  ApplySleeping();
  if (body_) body_->activate(true);
}

// A body that is merely ready to sleep counts as awake, and one outside the world is never asleep.
bool Rigidbody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

void Rigidbody::Sleep() {
  if (!body_ || neverSleep_) return;
  // Cleared so that the body does not resume its old motion when something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

// ---- motion ----

glm::vec3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

// Works on an enabled body that is still waiting to join, since Join leaves the velocity alone.
void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!body_ || isKinematic_ || !isActiveAndEnabled()) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!body_ || isKinematic_ || !isActiveAndEnabled()) return;
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  if (!body_) return glm::vec3(0.0f);
  // Bullet wants the offset from the centre of mass in world axes. Spinning at (0, 0, 2), a point
  // at offset (1, 0, 0) moves at (0, 2, 0) on top of the body's own velocity.
  return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

glm::vec3 Rigidbody::worldCenterOfMass() {
  Flush();
  if (inWorld_) return ToGlm(body_->getCenterOfMassPosition());
  // Outside the world Bullet's pose may be out of date, so the transform decides.
  return BodyPoseFor(ObjectPose()).position;
}

// Force and Acceleration add up until the step applies them; Impulse and VelocityChange alter the
// velocity at once. With mass 2, an impulse of 6 adds 3 units/s.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!body_ || isKinematic_ || !isActiveAndEnabled()) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force / mass_));
      body_->activate(true);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
      body_->activate(true);
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!body_ || isKinematic_ || !isActiveAndEnabled()) return;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration: {
      // Torque = I a, with I along the body's axes.
      glm::vec3 diag = inertia();  // flushes: the inertia comes from the finished shape
      glm::quat q = inWorld_ ? ToGlm(body_->getWorldTransform().getRotation()) : transform().rotation();
      glm::vec3 local = glm::inverse(q) * torque;
      // Scaled axis by axis in the body's frame, then turned back to world axes: inertia (1, 2, 3)
      // and an acceleration of (0, 2, 0) on an unrotated body need a torque of (0, 4, 0).
      pendingTorque_ += q * (local * diag);
      break;
    }
    case ForceMode::Impulse:
      Flush();
      // The impulse is divided by the inertia in world axes, which must match the present
      // rotation.
      body_->updateInertiaTensor();
      body_->applyTorqueImpulse(ToBt(torque));
      body_->activate(true);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque));
      body_->activate(true);
      break;
  }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!body_ || isKinematic_ || !isActiveAndEnabled()) return;
  // Per unit of mass, the same as a force or an impulse of mass times as much.
  if (mode == ForceMode::Acceleration) return AddForceAtPosition(force * mass_, worldPoint, ForceMode::Force);
  // Passing the mode on would make AddTorque take arm x force as a change of spin, regardless of
  // the inertia.
  if (mode == ForceMode::VelocityChange) return AddForceAtPosition(force * mass_, worldPoint, ForceMode::Impulse);
  glm::vec3 arm = worldPoint - worldCenterOfMass();
  AddForce(force, mode);
  // An arm of (1, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0, 10); a force through the
  // centre of mass gives none.
  AddTorque(glm::cross(arm, force), mode);
}

}  // namespace engine
