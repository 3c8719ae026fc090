// What a ball meets besides the lane: the decorative ball return, the surfaces that spawn impact
// effects, and the lower floor that slides into place before the match begins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "match/BallTubeScript.h"
#include "match/BowlingScript.h"
#include "match/HitMeshColliderScript.h"
#include "match/HitSurfaceScript.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

/// Marks the copies of the impact effect.
class ImpactMarker : public engine::Component {};

class SurfacesTest : public ::testing::Test {
 protected:
  SurfacesTest() {
    engine().registry().Add<ImpactMarker>("ImpactMarker");
    game_.WriteTemplate("splash", R"({"name": "Splash", "components": [{"type": "ImpactMarker"}]})");
  }
  void LoadObjects(const std::string& entries) {
    game_.WriteScene("Test", R"({"objects": [)" + entries + "]}");
    game_.Load("Test");
  }
  engine::Engine& engine() { return game_.engine(); }
  std::vector<engine::GameObject*> Splashes() {
    std::vector<engine::GameObject*> out;
    for (ImpactMarker* m : engine().scene().FindObjectsOfType<ImpactMarker>()) out.push_back(&m->gameObject());
    return out;
  }
  TestGame game_;
};

// 1 when two rotations are the same (either sign of the quaternion).
float Alignment(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)); }

// ---- ball return ----

std::string TubeScene(const std::string& mats) {
  return R"(
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, 0, 0]}]},
  {"name": "Dummy", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.3},
                  {"type": "MeshRenderer", "materials": ["start", "glaze"]}]},
  {"name": "Tube", "transform": {"position": [0, 1, 3]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]},
                  {"type": "BallTubeScript", "ball": "Dummy", "interval": 1.5, "mats": )" +
         mats + "}]}";
}

// The ball's first material after every arrival at the tube's trigger, over `seconds`.
std::vector<std::string> Arrivals(TestGame& game, float seconds, std::vector<glm::vec3>* positions) {
  engine::GameObject* dummy = game.engine().Find("Dummy");
  auto* renderer = dummy->GetComponent<engine::MeshRenderer>();
  auto* body = dummy->GetComponent<engine::Rigidbody>();
  std::vector<std::string> seen;
  bool wasKinematic = true;
  const float end = game.engine().time().time() + seconds;
  while (game.engine().time().time() < end) {
    game.RunFrames(1);
    if (body->isKinematic() && !wasKinematic) {  // it just arrived and was sent back
      seen.push_back(renderer->sharedMaterial()->name);
      if (positions) positions->push_back(dummy->transform().position());
      EXPECT_EQ(renderer->sharedMaterials().size(), 2u) << "only the first material changes";
      EXPECT_EQ(renderer->sharedMaterials()[1]->name, "glaze");
    }
    wasKinematic = body->isKinematic();
  }
  return seen;
}

TEST_F(SurfacesTest, TheBallReturnCyclesItsMaterialsFromTheSecondOn) {
  LoadObjects(TubeScene(R"(["m0", "m1", "m2"])"));
  std::vector<glm::vec3> positions;
  std::vector<std::string> seen = Arrivals(game_, 6.3f, &positions);
  EXPECT_EQ(seen, (std::vector<std::string>{"m2", "m0", "m1", "m2"}));
  for (const glm::vec3& p : positions) {
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << "sent back to its start";
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
  }
}

TEST_F(SurfacesTest, ABallReturnWithoutMaterialsStillSendsTheBallBack) {
  LoadObjects(TubeScene("[]"));
  std::vector<std::string> seen = Arrivals(game_, 3.2f, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "start"}));
}

// ---- impact surfaces ----

std::string SurfaceScene(const std::string& surfaceType, const std::string& rotation, const std::string& effect) {
  return R"(
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -20, 0]}]},
  {"name": "Surface", "transform": {"rotation": )" +
         rotation + R"(}, "components": [)" + surfaceType + R"(,
     {"type": ")" + (surfaceType.find("MeshCollider") != std::string::npos ? "HitMeshColliderScript" : "HitSurfaceScript") +
         R"(", "effectPrefab": )" + effect + R"(}]},
  {"name": "Plain", "transform": {"position": [10, 0, 0]}},
  {"name": "Ball", "transform": {"position": [1, 3, -1]},
   "components": [{"type": "Rigidbody", "mass": 8.5}, {"type": "SphereCollider", "radius": 0.5}]})";
}

constexpr const char* kBoxTrigger = R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]})";
// A closed 4 x 1 x 4 box as a triangle mesh.
constexpr const char* kMeshTrigger = R"({"type": "MeshCollider", "isTrigger": true,
  "vertices": [[-2, -0.5, -2], [2, -0.5, -2], [2, -0.5, 2], [-2, -0.5, 2],
               [-2, 0.5, -2], [2, 0.5, -2], [2, 0.5, 2], [-2, 0.5, 2]],
  "triangles": [0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2,
                2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0]})";

TEST_F(SurfacesTest, ABodyFallingIntoASurfaceSpawnsOneEffectOnTheSurfaceFacingUp) {
  struct SurfaceCase {
    const char* what;
    const char* collider;
    const char* rotation;
    glm::vec3 effectEuler;  // the spawned effect's rotation
  };
  const SurfaceCase cases[] = {
      {"a flat box surface tips its effect up", kBoxTrigger, "[0, 0, 0]", {-90, 0, 0}},
      {"a turned box surface keeps its turn", kBoxTrigger, "[0, 90, 0]", {-90, 90, 0}},
      {"a mesh surface keeps its own rotation", kMeshTrigger, "[0, 90, 0]", {0, 90, 0}},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadObjects(SurfaceScene(c.collider, c.rotation, "\"splash\""));
    game_.RunSeconds(1.0f);
    std::vector<engine::GameObject*> splashes = Splashes();
    ASSERT_EQ(splashes.size(), 1u) << "one entry, one effect";
    engine::GameObject& splash = *splashes.front();
    EXPECT_EQ(splash.transform().parent(), nullptr);
    // Where the falling ball met the top of the surface: its x and z, the top at y = 0.5.
    const glm::vec3 p = splash.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.06f);
    EXPECT_NEAR(p.z, -1.0f, 0.01f);
    EXPECT_NEAR(Alignment(splash.transform().rotation(), engine::EulerToQuat(c.effectEuler)), 1.0f, 1e-4f);
  }
  // -90 about x turns the effect's +z straight up from a flat surface.
  const glm::vec3 up = engine::EulerToQuat(glm::vec3(-90, 0, 0)) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(SurfacesTest, SurfacesSkipContactsTheyCannotPlace) {
  struct SkipCase {
    const char* what;
    const char* collider;
    const char* effect;
    bool plainObjectSpawns;  // an entering object without a rigid body
    bool ballSpawns;
  };
  const SkipCase cases[] = {
      {"a box surface wants a rigid body", kBoxTrigger, "\"splash\"", false, true},
      {"a box surface without its effect", kBoxTrigger, "null", false, false},
      {"a box script without a box collider",
       R"({"type": "SphereCollider", "isTrigger": true, "radius": 2})", "\"splash\"", false, false},
      {"a mesh surface takes any object", kMeshTrigger, "\"splash\"", true, true},
      {"a mesh surface without its effect", kMeshTrigger, "null", false, false},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadObjects(SurfaceScene(c.collider, "[0, 0, 0]", c.effect));
    game_.RunFrames(1);
    engine::GameObject* surface = engine().Find("Surface");
    engine::GameObject* plain = engine().Find("Plain");
    // An object with no body never takes part in a contact: hand it over as the engine would.
    for (engine::Component* comp : std::vector<engine::Component*>{surface->GetComponent<HitSurfaceScript>(),
                                                                    surface->GetComponent<HitMeshColliderScript>()})
      if (comp) comp->OnTriggerEnter(*plain);
    std::vector<engine::GameObject*> splashes = Splashes();
    ASSERT_EQ(splashes.size(), c.plainObjectSpawns ? 1u : 0u);
    if (c.plainObjectSpawns) {
      const glm::vec3 p = splashes.front()->transform().position();
      EXPECT_NEAR(p.x, 2.0f, 0.06f) << "the side of the surface nearest to the object";
      EXPECT_NEAR(p.y, 0.0f, 1e-4f);
      EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    }
    game_.RunSeconds(1.0f);
    EXPECT_EQ(Splashes().size(), (c.plainObjectSpawns ? 1u : 0u) + (c.ballSpawns ? 1u : 0u));
  }
}

// ---- lower floor ----

TEST_F(SurfacesTest, TheLowerFloorMovesOneSecondAfterStartAndArrivesTwoLaterThenLetsTheMatchBegin) {
  for (bool withController : {true, false}) {
    SCOPED_TRACE(withController ? "with its controller" : "without one");
    LoadObjects(std::string(R"(
      {"name": "Controller", "tag": "BowlingScript", "components": [{"type": "BowlingScript", "enabled": false,
         "ballPrefab": "splash", "diskPrefab": "splash", "bowlingSetGroup": "Controller/Rack", "startObject": "Controller/Spot"}],
       "children": [{"name": "Rack"}, {"name": "Spot"}]},
      {"name": "LowerFloor", "transform": {"position": [0, -6, 0]},
       "components": [{"type": "MoveLowerFloorScript", "toLoc": [0, 0, 0], "player": )") +
                (withController ? "\"Controller\"" : "null") + "}]}");
    auto* controller = engine().Find("Controller")->GetComponent<BowlingScript>();
    engine::GameObject* floor = engine().Find("LowerFloor");
    const float sceneStart = engine().time().time();
    float movedAt = -1.0f, arrivedAt = -1.0f, midwayY = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
      game_.RunFrames(1);
      const float t = engine().time().time() - sceneStart;
      const float y = floor->transform().position().y;
      if (movedAt < 0.0f && y != -6.0f) movedAt = t;
      if (std::abs(t - 2.0f) < 0.5f / 60.0f) midwayY = y;
      if (arrivedAt < 0.0f && y == 0.0f) arrivedAt = t;
      if (arrivedAt < 0.0f) {
        ASSERT_FALSE(controller->hasMoveLowerFloor) << "told before arriving, at " << t;
      }
    }
    EXPECT_NEAR(movedAt, 1.0f, 2.5f / 60.0f);
    EXPECT_NEAR(arrivedAt, 3.0f, 2.5f / 60.0f);
    EXPECT_NEAR(midwayY, -3.0f, 0.2f) << "an even pace";
    EXPECT_EQ(controller->hasMoveLowerFloor, withController);
  }
}

}  // namespace
