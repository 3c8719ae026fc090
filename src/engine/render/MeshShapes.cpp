#include "engine/render/MeshShapes.h"

// Stand-in until the shape builders land: every shape is an empty mesh.
namespace engine::shapes {
MeshRef Make(const ShapeSpec&, std::string&) { return std::make_shared<Mesh>(); }
}  // namespace engine::shapes
