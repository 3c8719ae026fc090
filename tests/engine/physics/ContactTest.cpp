// Contacts: collisions and triggers reported once per touch to both objects, with the other's tag
// and the approach velocity; continuous detection against thin walls; layers that never meet; the
// material of the collider that touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PhysicsFixtures.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// Without a transform the box is centred on the origin and reaches 1 unit each way. A ball of
// radius 0.2 therefore touches it while its centre is within 1.2 along an axis.
std::string Zone() {
  return R"({"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                             {"type": "ContactRecorder"}]})";
}

TEST_F(ContactTest, TriggerReportsEachEntryOnceToBothSides) {
  LoadObjects(Settings(R"("gravity": [0, 0, 0])") + "," + Zone() + "," +
              Ball("Ball", {0, 0, 3}, "", R"("radius": 0.2)"));
  // At 2 units/s for 3 s the ball travels 6 units, from z = 3 to about -3, so it has left the zone
  // before the checks.
  Body("Ball")->SetVelocity({0, 0, -2});
  Steps(150);  // 3 s: in at z = 1.2, out past z = -1.2
  EXPECT_EQ(Recorder("Ball")->triggers, std::vector<std::string>{"Zone"});
  EXPECT_EQ(Recorder("Zone")->triggers, std::vector<std::string>{"Ball"});
  EXPECT_TRUE(Recorder("Ball")->collisions.empty());
  EXPECT_LT(Find("Ball")->transform().position().z, -2.0f) << "a trigger lets bodies pass";
  EXPECT_NEAR(Body("Ball")->velocity().z, -2.0f, 1e-4f);

  // Out and back in: a new entry.
  Body("Ball")->SetVelocity({0, 0, 2});
  // 2 s at 2 units/s brings the ball from about -3 to 1. It crosses -1.2 on the way and ends still
  // inside, so exactly one more entry is due on each side.
  Steps(100);
  EXPECT_EQ(Recorder("Ball")->triggers.size(), 2u);
  EXPECT_EQ(Recorder("Zone")->triggers.size(), 2u);
}

// The ball is moved by its transform, not by a velocity. The first steps run with it outside at z
// = 3, so the entry can only come from the jump to 0.5, and a single step must be enough to notice
// it.
TEST_F(ContactTest, KinematicBodyEntersATrigger) {
  LoadObjects(Zone() + "," + Ball("Ball", {0, 0, 3}, R"("isKinematic": true)", R"("radius": 0.2)"));
  Steps(5);
  Find("Ball")->transform().SetPosition({0, 0, 0.5f});
  Steps(1);
  EXPECT_EQ(Recorder("Zone")->triggers, std::vector<std::string>{"Ball"});
}

TEST_F(ContactTest, CollisionReportsTheOtherTagAndTheApproachVelocity) {
  LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + "," + Floor() + "," +
              Ball("Ball", {0, 1, 0}, "", R"("restitution": 0)"));
  // The ball starts with 0.5 of air below it and needs about 0.1 s, or 5 steps, to land. The
  // remaining steps would expose a touch that is reported again while it lasts.
  Body("Ball")->SetVelocity({0, -5, 0});
  Steps(60);
  auto& ball = Recorder("Ball")->collisions;
  auto& floor = Recorder("Floor")->collisions;
  // The sizes are asserted before element 0 is read, so a missing report fails the test instead of
  // indexing an empty vector.
  ASSERT_EQ(ball.size(), 1u) << "one touch, one report";
  ASSERT_EQ(floor.size(), 1u);
  EXPECT_EQ(ball[0].other.get(), Find("Floor"));
  EXPECT_EQ(ball[0].otherTag, "Lane");
  // The relative velocity is the other object's minus one's own, taken before the impact: 0 - (-5)
  // = 5 for the ball, and the opposite sign for the floor.
  ExpectNear(ball[0].relativeVelocity, {0, 5, 0}, 0.05f, "the floor seen from the ball");
  EXPECT_EQ(floor[0].other.get(), Find("Ball"));
  EXPECT_EQ(floor[0].otherTag, "Ball");
  ExpectNear(floor[0].relativeVelocity, {0, -5, 0}, 0.05f, "the ball seen from the floor");
  EXPECT_NEAR(Body("Ball")->velocity().y, 0.0f, 0.05f) << "it stopped on the floor";
}

// Unlike the floor, the pin is a dynamic body, so the hit changes both velocities. The reports
// must still carry the 4 units/s of the approach and not the speeds left after the impact.
TEST_F(ContactTest, TwoBodiesBothHearTheirCollision) {
  LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + "," + Ball("Ball", {0, 0, 3}) + "," +
              R"({"name": "Pin", "tag": "Pin", "components": [{"type": "Rigidbody"},
                   {"type": "BoxCollider"}, {"type": "ContactRecorder"}]})");
  Body("Ball")->SetVelocity({0, 0, -4});
  Steps(40);
  auto& ball = Recorder("Ball")->collisions;
  auto& pin = Recorder("Pin")->collisions;
  ASSERT_EQ(ball.size(), 1u);
  ASSERT_EQ(pin.size(), 1u);
  EXPECT_EQ(ball[0].otherTag, "Pin");
  EXPECT_EQ(pin[0].otherTag, "Ball");
  ExpectNear(ball[0].relativeVelocity, {0, 0, 4}, 0.05f);
  ExpectNear(pin[0].relativeVelocity, {0, 0, -4}, 0.05f);
  EXPECT_LT(Body("Pin")->velocity().z, -1.0f) << "the hit moved the pin";
}

// Bounces are counted independently from the velocity and then compared with the recorded
// contacts. Missed touches and touches reported twice both break the match.
TEST_F(ContactTest, BouncesAreReportedOncePerTouch) {
  // A short contact distance (0.005) keeps every bounce a clean one, well clear of the floor.
  LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4, "restitutionVelocityThreshold": 2,
                          "contactBreakingThreshold": 0.005)") +
              "," + Floor(R"("restitution": 0.9)") + "," + Ball("Ball", {0, 2, 0}, "", R"("restitution": 0.9)"));
  int bounces = 0;
  float before = 0.0f;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    float vy = Body("Ball")->velocity().y;
    // Both limits keep slow jitter near rest out of the count. The final landing does not rise
    // again, so it is missed here and accounts for the + 1 below.
    if (before < -1.0f && vy > 1.0f) ++bounces;  // falling, then rising: it hit the floor
    before = vy;
  }
  EXPECT_GE(bounces, 3);
  EXPECT_NEAR(Find("Ball")->transform().position().y, 0.5f, 0.002f) << "it comes to rest";
  // Every bounce is a touch of its own, and so is the landing it rests after.
  EXPECT_EQ(static_cast<int>(Recorder("Ball")->collisions.size()), bounces + 1);
  EXPECT_EQ(Recorder("Floor")->collisions.size(), Recorder("Ball")->collisions.size());
}

TEST_F(ContactTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
  struct Case {
    int mode;  // CollisionDetection
    bool passes;
  };
  // Each case loads its own scene, so the recorder starts empty and the ball is back at the
  // origin.
  for (const Case& c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.mode == 1 ? "continuous" : "discrete");
    // One step moves the ball 1.2 units: six times its size, twelve times the wall's thickness.
    LoadObjects(Settings(R"("gravity": [0, 0, 0], "substeps": 1)") + "," +
                R"({"name": "Wall", "transform": {"position": [0, 0, -5]},
                    "components": [{"type": "BoxCollider", "size": [4, 4, 0.1]}]},)" +
                Ball("Ball", {0, 0, 0}, R"("collisionDetection": )" + std::to_string(c.mode), R"("radius": 0.1)"));
    // With one substep the centre goes from z = -4.8 straight to -6.0. The wall fills -4.95 to
    // -5.05, so a ball of radius 0.1 overlaps it at neither position, and only a check along the
    // path can find it.
    Body("Ball")->SetVelocity({0, 0, -60});
    Steps(20);
    float z = Find("Ball")->transform().position().z;
    if (c.passes) {
      EXPECT_LT(z, -6.0f);
    } else {
      EXPECT_GT(z, -5.0f);
      EXPECT_EQ(Recorder("Ball")->collisions.size(), 1u);
    }
  }
}

TEST_F(ContactTest, LayersThatDoNotMeetPassThrough) {
  struct Case {
    int ballLayer, floorLayer;
    bool fallsThrough;
  };
  // Layer 5 meets neither layer 0 nor itself, although the settings name only the pair 8 and 9.
  // The last case shows that ignoring a pair leaves each of its layers colliding with itself.
  const Case cases[] = {{0, 0, false}, {5, 0, true}, {0, 5, true}, {5, 5, true}, {8, 9, true}, {8, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ball layer " + std::to_string(c.ballLayer) + ", floor layer " + std::to_string(c.floorLayer));
    LoadObjects(Settings(R"("gravity": [0, -20, 0], "ignoredLayerPairs": [[8, 9]])") + "," +
                Floor("", R"(, "layer": )" + std::to_string(c.floorLayer)) + "," +
                Ball("Ball", {0, 1, 0}, "", "", R"(, "layer": )" + std::to_string(c.ballLayer)));
    // One second at gravity 20 is a fall of about 10 units, so a ball that passes the floor is far
    // below -2 while one that lands rests at its radius, 0.5.
    Steps(50);
    float y = Find("Ball")->transform().position().y;
    if (c.fallsThrough) {
      EXPECT_LT(y, -2.0f);
      EXPECT_TRUE(Recorder("Ball")->collisions.empty());
    } else {
      EXPECT_NEAR(y, 0.5f, 0.05f);
    }
  }
  // Asks the layer rule directly, without dropping a ball.
  EXPECT_FALSE(world().LayersCollide(engine::kUiLayer, 0));
  EXPECT_FALSE(world().LayersCollide(engine::kUiLayer, engine::kUiLayer));
}

TEST_F(ContactTest, EachColliderOfACompoundBringsItsOwnMaterial) {
  // Two boxes stacked under one body; only the lower one reaches the bouncy floor. Whichever
  // collider comes first, the bounce is the lower box's.
  struct Case {
    // The restitutions are strings because they are spliced into the scene's JSON. The children
    // keep their order, Upper first, and only the values swap, so code that took the first
    // collider's material would fail both cases.
    const char* lower;
    const char* upper;
    bool bounces;
  };
  for (const Case& c : {Case{"1", "0", true}, Case{"0", "1", false}}) {
    SCOPED_TRACE(c.lower);
    LoadObjects(Settings(R"("gravity": [0, -20, 0], "substeps": 4, "restitutionVelocityThreshold": 0.5)") + "," +
                Floor(R"("restitution": 1)") + "," +
                R"({"name": "Body", "transform": {"position": [0, 2.1, 0]}, "components": [{"type": "Rigidbody"}],
                    "children": [
                      {"name": "Upper", "transform": {"position": [0, 0.6, 0]},
                       "components": [{"type": "BoxCollider", "restitution": )" +
                c.upper + R"(}]},
                      {"name": "Lower", "transform": {"position": [0, -0.6, 0]},
                       "components": [{"type": "BoxCollider", "restitution": )" +
                c.lower + R"(}]}]})");
    // Dropped from 0.5 above the floor: it lands at about 4.5 units/s.
    float highest = HighestBounce("Body", 1.1f);
    // At rest the body's origin is at 1.1, the lower box's offset of 0.6 plus its half height of
    // 0.5. HighestBounce counts as landed from a gap below 0.02, so the limit for no bounce has to
    // lie slightly above that.
    if (c.bounces) {
      EXPECT_GT(highest, 0.2f);
    } else {
      EXPECT_LT(highest, 0.03f);
    }
  }
}

}  // namespace
}  // namespace physics_test
