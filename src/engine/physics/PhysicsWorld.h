#pragma once
// The rigid-body world of the running scene, on Bullet. Bodies and colliders are components
// (Rigidbody, BoxCollider, ...); the engine steps the world once per fixed step and then reports that
// step's contacts. The world keeps Bullet's objects in line with their transforms: a body or collider
// that is enabled joins before the next step (or ray cast) where its transform says.
//
// What this is not: a general Bullet wrapper. It has what the game's bodies need: rigid bodies,
// static and trigger colliders, layers, contacts and ray casts; no joints, no soft bodies. The game
// never sees a Bullet type.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Camera;
class Engine;
class Rigidbody;

/// Settings of the simulation as a whole; a scene sets them with a PhysicsSettings component.
struct WorldSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};      ///< units/s^2
  int substeps = 1;                           ///< internal steps per fixed step, 1..64; more for fast bodies
  int solverIterations = 10;                  ///< contact solver passes per internal step, 1..1000
  bool splitImpulse = true;                   ///< push overlapping bodies apart without adding speed
  float contactBreakingThreshold = 0.02f;     ///< units: contact points further apart are dropped
  float restitutionVelocityThreshold = 0.2f;  ///< units/s: slower approaches do not bounce
};

/// Every layer, for ray cast masks.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
/// The layer of the UI: it collides with nothing.
inline constexpr int kUiLayer = 5;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances the simulation by one fixed step; dt: seconds, 0.02.
  void Step(float dt);
  /// Calls OnCollisionEnter / OnTriggerEnter for the contacts that began in the last step.
  void DispatchContacts();

  const WorldSettings& settings() const;
  /// Takes new settings; values out of range are logged and brought into range.
  void Apply(const WorldSettings& settings);
  /// Back to the defaults of WorldSettings and a collision matrix where every layer meets every
  /// other one except the UI layer.
  void ResetSettings();

  /// Whether objects on layers `a` and `b` (0..31) collide.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);

  /// The first collider along the ray within `maxDistance` units whose layer is in `layerMask`
  /// (bit n for layer n); triggers only when `hitTriggers`. Bodies enabled or moved since the last
  /// step are where their transforms say.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// Casts from `camera` through a screen point (pixels, y up from the bottom), up to `maxDistance`.
  std::optional<RaycastHit> RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint, float maxDistance,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = false);

  /// Rigid bodies in the simulation now (enabled, on active objects).
  int bodyCount() const;
  /// Of those, the ones not asleep.
  int awakeBodyCount() const;
  /// Everything Bullet holds: bodies, static colliders and triggers.
  int collisionObjectCount() const;
  /// Every rigid body that has woken in a scene of this world and is not destroyed, in the
  /// simulation or not (disabled, on an inactive object), in no order.
  const std::vector<Rigidbody*>& knownBodies() const;

  /// The Bullet side, for the physics sources only.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine* engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
