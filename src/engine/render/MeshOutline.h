#pragma once
// The outline of a mesh as seen from a point: the edges where a face turned towards the viewer
// meets one turned away (or where an open surface ends). Drawn as soft lines over the finished
// surfaces, these smooth a moving thing's stepped outline without reading the frame back, which a
// software rasteriser cannot do without waiting for the frame to be filled.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// An edge on an outline: the two vertex indices of the face turned towards the eye, in that
/// face's order (so the edges of one outline run head to tail), and the places they stand for
/// (the same number for every vertex at one place).
struct OutlineEdge {
  uint32_t from, to;
  uint32_t fromPlace, toPlace;
};

class MeshOutline {
 public:
  /// Finds the mesh's edges and the faces on each side, with vertices at the same place taken as
  /// one (a seam of texture coordinates or normals is no edge of the shape). Triangles without
  /// area are left out.
  explicit MeshOutline(const Mesh& mesh);

  /// Appends the edges on the outline seen from `eye` (a point in the mesh's own space); a line
  /// drawn between an edge's vertices takes the normals and texture coordinates of the face seen.
  void Append(const glm::vec3& eye, std::vector<OutlineEdge>& out) const;

  size_t edgeCount() const { return edges_.size(); }

 private:
  // Each edge carries the planes of its two faces (normal, and the normal's dot with the face's
  // points), so the test runs down one array: a face is turned towards the eye when the eye lies
  // above its plane. An open edge's missing face is a plane no point lies above.
  struct Edge {
    glm::vec4 plane[2];
    uint32_t vertex[2][2];  // the edge's two vertex indices as each face has them
    uint32_t place[2][2];   // and the places they stand for
  };
  std::vector<Edge> edges_;
};

}  // namespace engine
