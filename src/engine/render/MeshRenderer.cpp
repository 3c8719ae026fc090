#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MeshFilter::Awake() {
  if (mesh_) return;
  ShapeDesc shapeDesc;
  shapeDesc.shape = shape;
  shapeDesc.size = size;
  shapeDesc.segments = segments;
  shapeDesc.inner = inner;
  shapeDesc.profile = profile;
  shapeDesc.cells = cells;
  shapeDesc.tiling = tiling;
  shapeDesc.seed = static_cast<unsigned>(seed);
  std::string error;
  mesh_ = shapes::Make(shapeDesc, error, &engine().meshes());
  if (!mesh_) Log::Error("MeshFilter on '" + gameObject().name() + "': " + error);
}

void MeshRenderer::Awake() {
  if (!materials_.empty() || materialNames.empty()) return;
  std::vector<MaterialRef> list;
  for (const std::string& name : materialNames) list.push_back(engine().materials().Get(name));
  SetSharedMaterials(std::move(list));
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> list) {
  materials_ = std::move(list);
  instanced_.assign(materials_.size(), false);
}

void MeshRenderer::SetSharedMaterial(MaterialRef m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
}

const std::vector<MaterialRef>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (!instanced_[i] && materials_[i]) materials_[i] = materials_[i]->Clone();
    instanced_[i] = true;
  }
  return materials_;
}

MaterialRef MeshRenderer::material() {
  if (materials_.empty()) return nullptr;
  if (!instanced_[0] && materials_[0]) materials_[0] = materials_[0]->Clone();
  instanced_[0] = true;
  return materials_[0];
}

}  // namespace engine
