// Pins left alone on the deck, with the lane's settings: they settle, fall asleep and stay standing
// where they were put for a minute of steps, alone or as a full rack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsFixtures.h"
#include "engine/core/Transform.h"

namespace physics_test {
namespace {

using RestingPinTest = PhysicsTest;

std::vector<glm::vec3> RackSpots() {
  // Head pin at z = -46; rows 1.753 apart, pins 2.024 apart across.
  std::vector<glm::vec3> spots;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i <= row; ++i) spots.push_back({(i - row / 2.0f) * 2.024f, 0.0f, -46.0f - row * 1.753f});
  return spots;
}

TEST_F(RestingPinTest, PinsStayStandingForAMinute) {
  struct Case {
    const char* name;
    size_t pins;
  };
  for (const Case& c : {Case{"one pin", 1}, Case{"the rack", 10}}) {
    SCOPED_TRACE(c.name);
    std::string scene = Settings(R"("gravity": [0, -20, 0], "substeps": 4, "solverIterations": 10,
        "splitImpulse": true, "contactBreakingThreshold": 0.02, "restitutionVelocityThreshold": 0.6)") +
                        R"(, {"name": "Deck", "transform": {"position": [0, -0.8, -48.15]},
              "components": [{"type": "BoxCollider", "size": [7, 1.6, 7.31], "friction": 0.5, "restitution": 0.3}]})";
    std::vector<glm::vec3> spots = RackSpots();
    spots.resize(c.pins);
    // Spawned with the base a margin above the deck: the centre of mass at 0.98 + 0.01.
    for (size_t i = 0; i < spots.size(); ++i)
      scene += "," + Pin("Pin" + std::to_string(i + 1), spots[i] + glm::vec3(0, 0.01f, 0));
    LoadObjects(scene);
    Steps(3000);
    for (size_t i = 0; i < spots.size(); ++i) {
      std::string name = "Pin" + std::to_string(i + 1);
      SCOPED_TRACE(name);
      const engine::Transform& t = Find(name)->transform();
      EXPECT_GT(glm::dot(t.up(), glm::vec3(0, 1, 0)), 0.9995f) << "standing";
      glm::vec3 drift = t.position() - spots[i];
      EXPECT_LT(glm::length(glm::vec2(drift.x, drift.z)), 0.005f);
      EXPECT_NEAR(drift.y, 0.0f, 0.015f) << "resting on the deck";
      EXPECT_TRUE(Body(name)->IsSleeping());
    }
    EXPECT_EQ(world().awakeBodyCount(), 0);
  }
}

}  // namespace
}  // namespace physics_test
