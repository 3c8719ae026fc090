// The pin's and the ball's meshes: the pin's outline follows a regulation pin closely enough for a
// smooth silhouette, and its mesh is closed with outward normals; the ball is closed, round and
// every point of it on the sphere, its texture mapped without a pinch or a seam onto the atlas the
// ball textures are painted in; both shapes are known by name in every engine of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/Meshes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "support/TestSupport.h"

namespace content_test {
namespace {

using engine::MeshRef;
using engine::Vertex;

TEST(PinMesh, ProfileIsARegulationOutline) {
  const std::vector<glm::vec2> p = content::PinProfile();
  // Enough points for a smooth outline, few enough that the rack stays cheap to draw.
  ASSERT_GE(p.size(), 30u);
  ASSERT_LE(p.size(), 60u);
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
  // Smooth: no bend of more than 10 degrees from one ring to the next, so the silhouette shows no
  // corners (and the lathe creases none).
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    const glm::vec2 a = glm::normalize(p[i] - p[i - 1]), b = glm::normalize(p[i + 1] - p[i]);
    EXPECT_GT(glm::dot(a, b), std::cos(glm::radians(10.0f))) << "point " << i;
  }
}

// Edges of a mesh with vertices welded by position (a seam or a crease repeats a position with
// other normals or texture coordinates): each edge of a closed surface is met by exactly two
// triangles, once each way.
struct WeldedEdges {
  explicit WeldedEdges(const engine::Mesh& m) {
    std::map<std::tuple<float, float, float>, uint32_t> ids;
    for (const Vertex& v : m.vertices) {
      const glm::vec3 q = glm::round(v.position * 1e5f) / 1e5f;
      weld.push_back(ids.emplace(std::make_tuple(q.x, q.y, q.z), static_cast<uint32_t>(ids.size())).first->second);
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = weld[m.indices[t + k]], b = weld[m.indices[t + (k + 1) % 3]];
        if (a != b) ++directed[{a, b}];
      }
    }
  }
  // The first edge not met once each way, or "" when the surface is closed.
  std::string Open() const {
    for (const auto& [edge, count] : directed) {
      auto back = directed.find({edge.second, edge.first});
      if (count != 1 || back == directed.end() || back->second != 1) {
        return std::to_string(edge.first) + "-" + std::to_string(edge.second) + " x" + std::to_string(count);
      }
    }
    return "";
  }
  std::vector<uint32_t> weld;
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
};

double TriangleArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  return 0.5 * glm::length(glm::cross(b - a, c - a));
}

TEST(PinMesh, IsClosedWithOutwardUnitNormalsAndTheRegulationMeasures) {
  engine::MeshLibrary meshes;
  content::RegisterGameMeshes(meshes);
  engine::ShapeDesc shape;
  shape.shape = "pin";
  shape.size = glm::vec3(15.0f);  // in inches
  shape.segments = 24;
  std::string error;
  MeshRef pin = engine::shapes::Make(shape, error, &meshes);
  ASSERT_TRUE(pin) << error;
  EXPECT_EQ(WeldedEdges(*pin).Open(), "") << "an edge not shared by two triangles";
  // Measured on the mesh: the belly at 4.5 in, the neck at 10 in and the head at 13.5 in.
  auto widthAt = [&](float from, float to, bool widest) {
    float r = widest ? 0.0f : 1e9f;
    for (const Vertex& v : pin->vertices) {
      if (v.position.y < from || v.position.y > to) continue;
      const float d = glm::length(glm::vec2(v.position.x, v.position.z));
      r = widest ? std::max(r, d) : std::min(r, d);
    }
    return 2.0f * r;
  };
  EXPECT_NEAR(widthAt(0.0f, 15.0f, true), 4.766f, 0.01f);
  EXPECT_NEAR(widthAt(4.3f, 4.7f, true), 4.766f, 0.01f) << "the belly is at 4.5 in";
  EXPECT_NEAR(widthAt(8.0f, 12.0f, false), 1.797f, 0.02f) << "the neck";
  EXPECT_NEAR(widthAt(13.0f, 15.0f, true), 2.547f, 0.01f) << "the head";
  EXPECT_NEAR(widthAt(0.0f, 0.001f, true), 2.031f, 0.01f) << "the base";
  double volume = 0.0;
  for (size_t t = 0; t + 2 < pin->indices.size(); t += 3) {
    const Vertex &a = pin->vertices[pin->indices[t]], &b = pin->vertices[pin->indices[t + 1]],
                 &c = pin->vertices[pin->indices[t + 2]];
    volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0;
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;
    const glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
    const glm::vec3 axis(0.0f, std::clamp(mid.y, 0.5f, 14.5f), 0.0f);
    EXPECT_GT(glm::dot(face, mid - axis), 0.0f) << "triangle " << t / 3 << " faces inwards";
    for (const Vertex* v : {&a, &b, &c}) {
      ASSERT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
      // Smooth shading that agrees with the surface: away from the flat base no vertex normal
      // leans more than 20 degrees off its triangle.
      if (mid.y > 0.01f) { EXPECT_GT(glm::dot(v->normal, glm::normalize(face)), std::cos(glm::radians(20.0f))) << t / 3; }
    }
  }
  // The volume the outline sweeps (a stack of frustums; the 24-sided rings hold 1.1 % less): its
  // sign says the surface winds outwards as a whole.
  const std::vector<glm::vec2> p = content::PinProfile();
  double swept = 0.0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double a = 15.0 * p[i].x, b = 15.0 * p[i + 1].x;
    swept += engine::kPi * 15.0 * (p[i + 1].y - p[i].y) * (a * a + a * b + b * b) / 3.0;
  }
  EXPECT_NEAR(volume, 0.9886 * swept, 0.005 * swept);
}

struct BallCase {
  int segments;
  float diameter;
};

class BallMeshTable : public ::testing::TestWithParam<BallCase> {};

TEST_P(BallMeshTable, IsAClosedRoundSphereMappedWithoutAPinch) {
  const BallCase c = GetParam();
  const float r = 0.5f * c.diameter;
  MeshRef ball = content::BallMesh(glm::vec3(c.diameter), c.segments);
  ASSERT_TRUE(ball);
  ASSERT_FALSE(ball->indices.empty());
  EXPECT_EQ(WeldedEdges(*ball).Open(), "") << "an edge not shared by two triangles";
  for (const Vertex& v : ball->vertices) {
    ASSERT_NEAR(glm::length(v.position), r, 1e-5f * r) << "every vertex on the sphere";
    ASSERT_NEAR(glm::dot(v.normal, v.position / r), 1.0f, 1e-5f) << "normals point straight out";
    ASSERT_NEAR(glm::dot(v.normal, glm::vec3(v.tangent)), 0.0f, 1e-4f);
    // The atlas the ball textures are painted in shows, at this vertex's texture coordinates,
    // the colour of the vertex's own direction: the pattern follows the ball.
    const glm::vec3 painted = content::BallAtlasDirection(v.uv);
    ASSERT_LT(glm::length(painted - v.position / r), 1e-4f) << v.uv.x << ", " << v.uv.y;
  }
  // The outline is round: no edge's middle falls inside the sphere by much more than an edge of
  // the polygon of `segments` sides round the equator would.
  const float sag = 1.0f - std::cos(engine::kPi / static_cast<float>(c.segments));
  float worstSag = 0.0f;
  double minArea = 1e9, maxArea = 0.0, minRatio = 1e9, maxRatio = 0.0;
  for (size_t t = 0; t + 2 < ball->indices.size(); t += 3) {
    const Vertex &a = ball->vertices[ball->indices[t]], &b = ball->vertices[ball->indices[t + 1]],
                 &cc = ball->vertices[ball->indices[t + 2]];
    const glm::vec3 mid = (a.position + b.position + cc.position) / 3.0f;
    for (const auto& [p, q] : {std::pair(&a, &b), std::pair(&b, &cc), std::pair(&cc, &a)}) {
      worstSag = std::max(worstSag, 1.0f - glm::length(0.5f * (p->position + q->position)) / r);
    }
    EXPECT_GT(glm::dot(glm::cross(b.position - a.position, cc.position - a.position), mid), 0.0f) << "winds outwards";
    const double area = TriangleArea(a.position, b.position, cc.position);
    const double uvArea = TriangleArea(glm::vec3(a.uv, 0.0f), glm::vec3(b.uv, 0.0f), glm::vec3(cc.uv, 0.0f));
    minArea = std::min(minArea, area);
    maxArea = std::max(maxArea, area);
    minRatio = std::min(minRatio, uvArea / area);
    maxRatio = std::max(maxRatio, uvArea / area);
  }
  EXPECT_LT(worstSag, 2.2f * sag) << "the quads' diagonals are the longest edges, the equator's times sqrt(2)";
  EXPECT_GT(minArea, 0.4 * maxArea) << "no sliver or degenerate triangle";
  // Texture area per surface area stays within a small band: no spot of the ball squeezes its
  // texture together (a pole pinch makes this ratio grow without bound).
  EXPECT_LT(maxRatio, 2.0 * minRatio);
}

INSTANTIATE_TEST_SUITE_P(Content, BallMeshTable,
                         ::testing::Values(BallCase{64, 1.434f}, BallCase{48, 1.0f}, BallCase{8, 2.0f},
                                           BallCase{3, 1.0f}),
                         [](const ::testing::TestParamInfo<BallCase>& info) {
                           return "Segments" + std::to_string(info.param.segments);
                         });

TEST(BallMesh, SegmentsCountRoundTheEquator) {
  for (int segments : {8, 48, 64}) {
    MeshRef ball = content::BallMesh(glm::vec3(1.0f), segments);
    std::set<std::pair<int, int>> around;
    for (const Vertex& v : ball->vertices) {
      if (std::abs(v.position.y) < 1e-6f) around.emplace(std::lround(v.position.x * 1e4f), std::lround(v.position.z * 1e4f));
    }
    EXPECT_EQ(around.size(), static_cast<size_t>(segments)) << segments;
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

TEST(PinMesh, EveryEngineOfTheGameKnowsThePinAndTheBall) {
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
  ASSERT_NE(game.engine().meshes().Shape("ball"), nullptr);
  game.WriteScene("B", R"({"objects": [ { "name": "Ball",
    "components": [ { "type": "MeshFilter", "shape": "ball", "size": [1.434, 1.434, 1.434], "segments": 64 } ] } ]})");
  game.Load("B");
  auto* ball = game.engine().Find("Ball")->GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(ball->mesh());
  EXPECT_NEAR(ball->mesh()->boundsMax.x, 0.717f, 1e-5f);
  EXPECT_NEAR(ball->mesh()->boundsMin.y, -0.717f, 1e-5f);
}

}  // namespace
}  // namespace content_test
