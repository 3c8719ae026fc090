#pragma once
// Meshes made in code: boxes, spheres, cylinders, capsules, lathes (turned shapes), tori and discs
// (rings) and heightfield patches for terrain, plus the turned shapes and flat marks a game names
// itself (a MeshLibrary of lathe outlines and flat outlines, made at the size scene data asks for). Sizes are in units;
// every mesh is centred on its origin unless its function says otherwise. Segment counts are kept
// at 16 to 24 around: the software renderer pays per vertex.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// A shape named in scene data ("box", "sphere", ...) with its parameters.
struct ShapeDesc {
  std::string shape = "box";  ///< box, sphere, cylinder, capsule, lathe, torus, disc, plane, terrain or a named lathe
  glm::vec3 size{1.0f};       ///< the shape's extent along x, y, z in units (a sphere of size 1 has radius 0.5)
  int segments = 20;          ///< around the axis (lathes, spheres, cylinders, tori, discs), usually 16..24
  float inner = 0.0f;         ///< disc: inner radius as a fraction of the outer (0 = full disc);
                              ///< torus: tube radius as a fraction of the ring radius (0 = 0.25)
  std::vector<glm::vec2> profile;  ///< lathe: (radius, height) points from bottom to top
  int cells = 32;             ///< plane and terrain: cells along each side
  float tiling = 1.0f;        ///< texture repeats per unit on planes, terrain and boxes (0: once across)
  unsigned seed = 1;          ///< terrain: the noise seed
};

/// The shapes a game adds by name for scene data ("shape": "vase"): turned shapes, each a (radius,
/// height) outline from bottom to top in units of the shape's size, made as a lathe scaled by the
/// shape's `size` on each axis; and shapes the game builds itself from the size and segment count.
/// One per engine; the game registers into it when the engine starts.
class MeshLibrary {
 public:
  /// Makes a mesh filling `size` (finite and above 0 on every axis) with about `segments` (3..128)
  /// around; nullptr or an empty mesh when it cannot.
  using Builder = std::function<MeshRef(const glm::vec3& size, int segments)>;

  /// Adds (or replaces) the lathe outline `name`. A built-in shape's name ("box") cannot be taken.
  void RegisterLathe(const std::string& name, std::vector<glm::vec2> profile);
  /// Adds (or replaces) the built shape `name` (a lathe of that name is forgotten). A built-in
  /// shape's name cannot be taken.
  void RegisterShape(const std::string& name, Builder builder);
  /// The outline registered as `name`, or nullptr.
  const std::vector<glm::vec2>* Lathe(const std::string& name) const;
  /// The builder registered as `name`, or nullptr.
  const Builder* Shape(const std::string& name) const;
  /// Adds (or replaces) the flat outline `name`: (x, z) points in units of the shape's size, a
  /// polygon every point of which the first point sees (a convex one, or a dart seen from its tip),
  /// made as a flat plate facing +y (a painted mark laid just over a floor). Replaces a lathe of the
  /// same name; a built-in shape's name cannot be taken.
  void RegisterOutline(const std::string& name, std::vector<glm::vec2> outline);
  /// The flat outline registered as `name`, or nullptr.
  const std::vector<glm::vec2>* Outline(const std::string& name) const;
  /// Every registered name, in alphabetical order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::vector<glm::vec2>> lathes_;
  std::map<std::string, Builder> builders_;
  std::map<std::string, std::vector<glm::vec2>> outlines_;
};

namespace shapes {

/// A box of `size`, each face with its own normals and 0..1 texture coordinates (or `tiling` per unit).
MeshRef Box(const glm::vec3& size, float tiling = 0.0f);
/// An ellipsoid filling `size` (a sphere of diameter `size.x` when all three are equal).
MeshRef Sphere(const glm::vec3& size, int segments = 20);
/// A closed cylinder along y, diameter size.x (and size.z), height size.y.
MeshRef Cylinder(const glm::vec3& size, int segments = 20);
/// A capsule along y: diameter size.x, total height size.y (hemispheres included).
MeshRef Capsule(const glm::vec3& size, int segments = 20);
/// A surface of revolution about y through the (radius, height) profile points, bottom to top;
/// closed with flat caps where the profile does not reach the axis. Smooth along the profile except
/// where it turns by more than 60 degrees (a crease). Fewer than two distinct points: an empty mesh.
MeshRef Lathe(const std::vector<glm::vec2>& profile, int segments = 20);
/// A ring in the xz plane: ring radius `radius` (to the tube's centre), tube radius `tube`.
MeshRef Torus(float radius, float tube, int segments = 24, int sides = 12);
/// A flat disc or ring in the xz plane facing +y, outer radius `outer`, inner radius `inner` (0: full).
MeshRef Disc(float outer, float inner = 0.0f, int segments = 24);
/// A flat plate in the xz plane facing +y through the (x, z) `outline` points scaled by `width` and
/// `depth`, fanned from the first point; texture coordinates 0..1 over its bounds. Fewer than three
/// points, a point not finite or no area: an empty mesh.
MeshRef FlatOutline(const std::vector<glm::vec2>& outline, float width, float depth);
/// A flat patch in the xz plane facing +y, `width` by `depth`, `cells` quads a side.
MeshRef Plane(float width, float depth, int cells = 1, float tiling = 0.0f);
/// A terrain patch: `width` by `depth` in xz, `cells` quads a side, heights from `height(x, z)`
/// in units (x, z in the patch's own space), normals from the heights.
MeshRef Heightfield(float width, float depth, int cells, const std::function<float(float, float)>& height,
                    float tiling = 0.0f);
/// Gentle rolling hills for a scene's ground: smooth seeded noise from 0 up to exactly `amplitude`
/// at the highest vertex, falling to 0 at the patch's edges (over the outer fifth) when `flatEdges`.
MeshRef Terrain(float width, float depth, int cells, float amplitude, unsigned seed, float tiling = 0.0f,
                bool flatEdges = false);

/// The mesh for a scene's shape; nullptr and an error text when the shape is unknown or its
/// parameters make no mesh (an empty lathe profile, a size of 0). Names not built in are looked up
/// in `named` (when given): a built shape gets the size and segments as they are; one that builds
/// no triangles is an error.
/// Sizes: box, sphere, cylinder, capsule fill `size`; a named lathe is its outline scaled by `size`
/// on each axis (standing on y = 0), a named built shape what its builder makes of the size and
/// segments; "lathe" uses the profile as given, in units;
/// "torus" has ring radius size.x / 2; "disc" radius size.x / 2; "plane" and "terrain" are size.x by
/// size.z, terrain hills peaking at size.y (0: flat) with flat edges. Segments are clamped to 3..128 and
/// cells to at most 512 (fewer than 1 is an error), so a bad scene file cannot exhaust memory.
MeshRef Make(const ShapeDesc& shapeDesc, std::string& error, const MeshLibrary* named = nullptr);

}  // namespace shapes
}  // namespace engine
