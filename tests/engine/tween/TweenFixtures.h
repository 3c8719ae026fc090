#pragma once
// A headless game for the tween tests, objects made in code, and a component whose operations
// count the calls that arrive by name (completions and arrivals bound the way scene data binds them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "support/EngineSupport.h"

namespace tween_test {

constexpr float kFrame = 1.0f / 60.0f;

/// Counts the operations sent to it by name and notes where its object stood at each.
class Receiver : public engine::Component {
 public:
  int arrived = 0;
  int other = 0;
  std::vector<glm::vec3> positions;   ///< the object's world position at each Arrived
  std::vector<long> frames;           ///< the frame of each Arrived

  void Arrived() {
    ++arrived;
    positions.push_back(transform().position());
    frames.push_back(engine().time().frameCount());
  }
  void Other() { ++other; }
};

inline void RegisterTweenTestComponents(engine::ComponentRegistry& r) {
  r.Add<Receiver>("Receiver").TENPIN_OP(Receiver, Arrived).TENPIN_OP(Receiver, Other);
}

class TweenTest : public testing::Test {
 protected:
  TweenTest() { RegisterTweenTestComponents(engine().registry()); }
  engine::Engine& engine() { return game_.engine(); }
  engine::Tweens& tweens() { return game_.engine().tweens(); }
  void Run(int frames) { game_.RunFrames(frames); }
  long Frame() { return engine().time().frameCount(); }
  engine::GameObject* Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
    engine::GameObject* o = engine().CreateObject(name);
    o->transform().SetLocalPosition(position);
    return o;
  }

  testing_support::TestEngine game_;
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// Exactly equal, component by component: end values must not be off by a rounding error.
inline void ExpectExact(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_EQ(actual.x, expected.x) << "x";
  EXPECT_EQ(actual.y, expected.y) << "y";
  EXPECT_EQ(actual.z, expected.z) << "z";
}

/// The angle in degrees between the object's +z and `direction`.
inline float FacingError(const engine::Transform& t, const glm::vec3& direction) {
  glm::vec3 f = t.forward();
  float c = glm::dot(glm::normalize(f), glm::normalize(direction));
  return glm::degrees(std::acos(std::min(1.0f, std::max(-1.0f, c))));
}

}  // namespace tween_test
