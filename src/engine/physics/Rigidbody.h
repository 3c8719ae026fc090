#pragma once
// A body that moves under the physics: mass, damping, gravity, forces and velocities, the kinematic
// switch, continuous collision detection and sleeping. Its shape is made of the colliders on its
// object and on the children below it that have no body of their own.
//
// Transforms: a body joins the simulation where its transform says (when its object becomes active,
// and again after each reactivation, at rest). After every step a moving body writes its pose to the
// transform. Setting the transform of a dynamic body between steps moves the body there (its
// velocity kept); a kinematic body follows its transform, and its motion pushes dynamic bodies.
//
// Units: the scene's length units, seconds, and a mass unit the scene picks (contacts only care
// how masses compare).

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BuiltShape.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/TransformWatch.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;

/// How AddForce and AddTorque act. Force and Acceleration are spread over the next step (dv = F dt / m)
/// and add up until it; Impulse and VelocityChange change the velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Discrete tests overlaps after each internal step; Continuous also sweeps a sphere along the motion
/// of a fast body so it cannot pass through thin walls.
enum class CollisionDetection { Discrete = 0, Continuous = 1 };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Mass.
  float mass() const { return mass_; }
  /// Mass, > 0, in the scene's mass unit.
  void SetMass(float mass);
  const glm::vec3& centerOfMass() const { return centerOfMass_; }
  /// Centre of mass in the object's own axes, units from its origin.
  void SetCenterOfMass(const glm::vec3& local);
  const glm::vec3& inertiaTensor() const { return inertiaTensor_; }
  /// Diagonal inertia along the object's axes (mass * units^2); (0, 0, 0) takes it from the
  /// colliders, or from inertiaRatio. A tall thin body has a small y, e.g. (0.677, 0.0975, 0.677).
  void SetInertiaTensor(const glm::vec3& diagonal);
  float inertiaRatio() const { return inertiaRatio_; }
  /// When > 0 and no inertia tensor is set: I = ratio * m * r^2 about every axis, r being half the
  /// largest side of the colliders' box around the centre of mass. 0.4 is a solid sphere.
  void SetInertiaRatio(float ratio);
  /// The inertia in use, diagonal along the object's axes.
  glm::vec3 inertia();

  // Damping.
  float drag() const { return drag_; }
  /// Air resistance, 1/s, >= 0: the speed falls by about e^-drag per second; 0 none.
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  /// The same for the spin, 1/s, >= 0.
  void SetAngularDrag(float perSecond);
  float linearDamping() const { return linearDamping_; }
  /// Bullet's damping: the fraction of the speed lost per second, 0..1, e.g. 0.05. Applies on top of drag.
  void SetLinearDamping(float fraction);
  float angularDamping() const { return angularDamping_; }
  /// The fraction of the spin lost per second, 0..1, e.g. 0.2.
  void SetAngularDamping(float fraction);

  // Motion.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  /// On: the body stops at once and then follows its transform. Off: forces move it again, from rest.
  void SetKinematic(bool on);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  /// Upper bound of the spin, rad/s, enforced after every internal step; 0 none; e.g. 40 for a fast-spinning body.
  void SetMaxAngularVelocity(float radiansPerSecond);
  CollisionDetection collisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetection mode);
  float ccdMotionThreshold() const { return ccdMotionThreshold_; }
  /// Continuous detection: motion per internal step above which the sweep runs, units; 0 picks half
  /// the smallest half-side of the body (0.36 for a sphere of radius 0.717).
  void SetCcdMotionThreshold(float units);
  float ccdSweptSphereRadius() const { return ccdSweptSphereRadius_; }
  /// Continuous detection: radius of the swept sphere, units; 0 picks 0.8 of the smallest half-side
  /// (0.57 for the same sphere).
  void SetCcdSweptSphereRadius(float units);

  // Sleeping: a body slower than both thresholds for 2 s sleeps (costs nothing) until touched.
  float sleepLinearThreshold() const { return sleepLinearThreshold_; }
  float sleepAngularThreshold() const { return sleepAngularThreshold_; }
  /// units/s and rad/s, >= 0; Bullet's defaults are 0.8 and 1.0.
  void SetSleepThresholds(float linear, float angular);
  bool neverSleep() const { return neverSleep_; }
  void SetNeverSleep(bool on);
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // Velocities, world space.
  glm::vec3 velocity() const;
  /// units/s; ignored while kinematic or while its object is inactive.
  void SetVelocity(const glm::vec3& unitsPerSecond);
  glm::vec3 angularVelocity() const;
  /// rad/s about the world axes; ignored while kinematic or inactive.
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);
  /// Velocity of the body's material at a world point, units/s.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  // Forces, world space. Ignored while kinematic or out of the simulation.
  /// Force (mass * units/s^2), or acceleration, impulse (mass * units/s), velocity change (units/s).
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// Torque likewise: mass * units^2/s^2, rad/s^2, mass * units^2/s, rad/s.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the force plus the torque it makes about the centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

  /// World position of the centre of mass, units.
  glm::vec3 worldCenterOfMass();
  /// The body is in the simulation (its object is active and it has been built).
  bool inSimulation() const { return inWorld_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsComponentFields;
  friend class Collider;
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;

  struct Part {
    Collider* collider;  // nullptr once that collider is gone
    PhysicMaterial material;
  };

  void Register();
  void Unregister();
  /// Checks the scene data, logging and fixing what is out of range.
  void Validate();
  void AttachCollider(Collider* c);
  void DetachCollider(Collider* c);
  void AddRider(Collider* c);
  void RemoveRider(Collider* c);
  void MarkShapeDirty();
  /// At the world's flush: builds the shape if needed and joins the world.
  void Rebuild();
  void BuildShape();
  void ApplyMassProperties();
  void ApplyDamping();
  void ApplyGravity();
  void ApplySleeping();
  void ApplyCcd();
  void ApplyFlags();
  void Join();
  void Leave(bool separated);
  /// Leaves and joins again: Bullet re-reads the flags and the filters.
  void Rejoin();
  /// Lets go of every collider and rider (they find a new home at the next flush).
  void ReleaseColliders();
  /// The body's frame (centre of mass) for an object pose.
  Pose BodyPoseFor(const Pose& object) const;
  Pose ObjectPose() const;
  void SyncFromTransform();
  void WriteBack();
  void QueueColliders(GameObject& object);
  const PhysicMaterial& MaterialOfPart(int index) const;
  /// The world's flush, for calls that need the finished body (inertia, say).
  void Flush();

  // Scene data.
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float maxAngularVelocity_ = 0.0f;
  CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
  float ccdMotionThreshold_ = 0.0f;
  float ccdSweptSphereRadius_ = 0.0f;
  float sleepLinearThreshold_ = 0.8f;
  float sleepAngularThreshold_ = 1.0f;
  bool neverSleep_ = false;
  glm::vec3 centerOfMass_{0.0f};
  glm::vec3 inertiaTensor_{0.0f};
  float inertiaRatio_ = 0.0f;

  // Live state.
  PhysicsWorld* world_ = nullptr;
  CollisionOwner owner_;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<BuiltShape> shapes_;
  std::vector<Part> parts_;           // in the order of the compound's children
  std::vector<Collider*> colliders_;  // solid colliders that belong to this body
  std::vector<Collider*> riders_;     // triggers that ride on it
  TransformWatch watch_;
  glm::vec3 builtScale_{1.0f};
  glm::vec3 unitInertia_{0.1f};                  // inertia per unit of mass, from the colliders
  glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};  // the shape's box around the centre of mass
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingTorque_{0.0f};
  int layerInWorld_ = 0;
  bool inWorld_ = false;
  bool shapeDirty_ = true;
  bool queued_ = false;
  bool activeBeforeStep_ = false;
  bool hullForced_ = false;  // a concave mesh was built as a hull for moving under forces
};

}  // namespace engine
