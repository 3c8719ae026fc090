#pragma once
// The Bullet side of PhysicsWorld: Bullet's world and the engine's bookkeeping around it (which
// bodies and colliders are in, what waits to be built, which pairs touch). Internal to the physics
// sources: bodies and colliders reach it through PhysicsWorld::impl().

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SeparatingAxisGate.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

namespace bt_detail {

/// Gives every new contact manifold the world's breaking threshold, as a distance in units
/// (Bullet otherwise scales a global by each shape's size).
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config);
  btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
  float breakingThreshold = 0.02f;
};

/// Lets a pair meet only when the collision matrix of their layers allows it and one of them can move
/// (CollisionOwner::ShouldPair).
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's world with a fixed step of our own: exactly `substeps` internal steps, gravity and the
/// queued forces applied in each of them.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void StepFixed(btScalar dt, int substeps, PhysicsWorld::Impl& impl);
};

}  // namespace bt_detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld* owner;
  WorldSettings settings;
  std::array<uint32_t, 32> layerMasks{};  // bit b of entry a: layers a and b collide

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::vector<std::unique_ptr<bt_detail::SeparatingAxisGate::CreateFunc>> gates;  // outlive the dispatcher
  std::unique_ptr<bt_detail::Dispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  bt_detail::PairFilter filter;  // outlives the world that points to it
  std::unique_ptr<bt_detail::DynamicsWorld> world;

  uint32_t nextId = 1;
  std::vector<Rigidbody*> registeredBodies;    // every body that knows this world (to cut loose at the end)
  std::vector<Collider*> registeredColliders;  // likewise for colliders
  std::vector<Rigidbody*> bodies;              // bodies in Bullet's world now
  std::vector<Collider*> standalone;           // colliders with an object of their own in Bullet's world
  std::vector<Rigidbody*> dirtyBodies;         // to build or rebuild before the next step
  std::vector<Collider*> dirtyColliders;       // to find their body (or stand alone) before the next step

  // Contacts. A key holds the two owners' ids, the lower one in the high half.
  struct Touch {
    uint64_t key;
    const CollisionOwner* a;  // the lower id
    const CollisionOwner* b;
    glm::vec3 velocity;  // b's velocity relative to a's as they came together, units/s
  };
  static constexpr float kTouchDistance = 0.001f;  // units: points this close are in contact
  std::vector<uint64_t> touching;                  // pairs touching after the last step, sorted
  std::vector<uint64_t> touchingNow;
  std::vector<Touch> approaches;  // first points of pairs not touching, in this step
  std::vector<Touch> begun;       // touches that began in this step
  struct Event {
    Ref<GameObject> a, b;
    std::string tagA, tagB;
    glm::vec3 velocity;  // b's velocity relative to a's, units/s
    bool trigger;
  };
  std::vector<Event> events;  // begun in the last step, not yet dispatched

  static uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }
  uint32_t NextId() { return nextId++; }
  uint32_t GroupOf(int layer) const { return 1u << ClampLayer(layer); }
  uint32_t MaskOf(int layer) const { return layerMasks[static_cast<size_t>(ClampLayer(layer))]; }
  static int ClampLayer(int layer) { return layer < 0 ? 0 : layer > 31 ? 31 : layer; }

  void QueueBody(Rigidbody* body);
  void QueueCollider(Collider* collider);
  /// Builds what waits to be built: colliders find their bodies, bodies join the world.
  void Flush();
  /// Moves Bullet's objects to where game code put their transforms.
  void SyncFromTransforms();
  void WriteBackTransforms();
  void ApplyQueuedForces();
  void ClampAngularVelocities();
  /// After each substep: the pairs whose touch begins.
  void NoteTouches();
  bool Began(uint64_t key) const;
  /// After the step: which pairs still touch, and the events of those that began.
  void CollectContacts();
  /// A new contact point: the pair's combined material, and the approach speed of a new touch.
  void ContactAdded(btManifoldPoint& cp, const CollisionOwner& a, int indexA, const CollisionOwner& b, int indexB);
  /// Forgets the pairs of an owner that leaves the world: it has separated from everything.
  void Separate(uint32_t id);
  void AddEvent(const CollisionOwner& a, const CollisionOwner& b, const glm::vec3& velocity);

  static PhysicMaterial MaterialOf(const CollisionOwner& o, int index);
  /// Velocity of an owner's material at a world point (zero for static ones), units/s.
  static glm::vec3 PointVelocity(const CollisionOwner& o, const btVector3& p);
  static glm::vec3 CentreVelocity(const CollisionOwner& o);

  /// Wakes the sleeping bodies that touch `object`: it is about to leave or move, and they would
  /// otherwise hang where it was.
  void WakeTouching(const btCollisionObject* object);
  /// Wakes the sleeping bodies whose bounds overlap `object`'s: it just appeared or moved there.
  void WakeAround(const btCollisionObject* object);

  void AddObject(btCollisionObject* object, int layer);
  void AddBody(btRigidBody* body, int layer);
  void RemoveObject(btCollisionObject* object);
  /// Re-reads every object's layer masks (the collision matrix changed).
  void RefreshFilters();
};

/// The owner behind a Bullet object, or nullptr for one that is not ours.
inline CollisionOwner* OwnerOf(const btCollisionObject* o) {
  return o ? static_cast<CollisionOwner*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine
