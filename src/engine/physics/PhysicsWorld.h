#pragma once
// The rigid-body world of the running scene, on Bullet. Bodies and colliders are components; the
// engine steps the world once per fixed step and then reports that step's contacts.

namespace engine {

class Engine;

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

 private:
  Engine* engine_;
};

}  // namespace engine
