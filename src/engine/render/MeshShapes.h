#pragma once
// The meshes of the game, made in code: boxes, spheres, cylinders, capsules, lathes (the pin),
// tori and discs (the disk style's rings) and heightfield patches for terrain. Sizes are in units;
// every mesh is centred on its origin unless its function says otherwise. Segment counts are kept
// at 16 to 24 around: the software renderer pays per vertex.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

/// A shape named in scene data ("box", "sphere", ...) with its parameters.
struct ShapeDesc {
  std::string shape = "box";  ///< box, sphere, cylinder, capsule, pin, lathe, torus, disc, plane, terrain
  glm::vec3 size{1.0f};       ///< the shape's extent along x, y, z in units (a sphere of size 1 has radius 0.5)
  int segments = 20;          ///< around the axis (lathes, spheres, cylinders, tori, discs), usually 16..24
  float inner = 0.0f;         ///< disc: inner radius as a fraction of the outer (0 = full disc);
                              ///< torus: tube radius as a fraction of the ring radius (0 = 0.25)
  std::vector<glm::vec2> profile;  ///< lathe: (radius, height) points from bottom to top
  int cells = 32;             ///< plane and terrain: cells along each side
  float tiling = 1.0f;        ///< texture repeats per unit on planes, terrain and boxes (0: once across)
  unsigned seed = 1;          ///< terrain: the noise seed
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
/// The outline of a regulation bowling pin, (radius, height) from the base (height 0) to the
/// crown (height 1), in units of the pin's height; about 24 points.
std::vector<glm::vec2> PinProfile();
/// A bowling pin `height` units tall standing on its base at y = 0, widest about 0.32 * height.
MeshRef Pin(float height, int segments = 20);
/// A ring in the xz plane: ring radius `radius` (to the tube's centre), tube radius `tube`.
MeshRef Torus(float radius, float tube, int segments = 24, int sides = 12);
/// A flat disc or ring in the xz plane facing +y, outer radius `outer`, inner radius `inner` (0: full).
MeshRef Disc(float outer, float inner = 0.0f, int segments = 24);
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
/// parameters make no mesh (an empty lathe profile, a size of 0).
/// Sizes: box, sphere, cylinder, capsule fill `size`; "pin" is the 1-unit pin scaled by `size` on
/// each axis ((h, h, h) is a regulation pin h tall); "lathe" uses the profile as given, in units;
/// "torus" has ring radius size.x / 2; "disc" radius size.x / 2; "plane" and "terrain" are size.x by
/// size.z, terrain hills peaking at size.y (0: flat) with flat edges. Segments are clamped to 3..128 and
/// cells to at most 512 (fewer than 1 is an error), so a bad scene file cannot exhaust memory.
MeshRef Make(const ShapeDesc& shapeDesc, std::string& error);

}  // namespace shapes
}  // namespace engine
