#pragma once
// A headless engine whose scene is written per test, a component that records the contacts its
// object hears, and scene entries that several tests share.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineSupport.h"

namespace physics_test {

/// Keeps every contact its object hears.
class ContactRecorder : public engine::Component {
 public:
  std::vector<engine::Collision> collisions;
  std::vector<std::string> triggers;  // names of the objects that entered
  void OnCollisionEnter(const engine::Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(engine::GameObject& other) override { triggers.push_back(other.name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() { engine().registry().Add<ContactRecorder>("ContactRecorder"); }

  engine::Engine& engine() { return game_.engine(); }
  engine::PhysicsWorld& world() { return engine().physics(); }

  /// Loads a scene of these object entries (the inside of a JSON array).
  void LoadObjects(const std::string& entries) {
    game_.WriteScene("Test", "{\"objects\": [" + entries + "]}");
    game_.Load("Test");
  }
  engine::GameObject* Find(const std::string& name) {
    engine::GameObject* o = engine().Find(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o;
  }
  template <class T>
  T* Get(const std::string& name) {
    engine::GameObject* o = Find(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name << " has no such component";
    return c;
  }
  engine::Rigidbody* Body(const std::string& name) { return Get<engine::Rigidbody>(name); }
  ContactRecorder* Recorder(const std::string& name) { return Get<ContactRecorder>(name); }
  /// Fixed steps as the engine runs them: the step, then its contacts.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world().Step(kStep);
      world().DispatchContacts();
    }
  }

  /// Steps a falling object for 60 steps and returns how high it rose above its resting height
  /// `restY` after it first landed (within 0.02); fails the test when it never landed.
  float HighestBounce(const std::string& name, float restY) {
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      float gap = Find(name)->transform().position().y - restY;
      if (gap < 0.02f) landed = true;
      if (landed) highest = std::max(highest, gap);
    }
    EXPECT_TRUE(landed) << name << " never landed";
    return highest;
  }

  testing_support::TestEngine game_;
};

/// An object entry with the world's settings ("gravity": [0, 0, 0], ...).
inline std::string Settings(const std::string& fields) {
  return R"({"name": "Physics", "components": [{"type": "PhysicsSettings")" + (fields.empty() ? "" : ", " + fields) +
         "}]}";
}

/// A static box floor whose top is at y = 0.
inline std::string Floor(const std::string& collider = "", const std::string& extra = "") {
  return R"({"name": "Floor", "tag": "Lane", "transform": {"position": [0, -0.5, 0]})" + extra +
         R"(, "components": [{"type": "BoxCollider", "size": [40, 1, 40])" + (collider.empty() ? "" : ", " + collider) +
         R"(}, {"type": "ContactRecorder"}]})";
}

/// A dynamic ball (sphere collider) with a contact recorder.
inline std::string Ball(const std::string& name, const glm::vec3& at, const std::string& body = "",
                        const std::string& collider = "", const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "tag": "Ball", "transform": {"position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + ", " + std::to_string(at.z) + "]}" + extra +
         R"(, "components": [{"type": "Rigidbody")" + (body.empty() ? "" : ", " + body) +
         R"(}, {"type": "SphereCollider")" + (collider.empty() ? "" : ", " + collider) +
         R"(}, {"type": "ContactRecorder"}]})";
}

/// The pin's smooth shape (units, base at y = 0): five spheres along its axis and a ring of eight
/// small ones for its flat base; 2.53 high, 0.804 wide.
inline constexpr const char* kPinSpheres =
    "[[0, 0.26992, 0, 0.26148], "
    "[0, 0.53984, 0, 0.38801], "
    "[0, 0.75915, 0, 0.40201], "
    "[0, 0.97846, 0, 0.38801], "
    "[0, 2.31962, 0, 0.21087], "
    "[0.16870, 0.02530, 0.00000, 0.02530], "
    "[0.11929, 0.02530, 0.11929, 0.02530], "
    "[0.00000, 0.02530, 0.16870, 0.02530], "
    "[-0.11929, 0.02530, 0.11929, 0.02530], "
    "[-0.16870, 0.02530, 0.00000, 0.02530], "
    "[-0.11929, 0.02530, -0.11929, 0.02530], "
    "[-0.00000, 0.02530, -0.16870, 0.02530], "
    "[0.11929, 0.02530, -0.11929, 0.02530]]";

/// A pin with the lane's measured values, its base at `at`.
inline std::string Pin(const std::string& name, const glm::vec3& at) {
  return R"({"name": ")" + name + R"(", "tag": "Pin", "transform": {"position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + ", " + std::to_string(at.z) + R"(]},
   "components": [{"type": "Rigidbody", "mass": 1.81, "centerOfMass": [0, 0.98, 0],
                   "inertiaTensor": [0.677, 0.0975, 0.677], "linearDamping": 0.05, "angularDamping": 0.2,
                   "sleepLinearThreshold": 0.8, "sleepAngularThreshold": 1.0},
                  {"type": "MultiSphereCollider", "margin": 0.01, "friction": 0.7, "restitution": 0.75,
                   "rollingFriction": 0.02, "spinningFriction": 0.02, "spheres": )" +
         kPinSpheres + "}]}";
}

inline void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace physics_test
