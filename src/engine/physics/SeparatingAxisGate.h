#pragma once
// A cheap first test in front of Bullet's convex-convex collision (GJK) for pairs with a sphere set
// (tall round bodies): if the two shapes are apart by more than the contact distance along the line between
// their centres or along a box's axes, there can be no contact and GJK is skipped. The outcome is the
// one GJK would give (no points, old ones dropped); only the cost differs. Bounding boxes of such
// bodies next to channels, or scattered close together, overlap often while the shapes are well apart. Internal to
// the physics sources.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::bt_detail {

class SeparatingAxisGate : public btCollisionAlgorithm {
 public:
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    CreateFunc(btCollisionAlgorithmCreateFunc* inner, const float* contactDistance)
        : inner(inner), contactDistance(contactDistance) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override;
    btCollisionAlgorithmCreateFunc* inner;  // Bullet's own, for the pairs that pass
    const float* contactDistance;           // units: the world's contact breaking threshold
  };

  SeparatingAxisGate(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                     const btCollisionObjectWrapper* w1, const CreateFunc& func);
  ~SeparatingAxisGate() override;

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                 btManifoldResult* result) override;
  void getAllContactManifolds(btManifoldArray& manifolds) override;

 private:
  btCollisionAlgorithm* inner_;
  const float* contactDistance_;
  btManifoldArray manifolds_;
};

/// Puts the gate in front of every convex pair with a sphere set; `owned` keeps the create functions
/// (they must outlive the dispatcher).
void InstallSeparatingAxisGates(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                                const float* contactDistance,
                                std::vector<std::unique_ptr<SeparatingAxisGate::CreateFunc>>& owned);

}  // namespace engine::bt_detail
