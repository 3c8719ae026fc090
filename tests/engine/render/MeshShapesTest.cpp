// The mesh builders: every shape a scene can name gives a well-formed mesh of the size asked for,
// wound counter-clockwise from outside with normals and tangents that agree with the geometry;
// a game's named lathe is made at the size asked for; terrain is repeatable by seed; bad shape data is refused
// with a message instead of a broken or enormous mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/MeshShapes.h"

namespace render_test {
namespace {

using engine::Mesh;
using engine::MeshRef;
using engine::ShapeDesc;
using engine::Vertex;
namespace shapes = engine::shapes;

constexpr float kPi = 3.14159265f;

ShapeDesc Shape(const std::string& shape, glm::vec3 size, float inner = 0.0f) {
  ShapeDesc s;
  s.shape = shape;
  s.size = size;
  s.inner = inner;
  return s;
}

// Where "outside" is measured from for a triangle centred at m: a point, the axis, the torus' ring.
enum class Outside { Open, Centre, Axis, Ring };

struct ShapeCase {
  std::string name;
  ShapeDesc shapeDesc;
  glm::vec3 min, max;       // expected bounds
  Outside outside;
  float volume = 0.0f;      // analytic volume, 0: only its sign is checked (closed shapes)
  float volumeTolerance = 0.0f;
};

const std::vector<glm::vec2> kVase = {{0.3f, 0.0f}, {0.5f, 0.4f}, {0.35f, 1.0f}, {0.4f, 1.2f}};
// The same outline in units of its height, as a game registers a named lathe.
const std::vector<glm::vec2> kUnitVase = {{0.25f, 0.0f}, {5.0f / 12.0f, 1.0f / 3.0f}, {0.35f / 1.2f, 1.0f / 1.2f},
                                          {1.0f / 3.0f, 1.0f}};

// The named shapes of these tests: a vase, as a game would register its own.
const engine::MeshLibrary& Named() {
  static const engine::MeshLibrary library = [] {
    engine::MeshLibrary l;
    l.RegisterLathe("vase", kUnitVase);
    return l;
  }();
  return library;
}

// Volume of the polygonal profile swept round (a stack of frustums).
float ProfileVolume(const std::vector<glm::vec2>& p) {
  float v = 0.0f;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const float a = p[i].x, b = p[i + 1].x;
    v += kPi * (p[i + 1].y - p[i].y) * (a * a + a * b + b * b) / 3.0f;
  }
  return v;
}

std::vector<ShapeCase> Cases() {
  const glm::vec3 vaseSize(1.2f, 2.4f, 1.2f);
  const float vaseR = 5.0f / 12.0f;  // widest radius of the 1-unit vase
  ShapeDesc lathe = Shape("lathe", glm::vec3(1.0f));
  lathe.profile = kVase;
  ShapeDesc plane = Shape("plane", {4.0f, 0.0f, 2.0f});
  plane.cells = 4;
  ShapeDesc terrain = Shape("terrain", {10.0f, 1.5f, 8.0f});
  terrain.cells = 24;
  const float r = 0.5f, tube = 0.3f * r;
  std::vector<glm::vec2> vase = kUnitVase;
  for (glm::vec2& p : vase) p *= glm::vec2(vaseSize.x, vaseSize.y);
  return {
      {"box", Shape("box", {1.0f, 2.0f, 3.0f}), {-0.5f, -1.0f, -1.5f}, {0.5f, 1.0f, 1.5f}, Outside::Centre, 6.0f,
       1e-4f},
      {"sphere", Shape("sphere", {2.0f, 2.0f, 2.0f}), glm::vec3(-1.0f), glm::vec3(1.0f), Outside::Centre,
       4.0f / 3.0f * kPi, 0.06f},
      {"ellipsoid", Shape("sphere", {1.0f, 3.0f, 2.0f}), {-0.5f, -1.5f, -1.0f}, {0.5f, 1.5f, 1.0f}, Outside::Centre,
       4.0f / 3.0f * kPi * 0.5f * 1.5f * 1.0f, 0.06f},
      {"cylinder", Shape("cylinder", {1.0f, 2.0f, 1.0f}), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, Outside::Axis,
       kPi * 0.25f * 2.0f, 0.03f},
      {"capsule", Shape("capsule", {1.0f, 3.0f, 1.0f}), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, Outside::Axis,
       kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.05f},
      {"namedLathe", Shape("vase", vaseSize), {-vaseR * vaseSize.x, 0.0f, -vaseR * vaseSize.z},
       {vaseR * vaseSize.x, vaseSize.y, vaseR * vaseSize.z}, Outside::Axis, ProfileVolume(vase), 0.03f},
      {"lathe", lathe, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.2f, 0.5f}, Outside::Axis, ProfileVolume(kVase), 0.03f},
      {"torus", Shape("torus", {1.0f, 1.0f, 1.0f}, 0.3f), {-r - tube, -tube, -r - tube}, {r + tube, tube, r + tube},
       Outside::Ring, 2.0f * kPi * kPi * r * tube * tube, 0.1f},
      {"disc", Shape("disc", {2.0f, 1.0f, 2.0f}), {-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, Outside::Open},
      {"ring", Shape("disc", {2.0f, 1.0f, 2.0f}, 0.5f), {-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, Outside::Open},
      {"plane", plane, {-2.0f, 0.0f, -1.0f}, {2.0f, 0.0f, 1.0f}, Outside::Open},
      {"terrain", terrain, {-5.0f, 0.0f, -4.0f}, {5.0f, 1.5f, 4.0f}, Outside::Open},
  };
}

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapesTable : public ::testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override {
    std::string error;
    mesh_ = shapes::Make(GetParam().shapeDesc, error, &Named());
    ASSERT_TRUE(mesh_) << error;
    ASSERT_FALSE(mesh_->indices.empty());
  }

  const Vertex& V(size_t triangle, int corner) const { return mesh_->vertices[mesh_->indices[3 * triangle + corner]]; }
  size_t Triangles() const { return mesh_->indices.size() / 3; }
  glm::vec3 FaceNormal(size_t t) const {
    return glm::cross(V(t, 1).position - V(t, 0).position, V(t, 2).position - V(t, 0).position);
  }

  MeshRef mesh_;
};

TEST_P(MeshShapesTable, IsWellFormed) {
  const Mesh& m = *mesh_;
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const Vertex& v : m.vertices) {
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    ASSERT_NEAR(glm::length(glm::vec3(v.tangent)), 1.0f, 1e-4f);
    ASSERT_NEAR(glm::dot(v.normal, glm::vec3(v.tangent)), 0.0f, 1e-3f);
    ASSERT_TRUE(v.tangent.w == 1.0f || v.tangent.w == -1.0f);
  }
}

TEST_P(MeshShapesTable, FillsTheRequestedBounds) {
  const ShapeCase& c = GetParam();
  const float tolerance = 0.01f * glm::length(c.max - c.min) + 1e-4f;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(mesh_->boundsMin[a], c.min[a], tolerance) << "axis " << a;
    EXPECT_NEAR(mesh_->boundsMax[a], c.max[a], tolerance) << "axis " << a;
  }
}

TEST_P(MeshShapesTable, WindsOutwardWithAgreeingVertexNormals) {
  const ShapeCase& c = GetParam();
  const glm::vec3 lo = mesh_->boundsMin, hi = mesh_->boundsMax;
  size_t outward = 0, counted = 0;
  for (size_t t = 0; t < Triangles(); ++t) {
    const glm::vec3 fn = FaceNormal(t);
    if (glm::length(fn) < 1e-9f) continue;
    const glm::vec3 n = glm::normalize(fn);
    for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(V(t, k).normal, n), 0.0f) << "triangle " << t;
    const glm::vec3 m = (V(t, 0).position + V(t, 1).position + V(t, 2).position) / 3.0f;
    glm::vec3 away;
    switch (c.outside) {
      case Outside::Open: away = glm::vec3(0.0f, 1.0f, 0.0f); break;
      case Outside::Centre: away = m; break;
      case Outside::Axis: {
        // The axis point at the triangle's height, kept inside the ends so the caps count too.
        const float margin = 0.1f * (hi.y - lo.y);
        away = m - glm::vec3(0.0f, std::clamp(m.y, lo.y + margin, hi.y - margin), 0.0f);
        break;
      }
      case Outside::Ring: {
        const float ring = 0.5f * (hi.x - lo.x) - (hi.y - lo.y) * 0.5f;
        away = m - ring * glm::normalize(glm::vec3(m.x, 0.0f, m.z));
        break;
      }
    }
    ++counted;
    if (glm::dot(n, away) > 0.0f) ++outward;
  }
  ASSERT_GT(counted, 0u);
  EXPECT_GE(static_cast<double>(outward), 0.98 * static_cast<double>(counted));
}

// The closed shapes only: a surface with a hole encloses nothing.
class MeshShapesClosed : public MeshShapesTable {};

TEST_P(MeshShapesClosed, EnclosesItsVolume) {
  const ShapeCase& c = GetParam();
  double volume = 0.0;  // divergence theorem over the closed surface
  for (size_t t = 0; t < Triangles(); ++t) {
    volume += glm::dot(V(t, 0).position, glm::cross(V(t, 1).position, V(t, 2).position)) / 6.0;
  }
  EXPECT_GT(volume, 0.0);
  if (c.volume > 0.0f) { EXPECT_NEAR(volume, c.volume, c.volumeTolerance * c.volume); }
}

TEST_P(MeshShapesTable, TangentsFollowTheTextureDirections) {
  size_t checked = 0;
  for (size_t t = 0; t < Triangles(); ++t) {
    const glm::vec3 e1 = V(t, 1).position - V(t, 0).position, e2 = V(t, 2).position - V(t, 0).position;
    const glm::vec2 d1 = V(t, 1).uv - V(t, 0).uv, d2 = V(t, 2).uv - V(t, 0).uv;
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::abs(det) < 1e-9f || glm::length(glm::cross(e1, e2)) < 1e-9f) continue;
    const glm::vec3 dPdu = (e1 * d2.y - e2 * d1.y) / det, dPdv = (e2 * d1.x - e1 * d2.x) / det;
    for (int k = 0; k < 3; ++k) {
      const Vertex& v = V(t, k);
      const glm::vec3 tangent(v.tangent);
      const glm::vec3 bitangent = glm::cross(v.normal, tangent) * v.tangent.w;
      ASSERT_GT(glm::dot(tangent, glm::normalize(dPdu)), 0.0f) << "triangle " << t;
      ASSERT_GT(glm::dot(bitangent, glm::normalize(dPdv)), 0.0f) << "triangle " << t;
    }
    ++checked;
  }
  EXPECT_GT(checked, Triangles() / 2);
}

std::vector<ShapeCase> ClosedCases() {
  std::vector<ShapeCase> closed = Cases();
  closed.erase(std::remove_if(closed.begin(), closed.end(), [](const ShapeCase& c) { return c.outside == Outside::Open; }),
               closed.end());
  return closed;
}

std::string CaseName(const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(MeshShapes, MeshShapesTable, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(MeshShapes, MeshShapesClosed, ::testing::ValuesIn(ClosedCases()), CaseName);

TEST(MeshShapesCreases, BoxFacesAndCylinderCapsKeepHardEdges) {
  MeshRef box = shapes::Box({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(box->vertices.size(), 24u);
  EXPECT_EQ(box->indices.size(), 36u);
  MeshRef cylinder = shapes::Cylinder({1.0f, 1.0f, 1.0f}, 16);
  for (const Vertex& v : cylinder->vertices) {
    const bool cap = std::abs(std::abs(v.normal.y) - 1.0f) < 1e-5f, side = std::abs(v.normal.y) < 1e-5f;
    EXPECT_TRUE(cap || side) << "a normal blended across the rim: " << v.normal.y;
  }
}

TEST(MeshShapesCreases, LatheSplitsOnlySharpCorners) {
  // A gentle 10-degree bend at y = 1, an 80-degree corner at y = 1.3, closed flat on the axis.
  const std::vector<glm::vec2> profile = {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.45f, 1.3f}, {0.0f, 1.3f}};
  const int segments = 16;
  MeshRef m = shapes::Lathe(profile, segments);
  int bend = 0, cornerSide = 0, cornerTop = 0, blended = 0;
  for (const Vertex& v : m->vertices) {
    const float r = glm::length(glm::vec2(v.position.x, v.position.z));
    if (std::abs(v.position.y - 1.0f) < 1e-5f && std::abs(r - 0.5f) < 1e-4f) {
      ++bend;
      EXPECT_GT(v.normal.y, 0.0f);
      EXPECT_LT(v.normal.y, 0.17f);
    }
    if (std::abs(v.position.y - 1.3f) < 1e-5f && std::abs(r - 0.45f) < 1e-4f) {
      if (v.normal.y > 0.999f) {
        ++cornerTop;
      } else if (v.normal.y < 0.2f) {
        ++cornerSide;
      } else {
        ++blended;
      }
    }
  }
  EXPECT_EQ(bend, segments + 1);  // one shared ring
  EXPECT_EQ(cornerSide, segments + 1);
  EXPECT_EQ(cornerTop, segments + 1);
  EXPECT_EQ(blended, 0);
}

TEST(MeshShapesTexture, TiledBoxAndPlaneRepeatPerUnit) {
  MeshRef lane = shapes::Box({1.0f, 0.1f, 18.0f}, 1.0f);
  float topMaxV = 0.0f;
  for (const Vertex& v : lane->vertices) {
    if (v.normal.y > 0.5f) topMaxV = std::max(topMaxV, std::max(v.uv.x, v.uv.y));
  }
  EXPECT_NEAR(topMaxV, 18.0f, 1e-4f);
  MeshRef once = shapes::Box({1.0f, 0.1f, 18.0f});
  for (const Vertex& v : once->vertices) EXPECT_LE(std::max(v.uv.x, v.uv.y), 1.0f + 1e-6f);

  MeshRef plane = shapes::Plane(4.0f, 2.0f, 3, 0.5f);
  glm::vec2 hi(0.0f);
  for (const Vertex& v : plane->vertices) hi = glm::max(hi, v.uv);
  EXPECT_NEAR(hi.x, 2.0f, 1e-5f);
  EXPECT_NEAR(hi.y, 1.0f, 1e-5f);
  EXPECT_EQ(plane->vertices.size(), 16u);
}

TEST(MeshShapesTexture, SphereVRisesFromBottomToTop) {
  MeshRef m = shapes::Sphere(glm::vec3(1.0f), 16);
  for (const Vertex& v : m->vertices) {
    EXPECT_NEAR(v.position.y, 0.5f * std::sin(kPi * (v.uv.y - 0.5f)), 1e-5f);
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
  }
}

TEST(MeshShapesHeightfield, NormalsComeFromTheSlope) {
  // A ramp rising 0.5 per unit along x: every normal is the ramp's, edges included.
  MeshRef ramp = shapes::Heightfield(4.0f, 4.0f, 4, [](float x, float) { return 0.5f * x; });
  const glm::vec3 expected = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
  for (const Vertex& v : ramp->vertices) {
    EXPECT_NEAR(v.position.y, 0.5f * v.position.x, 1e-6f);
    EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-5f);
  }
  // A bowl's normals lean towards its middle.
  MeshRef bowl = shapes::Heightfield(2.0f, 2.0f, 8, [](float x, float z) { return x * x + z * z; });
  for (const Vertex& v : bowl->vertices) {
    if (std::abs(v.position.x) > 0.1f) { EXPECT_LT(v.normal.x * v.position.x, 0.0f); }
  }
}

TEST(MeshShapesNamed, ABuiltShapeGetsItsSizeAndSegmentsAndABadOneSaysWhy) {
  engine::MeshLibrary mine;
  glm::vec3 askedSize(0.0f);
  int askedSegments = 0;
  mine.RegisterBuilder("panel", [&](const glm::vec3& size, int segments) {
    askedSize = size;
    askedSegments = segments;
    return shapes::Box(size);
  });
  mine.RegisterBuilder("nothing", [](const glm::vec3&, int) { return MeshRef(); });
  mine.RegisterBuilder("sphere", [](const glm::vec3& size, int) { return shapes::Box(size); });
  mine.RegisterLathe("vase", kUnitVase);
  EXPECT_EQ(mine.Names(), (std::vector<std::string>{"nothing", "panel", "vase"})) << "a built-in name cannot be taken";
  ASSERT_NE(mine.FindBuilder("panel"), nullptr);
  EXPECT_EQ(mine.FindBuilder("vase"), nullptr);

  std::string error;
  engine::ShapeDesc desc = Shape("panel", glm::vec3(2.0f, 3.0f, 0.5f));
  desc.segments = 500;
  MeshRef panel = shapes::Make(desc, error, &mine);
  ASSERT_TRUE(panel) << error;
  EXPECT_EQ(askedSize, glm::vec3(2.0f, 3.0f, 0.5f));
  EXPECT_EQ(askedSegments, 128) << "segments are clamped before the builder sees them";
  EXPECT_EQ(panel->vertices.size(), 24u);

  EXPECT_EQ(shapes::Make(Shape("panel", glm::vec3(1.0f, 0.0f, 1.0f)), error, &mine), nullptr);
  EXPECT_NE(error.find("shape 'panel': size (1, 0, 1) must be finite and greater than 0"), std::string::npos) << error;
  EXPECT_EQ(shapes::Make(Shape("nothing", glm::vec3(1.0f)), error, &mine), nullptr);
  EXPECT_NE(error.find("shape 'nothing': its builder made no triangles"), std::string::npos) << error;
  EXPECT_EQ(shapes::Make(Shape("sphere", glm::vec3(1.0f)), error, &mine)->vertices.size(),
            shapes::Sphere(glm::vec3(1.0f))->vertices.size()) << "the built-in sphere stays";

  // A builder and a lathe of one name: the later registration wins.
  mine.RegisterBuilder("vase", [](const glm::vec3& size, int) { return shapes::Box(size); });
  EXPECT_EQ(mine.Lathe("vase"), nullptr);
  EXPECT_EQ(shapes::Make(Shape("vase", glm::vec3(1.0f)), error, &mine)->vertices.size(), 24u);
  mine.RegisterLathe("vase", kUnitVase);
  EXPECT_EQ(mine.FindBuilder("vase"), nullptr);
  EXPECT_EQ(mine.Names(), (std::vector<std::string>{"nothing", "panel", "vase"}));
}

TEST(MeshShapesNamed, ALatheIsKnownInTheLibraryItWasRegisteredIntoAndNoBuiltInNameCanBeTaken) {
  engine::MeshLibrary mine, other;
  mine.RegisterLathe("vase", kUnitVase);
  mine.RegisterLathe("box", kUnitVase);
  EXPECT_EQ(mine.Names(), std::vector<std::string>{"vase"});
  EXPECT_EQ(other.Lathe("vase"), nullptr);
  std::string error;
  EXPECT_TRUE(shapes::Make(Shape("vase", glm::vec3(1.0f)), error, &mine)) << error;
  EXPECT_EQ(shapes::Make(Shape("vase", glm::vec3(1.0f)), error, &other), nullptr);
  EXPECT_NE(error.find("unknown shape 'vase'"), std::string::npos) << error;
  EXPECT_EQ(shapes::Make(Shape("vase", glm::vec3(1.0f)), error), nullptr) << "no library, no named shapes";
  // The unknown-shape message lists the named ones too.
  EXPECT_EQ(shapes::Make(Shape("cube", glm::vec3(1.0f)), error, &mine), nullptr);
  EXPECT_NE(error.find("plane, terrain or vase"), std::string::npos) << error;
  // "box" stays the built-in box: eight corners' worth of flat faces, not a lathe.
  MeshRef box = shapes::Make(Shape("box", glm::vec3(1.0f)), error, &mine);
  ASSERT_TRUE(box) << error;
  EXPECT_EQ(box->vertices.size(), 24u);
}

TEST(MeshShapesTerrain, SeededAndFlatAtTheEdges) {
  const float amplitude = 2.0f;
  MeshRef a = shapes::Terrain(20.0f, 12.0f, 32, amplitude, 7, 0.0f, true);
  MeshRef b = shapes::Terrain(20.0f, 12.0f, 32, amplitude, 7, 0.0f, true);
  MeshRef other = shapes::Terrain(20.0f, 12.0f, 32, amplitude, 8, 0.0f, true);
  ASSERT_EQ(a->vertices.size(), b->vertices.size());
  bool differs = false;
  float highest = 0.0f;
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    const glm::vec3 p = a->vertices[i].position;
    ASSERT_EQ(p, b->vertices[i].position);
    differs = differs || p.y != other->vertices[i].position.y;
    highest = std::max(highest, p.y);
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, amplitude + 1e-5f);
    if (std::abs(std::abs(p.x) - 10.0f) < 1e-4f || std::abs(std::abs(p.z) - 6.0f) < 1e-4f) {
      EXPECT_NEAR(p.y, 0.0f, 1e-6f) << "edge at " << p.x << ", " << p.z;
    }
  }
  EXPECT_TRUE(differs) << "another seed gives the same hills";
  EXPECT_NEAR(highest, amplitude, 1e-5f) << "the hills stop short of the amplitude";

  MeshRef open = shapes::Terrain(20.0f, 12.0f, 32, amplitude, 7, 0.0f, false);
  float edgeHighest = 0.0f;
  for (const Vertex& v : open->vertices) {
    if (std::abs(std::abs(v.position.x) - 10.0f) < 1e-4f) edgeHighest = std::max(edgeHighest, v.position.y);
  }
  EXPECT_GT(edgeHighest, 0.0f);
}

TEST(MeshShapesLimits, SegmentsAndCellsAreClamped) {
  std::string error;
  ShapeDesc sphere = Shape("sphere", glm::vec3(1.0f));
  sphere.segments = 1000000;
  MeshRef big = shapes::Make(sphere, error);
  ASSERT_TRUE(big) << error;
  EXPECT_LE(big->vertices.size(), 129u * 65u);
  sphere.segments = 1;
  MeshRef small = shapes::Make(sphere, error);
  ASSERT_TRUE(small) << error;
  EXPECT_GE(small->indices.size(), 3u * 3u);
  ShapeDesc plane = Shape("plane", {1.0f, 0.0f, 1.0f});
  plane.cells = 100000;
  MeshRef field = shapes::Make(plane, error);
  ASSERT_TRUE(field) << error;
  EXPECT_EQ(field->vertices.size(), 513u * 513u);
}

struct BadShape {
  std::string name;
  ShapeDesc shapeDesc;
  std::string mentions;  // the error names the problem
};

void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }

class MeshShapesRefuses : public ::testing::TestWithParam<BadShape> {};

TEST_P(MeshShapesRefuses, WithAClearError) {
  std::string error;
  EXPECT_EQ(shapes::Make(GetParam().shapeDesc, error, &Named()), nullptr);
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

std::vector<BadShape> BadShapes() {
  const float nan = std::nanf("");
  ShapeDesc emptyLathe = Shape("lathe", glm::vec3(1.0f));
  ShapeDesc onePoint = emptyLathe;
  onePoint.profile = {{0.5f, 0.0f}, {0.5f, 0.0f}};
  ShapeDesc onAxis = emptyLathe;
  onAxis.profile = {{0.0f, 0.0f}, {0.0f, 1.0f}};
  ShapeDesc badPoint = emptyLathe;
  badPoint.profile = {{0.5f, 0.0f}, {nan, 1.0f}};
  ShapeDesc noCells = Shape("terrain", {4.0f, 1.0f, 4.0f});
  noCells.cells = 0;
  ShapeDesc badTiling = Shape("plane", {4.0f, 0.0f, 4.0f});
  badTiling.tiling = -1.0f;
  return {
      {"unknown", Shape("cube", glm::vec3(1.0f)), "unknown shape 'cube': use box, sphere"},
      {"zeroSize", Shape("box", {1.0f, 0.0f, 1.0f}), "size"},
      {"nanSize", Shape("sphere", {nan, 1.0f, 1.0f}), "size"},
      {"infiniteNamedLathe", Shape("vase", {1.0f, INFINITY, 1.0f}), "size"},
      {"negativeCylinder", Shape("cylinder", {-1.0f, 1.0f, 1.0f}), "size"},
      {"flatPlane", Shape("plane", {4.0f, 0.0f, 0.0f}), "size"},
      {"emptyLathe", emptyLathe, "two different"},
      {"onePointLathe", onePoint, "two different"},
      {"latheOnAxis", onAxis, "axis"},
      {"latheNaN", badPoint, "profile point 1"},
      {"noCells", noCells, "cells"},
      {"negativeTiling", badTiling, "tiling"},
      {"discAllHole", Shape("disc", glm::vec3(1.0f), 1.0f), "inner"},
      {"torusTooFat", Shape("torus", glm::vec3(1.0f), 3.0f), "inner"},
  };
}

INSTANTIATE_TEST_SUITE_P(MeshShapes, MeshShapesRefuses, ::testing::ValuesIn(BadShapes()),
                         [](const ::testing::TestParamInfo<BadShape>& info) { return info.param.name; });

}  // namespace
}  // namespace render_test
