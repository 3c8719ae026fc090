#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "support/EngineSupport.h"

namespace engine {
namespace {

using testing_support::TestEngine;

constexpr glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

glm::quat About(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

/// Angle in degrees of the rotation that takes `a` to `b` (0 when they are the same rotation).
/// Worked in double from the rotation between them: acos of a dot product near 1 would blur
/// anything under a twentieth of a degree in float.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  glm::dquat r = glm::conjugate(glm::dquat(glm::normalize(a))) * glm::dquat(glm::normalize(b));
  double s = glm::length(glm::dvec3(r.x, r.y, r.z));
  return static_cast<float>(glm::degrees(2.0 * std::atan2(s, std::fabs(r.w))));
}

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

/// Euler readings compared as angles: 359.9999 and 0 are the same reading.
void ExpectAnglesNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(DeltaAngle(actual.x, expected.x), 0.0f, tolerance) << "x reads " << actual.x;
  EXPECT_NEAR(DeltaAngle(actual.y, expected.y), 0.0f, tolerance) << "y reads " << actual.y;
  EXPECT_NEAR(DeltaAngle(actual.z, expected.z), 0.0f, tolerance) << "z reads " << actual.z;
}

void ExpectInRange(const glm::vec3& e) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f) << "axis " << i;
    EXPECT_LT(e[i], 360.0f) << "axis " << i;
  }
}

struct AxisCase {
  const char* name;
  float degrees;
  glm::vec3 axis;
  glm::vec3 reads;
};

TEST(EulerTest, SingleAxisRotationsReadBackOnTheirOwnAxis) {
  const std::vector<AxisCase> cases = {
      {"12 about z", 12.0f, kZ, {0, 0, 12}},    {"-1 about x", -1.0f, kX, {359, 0, 0}},
      {"90 about y", 90.0f, kY, {0, 90, 0}},    {"-90 about y", -90.0f, kY, {0, 270, 0}},
      {"45 about x", 45.0f, kX, {45, 0, 0}},    {"-30 about z", -30.0f, kZ, {0, 0, 330}},
      {"180 about y", 180.0f, kY, {0, 180, 0}}, {"179 about z", 179.0f, kZ, {0, 0, 179}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 e = QuatToEuler(About(c.degrees, c.axis));
    ExpectAnglesNear(e, c.reads);
    ExpectInRange(e);
    // And the other way: the reading builds the same rotation.
    EXPECT_LT(AngleBetween(EulerToQuat(c.reads), About(c.degrees, c.axis)), 1e-2f);
  }
}

TEST(EulerTest, TinyNegativeAnglesReadAsZeroNotAsThreeSixty) {
  for (float tiny : {-1e-9f, -1e-7f, -1e-5f}) {
    SCOPED_TRACE(tiny);
    for (const glm::vec3& axis : {kX, kY, kZ}) {
      glm::vec3 e = QuatToEuler(About(tiny, axis));
      ExpectInRange(e);
      ExpectAnglesNear(e, glm::vec3(0.0f));
    }
  }
}

TEST(EulerTest, ComposesZThenXThenYAboutWorldAxes) {
  // Each case tells the orders apart: the same three turns in another order move the vector elsewhere.
  struct Case {
    glm::vec3 euler;
    glm::vec3 from;
    glm::vec3 to;
  };
  const std::vector<Case> cases = {
      {{90, 0, 90}, kX, kZ},  // z: +x -> +y, then x: +y -> +z
      {{0, 90, 90}, kX, kY},  // z: +x -> +y, then y leaves +y alone
      {{90, 90, 0}, kY, kX},  // x: +y -> +z, then y: +z -> +x
      {{90, 90, 90}, kX, kX},  // z: +x -> +y, x: +y -> +z, y: +z -> +x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVecNear(EulerToQuat(c.euler) * c.from, c.to);
  }
  // The same in quaternions, for angles that are not right angles.
  glm::vec3 e(23, -71, 148);
  glm::quat expected = About(e.y, kY) * About(e.x, kX) * About(e.z, kZ);
  EXPECT_LT(AngleBetween(EulerToQuat(e), expected), 1e-3f);
}

TEST(EulerTest, RoundTripsKeepTheRotation) {
  // Away from x = +-90 the angles themselves come back (wrapped into [0, 360)); near it only the
  // rotation is defined, so there the rotations are compared.
  struct Case {
    glm::vec3 euler;
    bool anglesComeBack;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, true},         {{10, 20, 30}, true},       {{-10, -20, -30}, true},
      {{45, 135, 225}, true},    {{89, 10, 20}, true},       {{-89, 200, 300}, true},
      {{0, 359.5f, 0.5f}, true}, {{30, 720, -720}, true},    {{60, 180, 180}, true},
      {{89.9f, 30, 40}, false},  {{89.99f, -50, 60}, false}, {{90, 10, 20}, false},
      {{-90, 10, 20}, false},    {{270, 33, 44}, false},     {{90.1f, 5, 5}, false},
      {{-89.95f, 120, 7}, false}, {{120, 30, 40}, false},    {{180, 0, 0}, false},
      {{89.999f, 30, 40}, false}, {{89.9995f, 30, 40}, false}, {{-89.9999f, 30, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    glm::quat q = EulerToQuat(c.euler);
    glm::vec3 back = QuatToEuler(q);
    ExpectInRange(back);
    EXPECT_LT(AngleBetween(EulerToQuat(back), q), 1e-3f);
    if (c.anglesComeBack) ExpectAnglesNear(back, c.euler, 2e-3f);
  }
}

TEST(EulerTest, StraightUpOrDownPutsTheWholeTurnInY) {
  // At x = +-90 only y - z (or y + z) is defined: the reading keeps z at 0.
  struct Case {
    const char* name;
    glm::quat q;
    glm::vec3 reads;
  };
  const std::vector<Case> cases = {
      {"x 90", About(90, kX), {90, 0, 0}},
      {"x 90, then y 30", About(30, kY) * About(90, kX), {90, 30, 0}},
      {"x -90, then y 30", About(30, kY) * About(-90, kX), {270, 30, 0}},
      {"z 20, then x 90", About(90, kX) * About(20, kZ), {90, 340, 0}},
      {"z 20, then x -90", About(-90, kX) * About(20, kZ), {270, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAnglesNear(QuatToEuler(c.q), c.reads, 1e-2f);
    EXPECT_LT(AngleBetween(EulerToQuat(QuatToEuler(c.q)), c.q), 1e-3f);
  }
}

TEST(EulerTest, EveryRotationReadsInRangeAndRebuildsItself) {
  Random random(2024);
  for (int i = 0; i < 2000; ++i) {
    glm::quat q = glm::normalize(glm::quat(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                           random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
    glm::vec3 e = QuatToEuler(q);
    ExpectInRange(e);
    ASSERT_LT(AngleBetween(EulerToQuat(e), q), 1e-3f) << "case " << i;
  }
}

// Hierarchies need objects, and objects need a scene.
class TransformTest : public testing::Test {
 protected:
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return game_.engine().scene().CreateObject(name, parent)->transform();
  }
  TestEngine game_;
};

TEST_F(TransformTest, ChildWorldPoseComposesWithTheParent) {
  Transform& parent = Make("Parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale(glm::vec3(2.0f));
  Transform& child = Make("Child", &parent);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 0, 30});
  child.SetLocalScale({1, 3, 1});

  // Turning 90 about y takes +x to -z; the parent's scale doubles the offset.
  ExpectVecNear(child.position(), {1, 2, 1});
  EXPECT_LT(AngleBetween(child.rotation(), About(90, kY) * About(30, kZ)), 1e-3f);
  ExpectAnglesNear(child.eulerAngles(), QuatToEuler(About(90, kY) * About(30, kZ)));
  ExpectAnglesNear(child.localEulerAngles(), {0, 0, 30});
  ExpectVecNear(child.lossyScale(), {2, 6, 2});
  ExpectVecNear(child.localPosition(), {1, 0, 0});

  // Setting the world pose writes the local one that produces it.
  child.SetPosition({5, 5, 5});
  ExpectVecNear(child.position(), {5, 5, 5});
  ExpectVecNear(child.localPosition(), parent.InverseTransformPoint({5, 5, 5}));
  child.SetRotation(About(10, kX));
  EXPECT_LT(AngleBetween(child.rotation(), About(10, kX)), 1e-3f);
  EXPECT_LT(AngleBetween(child.localRotation(), glm::inverse(About(90, kY)) * About(10, kX)), 1e-3f);

  // Moving the parent carries the child.
  parent.SetPosition({0, 0, 0});
  ExpectVecNear(child.position(), {4, 3, 2});
}

TEST_F(TransformTest, TransformPointAndItsInverseRoundTrip) {
  Transform& root = Make("Root");
  root.SetLocalPosition({-2, 0.5f, 7});
  root.SetLocalEulerAngles({30, -60, 15});
  root.SetLocalScale({1, 2, 0.5f});
  Transform& leaf = Make("Leaf", &root);
  leaf.SetLocalPosition({0, 1, -1});
  leaf.SetLocalEulerAngles({0, 45, 0});

  for (const glm::vec3& p : {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(-3, 4, 5), glm::vec3(100, -50, 0.25f)}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
    ExpectVecNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-3f);
    ExpectVecNear(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p, 1e-3f);
    ExpectVecNear(leaf.InverseTransformDirection(leaf.TransformDirection(p)), p, 1e-3f);
  }
  // The local origin is the world position; a local offset goes through the parent's scale.
  ExpectVecNear(leaf.TransformPoint({0, 0, 0}), leaf.position());
  ExpectVecNear(root.TransformPoint({0, 1, 0}), root.position() + root.rotation() * glm::vec3(0, 2, 0));
  // Directions ignore position and scale.
  ExpectVecNear(root.TransformDirection({0, 1, 0}), root.up());
}

TEST_F(TransformTest, AxesFollowTheRotation) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward, right, up;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, kZ, kX, kY},
      {{0, 90, 0}, kX, -kZ, kY},
      {{0, 180, 0}, -kZ, -kX, kY},
      {{-90, 0, 0}, kY, kX, -kZ},
      {{0, 0, 90}, kZ, kY, -kX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Transform& t = Make("Axes");
    t.SetEulerAngles(c.euler);
    ExpectVecNear(t.forward(), c.forward);
    ExpectVecNear(t.right(), c.right);
    ExpectVecNear(t.up(), c.up);
  }
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  Transform& eye = Make("Eye");
  eye.SetPosition({1, 2, 10});
  for (const glm::vec3& target : {glm::vec3(1, 2, 0), glm::vec3(5, 0, 10), glm::vec3(-3, 8, 4)}) {
    eye.LookAt(target);
    ExpectVecNear(eye.forward(), glm::normalize(target - eye.position()));
    EXPECT_GT(eye.up().y, 0.0f);
    EXPECT_NEAR(eye.right().y, 0.0f, 1e-4f);  // no roll
  }
  // Straight up along worldUp still gives a valid rotation.
  eye.LookAt(eye.position() + glm::vec3(0, 5, 0));
  ExpectVecNear(eye.forward(), kY);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOneWhenAsked) {
  Transform& parent = Make("Parent");
  parent.SetPosition({10, 0, -4});
  parent.SetEulerAngles({0, -90, 20});
  parent.SetLocalScale(glm::vec3(4.0f));

  Transform& kept = Make("Kept");
  kept.SetPosition({1, 2, 3});
  kept.SetEulerAngles({15, 25, 35});
  kept.SetLocalScale({1, 2, 3});
  kept.SetParent(&parent);
  EXPECT_EQ(kept.parent(), &parent);
  ExpectVecNear(kept.position(), {1, 2, 3}, 1e-3f);
  EXPECT_LT(AngleBetween(kept.rotation(), EulerToQuat({15, 25, 35})), 1e-2f);
  ExpectVecNear(kept.lossyScale(), {1, 2, 3}, 1e-3f);
  ExpectVecNear(kept.localScale(), {0.25f, 0.5f, 0.75f}, 1e-4f);

  // And back to the root: still the same place.
  kept.SetParent(nullptr);
  EXPECT_EQ(kept.parent(), nullptr);
  ExpectVecNear(kept.position(), {1, 2, 3}, 1e-3f);
  EXPECT_LT(AngleBetween(kept.rotation(), EulerToQuat({15, 25, 35})), 1e-2f);
  ExpectVecNear(kept.localScale(), {1, 2, 3}, 1e-3f);

  Transform& moved = Make("Moved");
  moved.SetLocalPosition({1, 0, 0});
  moved.SetParent(&parent, false);
  ExpectVecNear(moved.localPosition(), {1, 0, 0});
  ExpectVecNear(moved.position(), parent.TransformPoint({1, 0, 0}));

  // The children lists follow: Kept left, Moved joined.
  ASSERT_EQ(parent.childCount(), 1);
  EXPECT_EQ(parent.GetChild(0), &moved);
  EXPECT_EQ(parent.GetChild(1), nullptr);
  EXPECT_EQ(parent.GetChild(-1), nullptr);
}

TEST_F(TransformTest, RefusesToMakeACycle) {
  Transform& a = Make("A");
  Transform& b = Make("B", &a);
  Transform& c = Make("C", &b);
  LogCapture log;
  a.SetParent(&c);
  a.SetParent(&b);
  a.SetParent(&a);
  b.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(c.parent(), &b);
  ASSERT_EQ(a.childCount(), 1);
  ASSERT_EQ(b.childCount(), 1);
  EXPECT_EQ(c.childCount(), 0);
  EXPECT_EQ(c.root(), &a);
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_TRUE(log.Contains("'A' cannot become a child of itself"));
}

TEST_F(TransformTest, FindFollowsAPathOfChildNames) {
  Transform& hud = Make("HUD");
  Transform& panel = Make("Panel", &hud);
  Transform& score = Make("Score", &panel);
  Make("Score", &hud);  // same name one level up: the path picks the right one
  struct Case {
    const char* path;
    Transform* found;
  };
  const std::vector<Case> cases = {
      {"Panel", &panel}, {"Panel/Score", &score}, {"Panel/Nothing", nullptr}, {"Nothing/Score", nullptr},
      {"", nullptr},     {"Panel/", nullptr},     {"/Panel", nullptr},        {"HUD/Panel", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(hud.Find(c.path), c.found);
  }
}

TEST_F(TransformTest, TranslateAndRotateInWorldOrOwnAxes) {
  Transform& parent = Make("Parent");
  parent.SetEulerAngles({0, 90, 0});
  Transform& t = Make("T", &parent);
  t.Translate({0, 0, 1});  // world axes
  ExpectVecNear(t.position(), {0, 0, 1});
  t.Translate({0, 0, 1}, true);  // own forward, which the parent's turn points along +x
  ExpectVecNear(t.position(), {1, 0, 1});

  Transform& spin = Make("Spin");
  spin.SetEulerAngles({0, 90, 0});
  spin.Rotate({90, 0, 0});  // about its own x, which points along -z
  ExpectVecNear(spin.forward(), -kY);
  Transform& world = Make("World");
  world.SetEulerAngles({0, 90, 0});
  world.Rotate({90, 0, 0}, false);  // about the world's x: forward (+x) stays put
  ExpectVecNear(world.forward(), kX);
}

}  // namespace
}  // namespace engine
