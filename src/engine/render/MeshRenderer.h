#pragma once
// MeshFilter holds the mesh of an object, made from a shape in scene data or set in code.
// MeshRenderer draws it with a list of materials: "the first material" is entry 0, and a mesh
// is drawn once with each material it has (a base colour and a glaze, say). The renderer's enabled
// state is whether it is shown.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

namespace engine {

class MeshFilter : public Component {
 public:
  // Scene data: the shape to make at Awake (ignored once a mesh is set in code).
  std::string shape = "box";
  glm::vec3 size{1.0f};
  int segments = 20;
  float inner = 0.0f;
  std::vector<glm::vec2> profile;
  int cells = 32;
  float tiling = 0.0f;
  int seed = 1;

  void Awake() override;
  const MeshRef& mesh() const { return mesh_; }
  void SetMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

 private:
  MeshRef mesh_;
};

class MeshRenderer : public Component {
 public:
  /// Scene data: material names, looked up in the engine's material library at Awake.
  std::vector<std::string> materialNames;
  bool castShadows = true;
  bool receiveShadows = true;
  /// Texels averaged along a slant (anisotropic filtering) for this renderer's textures, usually 1
  /// (off) or 4..16 for a long floor seen at a grazing angle; plain filtering where the driver lacks it.
  float anisotropy = 1.0f;

  void Awake() override;

  /// The shared materials, entry 0 first.
  const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialRef> list);
  /// Entry 0 of the shared list (nullptr when the list is empty).
  MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  /// Makes `m` entry 0 of the shared list, keeping the rest.
  void SetSharedMaterial(MaterialRef m);
  /// This renderer's own copies: the first call replaces the shared entries with instance copies,
  /// so changes touch this renderer only.
  const std::vector<MaterialRef>& materials();
  /// This renderer's own copy of entry 0 (made on first use); nullptr when the list is empty.
  MaterialRef material();
  /// Replaces the list (the copies given are used as they are).
  void SetMaterials(std::vector<MaterialRef> list) { SetSharedMaterials(std::move(list)); }

 private:
  std::vector<MaterialRef> materials_;
  std::vector<bool> instanced_;  // entry i is this renderer's own copy
};

}  // namespace engine
