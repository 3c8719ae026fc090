// The pinsetter: its shapes fill the boxes scene data gives them, closed and facing outward; the
// lane-number textures show their numbers; every location scene and the showcase have the hood,
// its badge showing the location's own lane number, and none of it collides, while the lane's own
// kickback, masking, pit and cushion boxes keep the colliders physics was tuned with. A number the
// badge cannot show is said plainly and shows 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Constants.h"
#include "content/MeshesPinsetter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/TextureLibrary.h"
#include "match/LaneNumberPlate.h"
#include "support/TestSupport.h"

namespace content_test {
namespace {

using engine::MeshRef;
using glm::vec3;

TEST(PinsetterMeshes, EachFillsItsBoxIsClosedAndFacesOutward) {
  engine::MeshLibrary meshes;
  content::RegisterPinsetterMeshes(meshes);
  struct Case {
    const char* shape;
    vec3 size, min, max;
  };
  const Case cases[] = {
      {"pinsetter_hood", {11.32f, 4.9f, 13.9f}, {-5.66f, 0.0f, -13.9f}, {5.66f, 4.9f, 0.0f}},
      {"pinsetter_kickback", {0.6f, 7.6f, 14.3f}, {-0.3f, -3.8f, -7.15f}, {0.3f, 3.8f, 7.3f}},  // the fascia 0.15 proud
      {"pinsetter_badge", {2.5f, 1.65f, 0.1f}, {-1.25f, -0.825f, -0.05f}, {1.25f, 0.825f, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    engine::ShapeDesc desc;
    desc.shape = c.shape;
    desc.size = c.size;
    std::string error;
    MeshRef mesh = engine::shapes::Make(desc, error, &meshes);
    ASSERT_TRUE(mesh) << error;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(mesh->boundsMin[i], c.min[i], 1e-4f) << "axis " << i;
      EXPECT_NEAR(mesh->boundsMax[i], c.max[i], 1e-4f) << "axis " << i;
    }
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    EXPECT_LT(mesh->vertices.size(), 400u) << "the software renderer pays per vertex";
    // Every shape is convex: each triangle faces away from the middle of its box, and its vertices'
    // normals lean the same way as the triangle.
    const vec3 middle = 0.5f * (mesh->boundsMin + mesh->boundsMax);
    double area = 0.0;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      const vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
                 d = mesh->vertices[mesh->indices[t + 2]].position;
      const vec3 n = glm::cross(b - a, d - a);
      area += 0.5 * glm::length(n);
      if (glm::length(n) < 1e-7f) continue;
      EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f - middle), 0.0f) << "triangle " << t / 3;
      for (size_t k = 0; k < 3; ++k) {
        const engine::Vertex& v = mesh->vertices[mesh->indices[t + k]];
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(v.normal, glm::normalize(n)), 0.5f) << "triangle " << t / 3;
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
      }
    }
    EXPECT_GT(area, 0.0);
  }
  // The hood's face carries its whole texture once across, from the lip up to the crown.
  engine::ShapeDesc hood;
  hood.shape = "pinsetter_hood";
  hood.size = cases[0].size;
  std::string error;
  MeshRef mesh = engine::shapes::Make(hood, error, &meshes);
  ASSERT_TRUE(mesh);
  float lowV = 1.0f, highV = 0.0f;
  for (const engine::Vertex& v : mesh->vertices)
    if (v.normal.z > 0.3f) lowV = std::min(lowV, v.uv.y), highV = std::max(highV, v.uv.y);
  EXPECT_NEAR(lowV, 0.0f, 0.1f);
  EXPECT_NEAR(highV, 1.0f, 1e-4f);
}

// Dark ink (the digits, the rim) in a column band of the badge's texture, between u0 and u1.
double InkIn(const engine::Image& img, float u0, float u1) {
  int ink = 0, all = 0;
  for (int y = img.height / 4; y < 3 * img.height / 4; ++y)
    for (int x = static_cast<int>(u0 * img.width); x < static_cast<int>(u1 * img.width); ++x, ++all) {
      const uint8_t* p = img.at(x, y);
      if (p[0] + p[1] + p[2] < 200) ++ink;
    }
  return all ? static_cast<double>(ink) / all : 0.0;
}

TEST(PinsetterTextures, EachLaneNumberShowsItsOwnDigits) {
  engine::TextureLibrary library;
  content::RegisterPinsetterTextures(library);
  EXPECT_TRUE(library.Knows("Pinsetter Hood"));
  EXPECT_TRUE(library.Knows("Kickback Panel"));
  for (int n : {content::kFirstLaneNumber, 10, content::kLastLaneNumber}) EXPECT_TRUE(library.Knows(content::LaneNumberTexture(n)));
  for (int n : {0, content::kLastLaneNumber + 1, -3}) EXPECT_FALSE(library.Knows(content::LaneNumberTexture(n)));
  constexpr int kSize = 96;
  std::vector<std::vector<uint8_t>> seen;
  for (int n : {1, 7, 8, 10, 11, 42, 99}) {
    SCOPED_TRACE(n);
    const engine::Image img = library.Make(content::LaneNumberTexture(n), kSize).albedo;
    ASSERT_EQ(img.width, kSize);
    // The digits sit in the middle of the plaque: ink there, none in the cream beside them.
    EXPECT_GT(InkIn(img, 0.3f, 0.7f), 0.05);
    EXPECT_LT(InkIn(img, 0.14f, 0.2f), 0.02);
    EXPECT_LT(InkIn(img, 0.8f, 0.86f), 0.02);
    if (n >= 10) {
      EXPECT_GT(InkIn(img, 0.3f, 0.5f), 0.05) << "the tens";
      EXPECT_GT(InkIn(img, 0.5f, 0.7f), 0.05) << "the ones";
    }
    for (const auto& other : seen) EXPECT_FALSE(other == img.rgba) << "two numbers drawn alike";
    seen.push_back(img.rgba);
  }
}

// ---- in the scenes ----

// The boxes physics was tuned with (the lane's own kickbacks, masking, pit and cushion): size.
struct TunedBox {
  const char* path;
  vec3 size;
};
const TunedBox kTunedBoxes[] = {{"Kickback L", {0.6f, 7.6f, 14.3f}}, {"Kickback R", {0.6f, 7.6f, 14.3f}},
                                {"Masking", {11.32f, 2.2f, 0.5f}},  {"Pit", {10.12f, 1.0f, 5.49f}},
                                {"Cushion", {10.12f, 6.0f, 0.49f}}};

void ExpectNoCollider(engine::GameObject& o) {
  EXPECT_EQ(o.GetComponent<engine::Collider>(), nullptr) << o.name() << " must not collide";
  for (engine::Transform* child : o.transform().children()) ExpectNoCollider(child->gameObject());
}

void ExpectPinsetter(engine::Engine& engine, const std::string& lane, int number) {
  engine::GameObject* pinsetter = engine.Find(lane + "/Pinsetter");
  ASSERT_NE(pinsetter, nullptr) << lane;
  ExpectNoCollider(*pinsetter);
  engine::GameObject* hood = engine.Find(lane + "/Pinsetter/Hood");
  ASSERT_NE(hood, nullptr);
  auto* hoodMesh = hood->GetComponent<engine::MeshFilter>();
  ASSERT_NE(hoodMesh, nullptr);
  EXPECT_TRUE(hoodMesh->mesh()) << "the hood's shape was made";
  engine::GameObject* badge = engine.Find(lane + "/Pinsetter/Lane Number");
  ASSERT_NE(badge, nullptr);
  auto* plate = badge->GetComponent<LaneNumberPlate>();
  auto* renderer = badge->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(plate && renderer);
  EXPECT_EQ(plate->shown(), number);
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_EQ(renderer->sharedMaterial()->texture, content::LaneNumberTexture(number));
  EXPECT_TRUE(engine.textures().Knows(renderer->sharedMaterial()->texture));
  EXPECT_TRUE(engine.Find(lane + "/Pinsetter/Hood")->activeInHierarchy());
}

TEST(PinsetterScenes, EveryLocationHasItsOwnLaneNumberAndTheTunedBoxesCollideAsBefore) {
  int number = 0;
  for (const Constants::Location& location : Constants::Locations) {
    ++number;
    const std::string scene(location.scene);
    SCOPED_TRACE(scene);
    testing_support::TestGame game(true);
    game.Load(scene);
    game.RunFrames(1);
    ExpectPinsetter(game.engine(), "Match/Lane", number);
    for (const TunedBox& box : kTunedBoxes) {
      engine::GameObject* o = game.engine().Find(std::string("Match/Lane/") + box.path);
      ASSERT_NE(o, nullptr) << box.path;
      auto* collider = o->GetComponent<engine::BoxCollider>();
      ASSERT_NE(collider, nullptr) << box.path;
      EXPECT_EQ(collider->size(), box.size) << box.path;
      EXPECT_FALSE(collider->isTrigger()) << box.path;
    }
  }
  testing_support::TestGame showcase(true);
  showcase.Load("Showcase");
  showcase.RunFrames(1);
  ExpectPinsetter(showcase.engine(), "Showcase Lane/Lane", 1);
}

TEST(PinsetterScenes, ANumberTheBadgeCannotShowIsLoggedAndShowsOne) {
  testing_support::TestGame game;
  for (int bad : {0, -4, 100}) {
    SCOPED_TRACE(bad);
    engine::LogCapture log;
    game.WriteScene("Badge", R"({"objects": [{"name": "Badge", "components": [
      {"type": "MeshFilter", "shape": "pinsetter_badge", "size": [2.5, 1.65, 0.1]},
      {"type": "MeshRenderer", "materials": ["Lane Number"]},
      {"type": "LaneNumberPlate", "number": )" + std::to_string(bad) + "}]}]}");
    game.Load("Badge");
    auto* plate = game.engine().Find("Badge")->GetComponent<LaneNumberPlate>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->shown(), 1);
    EXPECT_TRUE(log.Contains("lane number " + std::to_string(bad) + " on 'Badge' is not 1..99: showing 1"));
    plate->SetNumber(37);
    EXPECT_EQ(plate->shown(), 37);
    EXPECT_EQ(game.engine().Find("Badge")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->texture,
              "Lane Number 37");
  }
  // The badge without a renderer to paint does nothing, and says nothing is wrong with the number.
  engine::LogCapture log;
  game.WriteScene("Bare", R"({"objects": [{"name": "Bare", "components": [{"type": "LaneNumberPlate", "number": 4}]}]})");
  game.Load("Bare");
  EXPECT_EQ(game.engine().Find("Bare")->GetComponent<LaneNumberPlate>()->shown(), 0);
  EXPECT_FALSE(log.Contains("lane number"));
}

}  // namespace
}  // namespace content_test
