/*
 * Wraps the create functions Bullet uses for sphere-set pairs, so each such pair gets an algorithm
 * that owns Bullet's own one as its inner algorithm. On each substep processCollision projects
 * both shapes onto a few axes and hands the pair to the inner algorithm unless one axis shows a
 * wide enough gap. Time of impact and manifold queries go straight to the inner algorithm. The
 * contact distance is read through a pointer at each test, so the float it points to must live as
 * long as the algorithms do.
 */
#include "engine/physics/SeparatingAxisGate.h"

#include <new>

namespace engine::bt_detail {
namespace {

// The shape's extent along a world axis: [lo, hi], margins included.
void Project(const btConvexShape& shape, const btTransform& t, const btVector3& axis, btScalar& lo, btScalar& hi) {
  // Vector times matrix multiplies by the transpose, which for a rotation is the inverse, so this
  // goes from world to local.
  btVector3 local = axis * t.getBasis();  // the axis in the shape's frame
  hi = t(shape.localGetSupportingVertex(local)).dot(axis);
  lo = t(shape.localGetSupportingVertex(-local)).dot(axis);
}

// The axis must have unit length, or the gap would not be in units. With a at [0, 1] and b at
// [1.5, 2] the gap is 0.5, so they are apart for a distance of 0.02.
bool ApartAlong(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                const btVector3& axis, btScalar distance) {
  btScalar aLo, aHi, bLo, bHi;
  Project(a, ta, axis, aLo, aHi);
  Project(b, tb, axis, bLo, bHi);
  return bLo - aHi > distance || aLo - bHi > distance;
}

// True proves a gap; false only means that none of the tried axes showed one. Both shapes must be
// convex for the casts to hold, which the types registered below ensure.
bool Apart(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btScalar distance) {
  const auto* a = static_cast<const btConvexShape*>(w0->getCollisionShape());
  const auto* b = static_cast<const btConvexShape*>(w1->getCollisionShape());
  const btTransform& ta = w0->getWorldTransform();
  const btTransform& tb = w1->getWorldTransform();
  btVector3 line = tb.getOrigin() - ta.getOrigin();
  // Centres that coincide give no direction, and normalizing the line would divide by zero.
  if (line.length2() > SIMD_EPSILON && ApartAlong(*a, ta, *b, tb, line.normalized(), distance)) return true;
  for (const btCollisionObjectWrapper* w : {w0, w1}) {
    if (w->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
    const btMatrix3x3& basis = w->getWorldTransform().getBasis();
    for (int i = 0; i < 3; ++i)
      if (ApartAlong(*a, ta, *b, tb, basis.getColumn(i), distance)) return true;
  }
  return false;
}

}  // namespace

btCollisionAlgorithm* SeparatingAxisGate::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* w0,
                                                                               const btCollisionObjectWrapper* w1) {
  // The memory comes from the dispatcher and the object is built in place, so it has to go back
  // through freeCollisionAlgorithm.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SeparatingAxisGate));
  return new (memory) SeparatingAxisGate(ci, w0, w1, *this);
}

SeparatingAxisGate::SeparatingAxisGate(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                       const btCollisionObjectWrapper* w1, const CreateFunc& func)
    : btCollisionAlgorithm(ci),
      inner_(func.inner->CreateCollisionAlgorithm(ci, w0, w1)),
      contactDistance_(func.contactDistance) {}

SeparatingAxisGate::~SeparatingAxisGate() {
  if (inner_) {
    // Freeing only returns the memory, so the destructor has to run first by hand.
    inner_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner_);
  }
}

void SeparatingAxisGate::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                          const btDispatcherInfo& info, btManifoldResult* result) {
  // A pair in contact stays so from one substep to the next: the test would only cost there.
  manifolds_.resize(0);  // kept between calls: no allocation per test
  inner_->getAllContactManifolds(manifolds_);
  bool touching = false;
  for (int i = 0; i < manifolds_.size(); ++i) touching = touching || manifolds_[i]->getNumContacts() > 0;
  // Only a pair without contact points may be skipped: one that has them needs the inner algorithm
  // to refresh or drop them. The result's own threshold widens the distance for queries that ask
  // for points further apart.
  if (!touching && Apart(w0, w1, *contactDistance_ + result->m_closestPointDistanceThreshold)) return;
  inner_->processCollision(w0, w1, info, result);
}

btScalar SeparatingAxisGate::calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b,
                                                   const btDispatcherInfo& info, btManifoldResult* result) {
  return inner_->calculateTimeOfImpact(a, b, info, result);
}

void SeparatingAxisGate::getAllContactManifolds(btManifoldArray& manifolds) {
  inner_->getAllContactManifolds(manifolds);
}

void InstallSeparatingAxisGates(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                                const float* contactDistance,
                                std::vector<std::unique_ptr<SeparatingAxisGate::CreateFunc>>& owned) {
  const int others[] = {BOX_SHAPE_PROXYTYPE,      SPHERE_SHAPE_PROXYTYPE,      CAPSULE_SHAPE_PROXYTYPE,
                        CYLINDER_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, MULTI_SPHERE_SHAPE_PROXYTYPE};
  for (int other : others) {
    // Bullet looks functions up by ordered type pair, so both orders are registered. The pair of
    // two sphere sets is its own mirror and goes in once, which makes 6 + 5 = 11 entries.
    for (int swap = 0; swap < 2; ++swap) {
      int t0 = swap ? other : MULTI_SPHERE_SHAPE_PROXYTYPE;
      int t1 = swap ? MULTI_SPHERE_SHAPE_PROXYTYPE : other;
      if (swap && t0 == t1) continue;
      // The inner function is taken from the configuration, not the dispatcher, so a gate never
      // wraps another gate.
      owned.push_back(std::make_unique<SeparatingAxisGate::CreateFunc>(config.getCollisionAlgorithmCreateFunc(t0, t1),
                                                                       contactDistance));
      // The dispatcher keeps the raw pointer. It stays valid when the vector grows, since only the
      // unique_ptrs move.
      dispatcher.registerCollisionCreateFunc(t0, t1, owned.back().get());
    }
  }
}

}  // namespace engine::bt_detail
