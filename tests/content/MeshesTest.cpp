// The pin's mesh: its outline follows a regulation pin, and the shape "pin" that scenes and the
// pin template name is that outline made at the asked size, standing on its base, in every engine
// of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/Meshes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "support/TestSupport.h"

namespace content_test {
namespace {

using engine::MeshRef;
using engine::Vertex;

TEST(PinMesh, ProfileIsARegulationOutline) {
  const std::vector<glm::vec2> p = content::PinProfile();
  ASSERT_GE(p.size(), 20u);
  ASSERT_LE(p.size(), 28u);
  EXPECT_EQ(p.front().y, 0.0f);
  EXPECT_NEAR(p.front().x, 2.03f / 30.0f, 0.002f);  // base 2.03 in across on a 15 in pin
  EXPECT_EQ(p.back(), glm::vec2(0.0f, 1.0f));       // the crown closes on the axis
  auto widest = [&](float from, float to) {
    glm::vec2 best(0.0f);
    for (const glm::vec2& q : p) {
      if (q.y >= from && q.y <= to && q.x > best.x) best = q;
    }
    return best;
  };
  const glm::vec2 belly = widest(0.0f, 1.0f);
  EXPECT_NEAR(belly.x, 0.159f, 0.003f);
  EXPECT_NEAR(belly.y, 0.3f, 0.03f);
  float neck = 1.0f;
  for (const glm::vec2& q : p) {
    if (q.y > 0.55f && q.y < 0.8f) neck = std::min(neck, q.x);
  }
  const float head = widest(0.8f, 1.0f).x;
  EXPECT_NEAR(neck, 1.797f / 30.0f, 0.003f);
  EXPECT_NEAR(head, 2.547f / 30.0f, 0.003f);
  EXPECT_LT(neck, head);
  EXPECT_LT(head, belly.x);
  for (size_t i = 1; i < p.size(); ++i) {
    EXPECT_GT(p[i].y, p[i - 1].y) << "point " << i;
    EXPECT_GE(p[i].x, 0.0f);
  }
  // Smooth: no bend sharp enough for the lathe to crease it.
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    EXPECT_GT(glm::dot(glm::normalize(p[i] - p[i - 1]), glm::normalize(p[i + 1] - p[i])), 0.5f) << "point " << i;
  }
}

TEST(PinMesh, StandsOnItsBase) {
  engine::MeshLibrary meshes;
  content::RegisterGameMeshes(meshes);
  engine::ShapeDesc shape;
  shape.shape = "pin";
  shape.size = glm::vec3(2.0f);  // a regulation pin 2 units tall
  std::string error;
  MeshRef pin = engine::shapes::Make(shape, error, &meshes);
  ASSERT_TRUE(pin) << error;
  EXPECT_NEAR(pin->boundsMin.y, 0.0f, 1e-6f);
  EXPECT_NEAR(pin->boundsMax.y, 2.0f, 1e-5f);
  EXPECT_NEAR(pin->boundsMax.x, 2.0f * 0.1589f, 0.002f);
  // The crown's pole looks straight up (no pinched highlight).
  for (const Vertex& v : pin->vertices) {
    if (v.position.y > 2.0f - 1e-5f) { EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f); }
  }
}

TEST(PinMesh, EveryEngineOfTheGameKnowsTheShape) {
  testing_support::TestGame game;
  const std::vector<glm::vec2>* outline = game.engine().meshes().Lathe("pin");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(*outline, content::PinProfile());
  game.WriteScene("S", R"({"objects": [ { "name": "Pin",
    "components": [ { "type": "MeshFilter", "shape": "pin", "size": [2.53, 2.53, 2.53], "segments": 16 } ] } ]})");
  game.Load("S");
  auto* filter = game.engine().Find("Pin")->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter->mesh());
  EXPECT_NEAR(filter->mesh()->boundsMin.y, 0.0f, 1e-5f);
  EXPECT_NEAR(filter->mesh()->boundsMax.y, 2.53f, 1e-4f);
}

}  // namespace
}  // namespace content_test
