#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/AxialCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MultiSphereCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// The fields are private (their setters reach into Bullet); this class is their friend and names them
// for the scene data, where they are read before the components wake.
class PhysicsComponentFields {
 public:
  static void Register(ComponentRegistry& r) {
    r.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("linearDamping", &Rigidbody::linearDamping_)
        .Field("angularDamping", &Rigidbody::angularDamping_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Field("collisionDetection", &Rigidbody::collisionDetection_)
        .Field("ccdMotionThreshold", &Rigidbody::ccdMotionThreshold_)
        .Field("ccdSweptSphereRadius", &Rigidbody::ccdSweptSphereRadius_)
        .Field("sleepLinearThreshold", &Rigidbody::sleepLinearThreshold_)
        .Field("sleepAngularThreshold", &Rigidbody::sleepAngularThreshold_)
        .Field("neverSleep", &Rigidbody::neverSleep_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_)
        .Field("inertiaTensor", &Rigidbody::inertiaTensor_)
        .Field("inertiaRatio", &Rigidbody::inertiaRatio_);

    auto box = r.Add<BoxCollider>("BoxCollider");
    ColliderFields(box);
    box.Field("size", &BoxCollider::size_);

    auto sphere = r.Add<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("radius", &SphereCollider::radius_);

    auto capsule = r.Add<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    AxialFields(capsule);

    auto cylinder = r.Add<CylinderCollider>("CylinderCollider");
    ColliderFields(cylinder);
    AxialFields(cylinder);

    auto hull = r.Add<ConvexHullCollider>("ConvexHullCollider");
    ColliderFields(hull);
    hull.Field("points", &ConvexHullCollider::points_);

    auto spheres = r.Add<MultiSphereCollider>("MultiSphereCollider");
    ColliderFields(spheres);
    spheres.Field("spheres", &MultiSphereCollider::spheres_);

    auto mesh = r.Add<MeshCollider>("MeshCollider");
    ColliderFields(mesh);
    mesh.Field("vertices", &MeshCollider::vertices_)
        .Field("triangles", &MeshCollider::triangles_)
        .Field("convex", &MeshCollider::convex_);

    r.Add<PhysicsSettings>("PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity_)
        .Field("substeps", &PhysicsSettings::substeps_)
        .Field("solverIterations", &PhysicsSettings::solverIterations_)
        .Field("splitImpulse", &PhysicsSettings::splitImpulse_)
        .Field("contactBreakingThreshold", &PhysicsSettings::contactBreakingThreshold_)
        .Field("restitutionVelocityThreshold", &PhysicsSettings::restitutionVelocityThreshold_)
        .Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs_);

  }

 private:
  template <class T>
  static void AxialFields(TypeBuilder<T>& b) {
    b.template Field<float>("radius", &AxialCollider::radius_)
        .template Field<float>("height", &AxialCollider::height_)
        .template Field<int>("direction", &AxialCollider::direction_);
  }

  template <class T>
  static void ColliderFields(TypeBuilder<T>& b) {
    b.template Field<glm::vec3>("center", &Collider::center_)
        .template Field<bool>("isTrigger", &Collider::isTrigger_)
        .template Field<float>("friction", &Collider::friction_)
        .template Field<float>("rollingFriction", &Collider::rollingFriction_)
        .template Field<float>("spinningFriction", &Collider::spinningFriction_)
        .template Field<float>("restitution", &Collider::restitution_)
        .template Field<float>("margin", &Collider::margin_);
  }
};

void RegisterPhysicsComponents(ComponentRegistry& registry) { PhysicsComponentFields::Register(registry); }

}  // namespace engine
