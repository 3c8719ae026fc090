// The outline a mesh shows from a point: the edges between a face turned towards the viewer and
// one turned away, or the border of an open surface, found over welded seams.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshOutline.h"
#include "engine/render/MeshShapes.h"

namespace render_test {
namespace {

using engine::Mesh;
using engine::MeshOutline;
namespace shapes = engine::shapes;

// The outline's edges as pairs of positions, so seams' duplicate vertices compare as one.
struct Place {
  int x, y, z;
  bool operator<(const Place& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
};
Place At(const glm::vec3& p) { return {int(std::lround(p.x * 1000)), int(std::lround(p.y * 1000)), int(std::lround(p.z * 1000))}; }

// The outline's edges as vertex indices, two an edge.
std::vector<uint32_t> Flat(const std::vector<engine::OutlineEdge>& edges) {
  std::vector<uint32_t> out;
  for (const auto& e : edges) {
    out.push_back(e.from);
    out.push_back(e.to);
  }
  return out;
}

std::vector<uint32_t> Outline(const Mesh& mesh, const glm::vec3& eye) {
  MeshOutline outline(mesh);
  std::vector<engine::OutlineEdge> out;
  outline.Append(eye, out);
  return Flat(out);
}

// How many outline edges meet at each place.
std::map<Place, int> Degrees(const Mesh& mesh, const std::vector<uint32_t>& lines) {
  std::map<Place, int> d;
  for (uint32_t i : lines) ++d[At(mesh.vertices[i].position)];
  return d;
}

TEST(MeshOutline, ABoxShowsTheRimOfTheFacesTurnedTowardsTheEye) {
  const auto box = shapes::Box({1, 1, 1});
  const struct {
    const char* what;
    glm::vec3 eye;
    size_t edges;
  } cases[] = {
      {"square on: the front face's four sides", {0, 0, 5}, 4},
      {"over an edge: two faces, six sides", {0, 5, 5}, 6},
      {"from a corner: three faces, a hexagon", {5, 5, 5}, 6},
      {"from inside: every face turned away", {0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = Outline(*box, c.eye);
    ASSERT_EQ(lines.size() % 2, 0u);
    EXPECT_EQ(lines.size() / 2, c.edges);
    for (const auto& [place, n] : Degrees(*box, lines)) EXPECT_EQ(n, 2) << "the outline is one closed loop";
    // Each line's ends are the vertices of the face seen, so the line takes that face's shading.
    for (size_t k = 0; k < lines.size(); k += 2) {
      const glm::vec3 n = box->vertices[lines[k]].normal;
      EXPECT_EQ(n, box->vertices[lines[k + 1]].normal);
      EXPECT_GT(glm::dot(n, c.eye - box->vertices[lines[k]].position), 0.0f);
    }
  }
}

TEST(MeshOutline, ASphereOutlinesOneRingAndItsSeamsAreNoEdges) {
  const auto sphere = shapes::Sphere({1, 1, 1}, 24);
  const MeshOutline outline(*sphere);
  // Every edge of a closed sphere lies between two faces (three sides a triangle, two triangles an
  // edge): an unwelded texture seam would add open edges, and an open edge along the seam would
  // show in the outline from the front, far from the rim.
  EXPECT_LE(outline.edgeCount(), sphere->indices.size() / 2);
  std::vector<engine::OutlineEdge> edges;
  outline.Append({0, 0, 10}, edges);
  const std::vector<uint32_t> lines = Flat(edges);
  ASSERT_FALSE(lines.empty());
  // The edges run head to tail: each edge's end is where exactly one edge begins.
  std::map<uint32_t, int> starts;
  for (const auto& e : edges) ++starts[e.fromPlace];
  for (const auto& e : edges) EXPECT_EQ(starts[e.toPlace], 1);
  for (const auto& [place, n] : Degrees(*sphere, lines)) EXPECT_EQ(n % 2, 0) << "open ends in the outline";
  for (uint32_t i : lines) EXPECT_LT(std::abs(sphere->vertices[i].position.z), 0.2f) << "an outline edge far from the rim";
}

TEST(MeshOutline, AnOpenSurfacesBorderIsItsOutlineFromTheSideItFaces) {
  const auto plane = shapes::Plane(2, 2);  // facing up
  EXPECT_EQ(Outline(*plane, {0, 3, 0}).size() / 2, 4u);
  EXPECT_TRUE(Outline(*plane, {0, -3, 0}).empty());
}

TEST(MeshOutline, TrianglesWithoutAreaAndBadIndicesAreLeftOut) {
  Mesh mesh;
  mesh.vertices.resize(4);
  mesh.vertices[0].position = {0, 0, 0};
  mesh.vertices[1].position = {1, 0, 0};
  mesh.vertices[2].position = {0, 1, 0};
  mesh.vertices[3].position = {1, 0, 0};  // the same place as vertex 1
  mesh.indices = {0, 1, 2, 0, 1, 3, 0, 2, 99};
  const MeshOutline outline(mesh);
  EXPECT_EQ(outline.edgeCount(), 3u);
  EXPECT_EQ(Outline(mesh, {0.2f, 0.2f, 1}).size() / 2, 3u);
}

}  // namespace
}  // namespace render_test
