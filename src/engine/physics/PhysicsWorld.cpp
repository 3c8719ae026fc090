#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NumberText.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace engine {

using bt::ToBt;
using bt::ToGlm;

GameObject* CollisionOwner::object() const {
  if (kind == Kind::Body && body) return &body->gameObject();
  if (collider) return &collider->gameObject();
  return nullptr;
}

namespace bt_detail {

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setDispatcherFlags(getDispatcherFlags() & ~CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
}

btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
  btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
  manifold->setContactBreakingThreshold(breakingThreshold);
  return manifold;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const CollisionOwner* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const CollisionOwner* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  return CollisionOwner::ShouldPair(*a, *b);
}

void DynamicsWorld::StepFixed(btScalar dt, int substeps, PhysicsWorld::Impl& impl) {
  const btScalar h = dt / btScalar(substeps);
  // Kinematic bodies moved to their new poses before the step: their velocity is that move over dt.
  saveKinematicState(dt);
  for (int i = 0; i < substeps; ++i) {
    // Gravity and forces go in every substep, so a body woken in the middle of the step falls too.
    applyGravity();
    impl.ApplyQueuedForces();
    internalSingleStepSimulation(h);  // ends with the tick callback: the spin limits
    clearForces();
  }
}

}  // namespace bt_detail

namespace {

void OnTick(btDynamicsWorld* world, btScalar) {
  auto* impl = static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo());
  impl->ClampAngularVelocities();
  impl->NoteTouches();
}

// Bullet offers one global hook for new contact points; it carries no state of its own and finds its
// world through the objects' owners, so several engines may live side by side.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
  CollisionOwner* a = OwnerOf(w0->getCollisionObject());
  CollisionOwner* b = OwnerOf(w1->getCollisionObject());
  if (a && b && a->world && a->world == b->world) a->world->impl().ContactAdded(cp, *a, index0, *b, index1);
  return false;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
    const CollisionOwner* o = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!o) return false;
    return hitTriggers || o->kind != CollisionOwner::Kind::Trigger;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet only reports a hit nearer than the best so far: this one is the new best.
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  uint32_t layerMask;
  bool hitTriggers;
  int part = -1;
};

}  // namespace

// ---- Impl ----

glm::vec3 PhysicsWorld::Impl::CentreVelocity(const CollisionOwner& o) {
  if (o.kind != CollisionOwner::Kind::Body || !o.body || !o.body->body_) return glm::vec3(0.0f);
  return ToGlm(o.body->body_->getLinearVelocity());
}

PhysicMaterial PhysicsWorld::Impl::MaterialOf(const CollisionOwner& o, int index) {
  if (o.kind == CollisionOwner::Kind::Body && o.body) return o.body->MaterialOfPart(index);
  if (o.collider) return o.collider->material();
  return PhysicMaterial{};
}

glm::vec3 PhysicsWorld::Impl::PointVelocity(const CollisionOwner& o, const btVector3& p) {
  if (o.kind != CollisionOwner::Kind::Body || !o.body || !o.body->body_) return glm::vec3(0.0f);
  const btRigidBody& body = *o.body->body_;
  return ToGlm(body.getVelocityInLocalPoint(p - body.getCenterOfMassPosition()));
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(&o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<bt_detail::Dispatcher>(config.get());
  bt_detail::InstallSeparatingAxisGates(*dispatcher, *config, &dispatcher->breakingThreshold, gates);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<bt_detail::DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // Only awake objects need new bounds each step; static and sleeping ones are updated when moved.
  world->setForceUpdateAllAabbs(false);
  world->setInternalTickCallback(&OnTick, this);
  gContactAddedCallback = &OnContactAdded;
  touching.reserve(256);
  touchingNow.reserve(256);
  approaches.reserve(256);
  begun.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  // Bodies and colliders normally leave with their scene; cut loose any that are still here, so
  // none points at a world that is gone.
  for (Collider* c : std::vector<Collider*>(registeredColliders)) {
    c->DestroyOwnObject();
    c->attached_ = nullptr;
    c->rider_ = nullptr;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : std::vector<Rigidbody*>(registeredBodies)) {
    if (b->inWorld_) world->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->colliders_.clear();
    b->riders_.clear();
    b->world_ = nullptr;
  }
  registeredColliders.clear();
  registeredBodies.clear();
}

void PhysicsWorld::Impl::QueueBody(Rigidbody* body) {
  if (body->queued_) return;
  body->queued_ = true;
  dirtyBodies.push_back(body);
}

void PhysicsWorld::Impl::QueueCollider(Collider* collider) {
  if (collider->queued_) return;
  collider->queued_ = true;
  dirtyColliders.push_back(collider);
}

void PhysicsWorld::Impl::Flush() {
  // Colliders first: they decide which body they join, and the bodies then build with them.
  while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
    std::vector<Collider*> colliders;
    colliders.swap(dirtyColliders);
    for (Collider* c : colliders) c->queued_ = false;
    for (Collider* c : colliders) c->Resolve();
    std::vector<Rigidbody*> list;
    list.swap(dirtyBodies);
    for (Rigidbody* b : list) b->queued_ = false;
    for (Rigidbody* b : list) b->Rebuild();
  }
}

void PhysicsWorld::Impl::SyncFromTransforms() {
  for (Rigidbody* b : bodies) b->SyncFromTransform();
  for (Collider* c : standalone) c->SyncFromTransform();
}

void PhysicsWorld::Impl::WriteBackTransforms() {
  for (Rigidbody* b : bodies) b->WriteBack();
}

void PhysicsWorld::Impl::ApplyQueuedForces() {
  for (Rigidbody* b : bodies) {
    if (b->isKinematic_) continue;
    if (b->pendingForce_ != glm::vec3(0.0f)) b->body_->applyCentralForce(ToBt(b->pendingForce_));
    if (b->pendingTorque_ != glm::vec3(0.0f)) b->body_->applyTorque(ToBt(b->pendingTorque_));
  }
}

void PhysicsWorld::Impl::ClampAngularVelocities() {
  for (Rigidbody* b : bodies) {
    float limit = b->maxAngularVelocity_;
    if (limit <= 0.0f || b->isKinematic_) continue;
    btVector3 w = b->body_->getAngularVelocity();
    btScalar len2 = w.length2();
    if (len2 > limit * limit) b->body_->setAngularVelocity(w * (limit / std::sqrt(len2)));
  }
}

void PhysicsWorld::Impl::ContactAdded(btManifoldPoint& cp, const CollisionOwner& a, int indexA, const CollisionOwner& b,
                                      int indexB) {
  if (a.multiMaterial || b.multiMaterial) {
    // One Bullet object, several surfaces: take the materials of the colliders that touch.
    PhysicMaterial ma = MaterialOf(a, indexA);
    PhysicMaterial mb = MaterialOf(b, indexB);
    cp.m_combinedFriction = PhysicMaterial::CombineFriction(ma, mb);
    cp.m_combinedRestitution = PhysicMaterial::CombineRestitution(ma, mb);
    cp.m_combinedRollingFriction = PhysicMaterial::CombineRollingFriction(ma, mb);
    cp.m_combinedSpinningFriction = PhysicMaterial::CombineSpinningFriction(ma, mb);
  }
  uint64_t key = Key(a.id, b.id);
  if (std::binary_search(touching.begin(), touching.end(), key)) return;
  for (const Touch& t : approaches)
    if (t.key == key) return;
  // The first point of a pair that is not touching: its velocity before the solver changes it.
  const CollisionOwner& lo = a.id < b.id ? a : b;
  const CollisionOwner& hi = a.id < b.id ? b : a;
  btVector3 p = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * btScalar(0.5);
  approaches.push_back({key, &lo, &hi, PointVelocity(hi, p) - PointVelocity(lo, p)});
}

bool PhysicsWorld::Impl::Began(uint64_t key) const {
  for (const Touch& t : begun)
    if (t.key == key) return true;
  return false;
}

void PhysicsWorld::Impl::NoteTouches() {
  // After each substep's solve. A pair touches once the solver pushed its bodies apart, or (for a
  // trigger, which the solver leaves alone) once they overlap. Bullet also keeps points some way
  // ahead of a touch; those alone are no touch.
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const CollisionOwner* a = OwnerOf(m->getBody0());
    const CollisionOwner* b = OwnerOf(m->getBody1());
    if (!a || !b) continue;
    uint64_t key = Key(a->id, b->id);
    if (std::binary_search(touching.begin(), touching.end(), key) || Began(key)) continue;
    bool trigger = a->kind == CollisionOwner::Kind::Trigger || b->kind == CollisionOwner::Kind::Trigger;
    bool touched = false;
    for (int j = 0; j < points && !touched; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      touched = p.getDistance() <= kTouchDistance || (!trigger && p.getAppliedImpulse() > 0.0f);
    }
    if (!touched) continue;
    if (a->id > b->id) std::swap(a, b);
    auto first = std::find_if(approaches.begin(), approaches.end(), [&](const Touch& t) { return t.key == key; });
    glm::vec3 velocity = first != approaches.end() ? first->velocity : CentreVelocity(*b) - CentreVelocity(*a);
    begun.push_back({key, a, b, velocity});
  }
}

void PhysicsWorld::Impl::CollectContacts() {
  // A pair stays touching until it has no contact point left at all, so a body resting on another
  // never seems to part.
  touchingNow.clear();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const CollisionOwner* a = OwnerOf(m->getBody0());
    const CollisionOwner* b = OwnerOf(m->getBody1());
    if (!a || !b) continue;
    uint64_t key = Key(a->id, b->id);
    if (std::binary_search(touching.begin(), touching.end(), key) || Began(key)) touchingNow.push_back(key);
  }
  std::sort(touchingNow.begin(), touchingNow.end());
  touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
  // Every touch that began in the step is reported, even one that ended inside it (a fast bounce).
  for (const Touch& t : begun) AddEvent(*t.a, *t.b, t.velocity);
  touching.swap(touchingNow);
  approaches.clear();
  begun.clear();
}

void PhysicsWorld::Impl::AddEvent(const CollisionOwner& a, const CollisionOwner& b, const glm::vec3& velocity) {
  GameObject* oa = a.object();
  GameObject* ob = b.object();
  if (!oa || !ob) return;
  bool trigger = a.kind == CollisionOwner::Kind::Trigger || b.kind == CollisionOwner::Kind::Trigger;
  events.push_back({Ref<GameObject>(oa), Ref<GameObject>(ob), oa->tag(), ob->tag(), velocity, trigger});
}

void PhysicsWorld::Impl::Separate(uint32_t id) {
  std::erase_if(touching, [id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* object) {
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == object ? m->getBody1() : m->getBody1() == object ? m->getBody0() : nullptr;
    if (other && m->getNumContacts() > 0 && !other->isStaticOrKinematicObject())
      const_cast<btCollisionObject*>(other)->activate();
  }
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject* object) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!o->isStaticOrKinematicObject() && !o->isActive()) o->activate();
      return true;
    }
  } waker;
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  btVector3 reach(settings.contactBreakingThreshold, settings.contactBreakingThreshold, settings.contactBreakingThreshold);
  broadphase->aabbTest(lo - reach, hi + reach, waker);
}

void PhysicsWorld::Impl::AddObject(btCollisionObject* object, int layer) {
  world->addCollisionObject(object, static_cast<int>(GroupOf(layer)), static_cast<int>(MaskOf(layer)));
}

void PhysicsWorld::Impl::AddBody(btRigidBody* body, int layer) {
  // A body without colliders keeps out of every pair and every ray.
  bool shaped = body->getCollisionShape() && body->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
  world->addRigidBody(body, shaped ? static_cast<int>(GroupOf(layer)) : 0,
                      shaped ? static_cast<int>(MaskOf(layer)) : 0);
}

void PhysicsWorld::Impl::RemoveObject(btCollisionObject* object) { world->removeCollisionObject(object); }

void PhysicsWorld::Impl::RefreshFilters() {
  for (Rigidbody* b : bodies) b->Rejoin();
  for (Collider* c : standalone) {
    int state = c->object_->getActivationState();
    RemoveObject(c->object_.get());
    AddObject(c->object_.get(), c->layerInWorld_);
    c->object_->forceActivationState(state);
  }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>(*this)) { ResetSettings(); }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.Flush();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  w.SyncFromTransforms();
  w.world->StepFixed(dt, w.settings.substeps, w);
  for (Rigidbody* b : w.bodies) {
    b->pendingForce_ = glm::vec3(0.0f);
    b->pendingTorque_ = glm::vec3(0.0f);
  }
  w.WriteBackTransforms();
  w.CollectContacts();
}

namespace {

void SendCollision(GameObject& to, const Collision& collision) {
  if (!to.activeInHierarchy() || to.destroyPending()) return;
  for (size_t i = 0; i < to.components().size(); ++i) {
    std::shared_ptr<Component> c = to.components()[i];  // the call may add or remove components
    if (c->isActiveAndEnabled() && c->IsAlive()) c->OnCollisionEnter(collision);
    if (!to.activeInHierarchy()) return;
  }
}

void SendTrigger(GameObject& to, GameObject& other) {
  if (!to.activeInHierarchy() || to.destroyPending()) return;
  for (size_t i = 0; i < to.components().size(); ++i) {
    std::shared_ptr<Component> c = to.components()[i];
    if (c->isActiveAndEnabled() && c->IsAlive()) c->OnTriggerEnter(other);
    if (!to.activeInHierarchy()) return;
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  std::vector<Impl::Event> events;
  events.swap(impl_->events);
  for (const Impl::Event& e : events) {
    GameObject* a = e.a.get();
    GameObject* b = e.b.get();
    if (!a || !b) continue;
    if (e.trigger) {
      SendTrigger(*a, *b);
      if (GameObject* b2 = e.b.get(); b2 && e.a.get()) SendTrigger(*b2, *e.a.get());
    } else {
      SendCollision(*a, Collision{e.b, e.tagB, e.velocity});
      if (GameObject* b2 = e.b.get(); b2) SendCollision(*b2, Collision{e.a, e.tagA, -e.velocity});
    }
  }
}

const WorldSettings& PhysicsWorld::settings() const { return impl_->settings; }

namespace {

template <class T>
T Checked(const char* name, T value, T lo, T hi, T fallback) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) {
      Log::Warning(std::string("PhysicsSettings: ") + name + " must be a finite number; using " + NumberText(fallback));
      return fallback;
    }
  }
  if (value < lo || value > hi) {
    T fixed = std::clamp(value, lo, hi);
    Log::Warning(std::string("PhysicsSettings: ") + name + " must be within " + NumberText(lo) + ".." + NumberText(hi) +
                 ", got " + NumberText(value) + "; using " + NumberText(fixed));
    return fixed;
  }
  return value;
}

}  // namespace

void PhysicsWorld::Apply(const WorldSettings& in) {
  Impl& w = *impl_;
  WorldSettings s = in;
  const WorldSettings d;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(s.gravity[i])) {
      Log::Warning("PhysicsSettings: gravity must be finite; using (0, -9.81, 0)");
      s.gravity = d.gravity;
      break;
    }
  s.substeps = Checked("substeps", s.substeps, 1, 64, d.substeps);
  s.solverIterations = Checked("solverIterations", s.solverIterations, 1, 1000, d.solverIterations);
  s.contactBreakingThreshold =
      Checked("contactBreakingThreshold", s.contactBreakingThreshold, 0.0001f, 10.0f, d.contactBreakingThreshold);
  s.restitutionVelocityThreshold = Checked("restitutionVelocityThreshold", s.restitutionVelocityThreshold, 0.0f, 1e6f,
                                           d.restitutionVelocityThreshold);
  w.settings = s;

  w.world->setGravity(ToBt(s.gravity));
  for (Rigidbody* b : w.registeredBodies) b->ApplyGravity();  // Bullet skips sleeping bodies
  btContactSolverInfo& info = w.world->getSolverInfo();
  info.m_numIterations = s.solverIterations;
  info.m_splitImpulse = s.splitImpulse ? 1 : 0;
  info.m_restitutionVelocityThreshold = s.restitutionVelocityThreshold;
  w.dispatcher->breakingThreshold = s.contactBreakingThreshold;
  for (int i = 0; i < w.dispatcher->getNumManifolds(); ++i)
    w.dispatcher->getManifoldByIndexInternal(i)->setContactBreakingThreshold(s.contactBreakingThreshold);
}

void PhysicsWorld::ResetSettings() {
  Impl& w = *impl_;
  for (int a = 0; a < 32; ++a) w.layerMasks[static_cast<size_t>(a)] = a == kUiLayer ? 0u : ~(1u << kUiLayer);
  Apply(WorldSettings{});
  w.RefreshFilters();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("PhysicsWorld: layers are 0..31, got " + NumberText(a) + " and " + NumberText(b));
    return;
  }
  if (LayersCollide(a, b) == collide) return;
  auto& m = impl_->layerMasks;
  if (collide) {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  } else {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  }
  impl_->RefreshFilters();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  Impl& w = *impl_;
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return std::nullopt;
  w.Flush();
  w.SyncFromTransforms();
  glm::vec3 dir = direction / len;
  // Bullet works in floats: an endless ray becomes a long one.
  float dist = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(from, to, layerMask, hitTriggers);
  w.world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  const CollisionOwner* o = OwnerOf(cb.m_collisionObject);
  if (!o) return std::nullopt;
  RaycastHit hit;
  hit.point = ToGlm(cb.m_hitPointWorld);
  glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
  hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
  hit.distance = cb.m_closestHitFraction * dist;
  if (o->kind == CollisionOwner::Kind::Body) {
    Rigidbody* body = o->body;
    hit.rigidbody = body;
    size_t part = body->compound_ && cb.part >= 0 ? static_cast<size_t>(cb.part) : 0;
    Collider* c = part < body->parts_.size() ? body->parts_[part].collider : nullptr;
    hit.collider = c;
    hit.object = c ? &c->gameObject() : &body->gameObject();
  } else {
    hit.collider = o->collider;
    hit.object = &o->collider->gameObject();
    if (o->kind == CollisionOwner::Kind::Trigger) hit.rigidbody = o->body;
  }
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                                          float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return Raycast(camera.ScreenPointToRay(screenPoint), maxDistance, layerMask, hitTriggers);
}

const std::vector<Rigidbody*>& PhysicsWorld::knownBodies() const { return impl_->registeredBodies; }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (Rigidbody* b : impl_->bodies)
    if (b->body_->isActive()) ++n;
  return n;
}

int PhysicsWorld::collisionObjectCount() const { return impl_->world->getNumCollisionObjects(); }

}  // namespace engine
