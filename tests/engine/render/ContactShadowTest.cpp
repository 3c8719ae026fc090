// Contact shadows: the ground found under the body past its own colliders (or a level floor), and
// the shadow's ellipse there, long and wide as a sphere's shadow from the light; none without ground
// or for light from below.

#include "engine/render/ContactShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineSupport.h"

namespace render_test {
namespace {

using engine::ColorVertex;
using engine::ContactShadow;

class ContactShadowTest : public ::testing::Test {
 protected:
  /// A scene of a ball of radius 0.5 at height `y` with a collider and a contact shadow, over a
  /// floor whose top is at 0 when `floor`.
  ContactShadow* Ball(float y, bool floor, const std::string& shadow = R"("radius": 0.5)") {
    game_.WriteScene("S", R"({"objects": [)" +
                              std::string(floor ? R"({ "name": "Floor", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },)" : "") +
                              R"({ "name": "Ball", "transform": { "position": [2, )" + std::to_string(y) + R"(, 1] },
        "components": [ { "type": "SphereCollider", "radius": 0.5 },
                        { "type": "ContactShadow", )" + shadow + R"( } ] } ]})");
    game_.Load("S");
    game_.RunFrames(1);
    return game_.engine().Find("Ball")->GetComponent<ContactShadow>();
  }
  testing_support::TestEngine game_;
};

TEST_F(ContactShadowTest, TheGroundIsFoundUnderTheBodyPastItsOwnCollider) {
  struct Case {
    float y;
    bool floor;
    std::string fields;
    bool grounded;
  } cases[] = {
      {0.5f, true, R"("radius": 0.5)", true},                              // resting on the floor
      {2.0f, true, R"("radius": 0.5)", true},                              // in the air over it
      {7.0f, true, R"("radius": 0.5, "reach": 3)", false},                 // beyond its reach
      {0.5f, false, R"("radius": 0.5)", false},                            // nothing below
      {0.5f, false, R"("radius": 0.5, "levelFloor": true)", true},         // a showcase's floor
      {-1.0f, false, R"("radius": 0.5, "levelFloor": true)", false},       // under that floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields + " at " + std::to_string(c.y) + (c.floor ? " over a floor" : ""));
    ContactShadow* s = Ball(c.y, c.floor, c.fields);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->grounded(), c.grounded);
    if (!c.grounded) {
      std::vector<ColorVertex> v;
      s->AppendShadow({0, -1, 0}, 0.5f, v);
      EXPECT_TRUE(v.empty());
      continue;
    }
    EXPECT_NEAR(s->groundPoint().y, 0.0f, 1e-3f);
    EXPECT_NEAR(s->groundPoint().x, 2.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(s->groundNormal(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
  }
}

TEST_F(ContactShadowTest, TheShadowIsTheSpheresShadowOnTheGroundFromTheLight) {
  ContactShadow* s = Ball(0.5f, true);
  ASSERT_TRUE(s->grounded());
  // Light 60 degrees from straight down, travelling along +z: the shadow's centre 0.5 * tan 60
  // beyond the ball's foot, its half length 0.5 / cos 60 along z and half width 0.5 across.
  const float a = glm::radians(60.0f);
  std::vector<ColorVertex> v;
  s->AppendShadow({0.0f, -std::cos(a), std::sin(a)}, 0.4f, v);
  ASSERT_EQ(v.size(), 6u);
  glm::vec3 lo(1e9f), hi(-1e9f), mid(0.0f);
  for (const ColorVertex& c : v) {
    lo = glm::min(lo, c.position);
    hi = glm::max(hi, c.position);
    EXPECT_EQ(c.color, glm::vec4(0, 0, 0, 0.4f));
    EXPECT_GT(c.position.y, 0.0f) << "over the ground, not in it";
    EXPECT_LT(c.position.y, 0.01f);
  }
  mid = 0.5f * (lo + hi);
  EXPECT_NEAR(mid.x, 2.0f, 1e-4f);
  EXPECT_NEAR(mid.z, 1.0f + 0.5f * std::tan(a), 1e-4f);
  EXPECT_NEAR(0.8f * 0.5f * (hi.z - lo.z), 0.5f / std::cos(a), 1e-4f) << "the edge at 0.8 of the quad";
  EXPECT_NEAR(0.8f * 0.5f * (hi.x - lo.x), 0.5f, 1e-4f);
  for (size_t i = 0; i < v.size(); i += 3) {
    const glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
    EXPECT_NEAR(std::fabs(glm::normalize(n).y), 1.0f, 1e-5f);
  }
  // Light along the ground or from below casts nothing under the body; nor does a broken direction.
  for (const glm::vec3& d : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(std::nanf(""), -1, 0)}) {
    std::vector<ColorVertex> none;
    s->AppendShadow(d, 0.4f, none);
    EXPECT_TRUE(none.empty());
  }
}

}  // namespace
}  // namespace render_test
