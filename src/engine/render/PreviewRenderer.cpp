#include "engine/render/PreviewRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

void Collect(const GameObject& object, const glm::mat4& rootFromWorld, std::vector<PreviewPart>& out) {
  const MeshFilter* filter = object.GetComponent<MeshFilter>();
  const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (filter && renderer && filter->mesh() && !filter->mesh()->indices.empty() && !renderer->sharedMaterials().empty())
    out.push_back({filter->mesh(), renderer->sharedMaterials(), rootFromWorld * object.transform().localToWorldMatrix()});
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), rootFromWorld, out);
}

}  // namespace

std::vector<PreviewPart> PreviewPartsOf(const GameObject& root) {
  std::vector<PreviewPart> parts;
  Collect(root, root.transform().worldToLocalMatrix(), parts);
  return parts;
}

bool MakePreviewTexture(Engine& engine, const std::string& name, const PreviewShot& shot) {
  if (engine.textures().Knows(name)) return true;
  if (shot.parts.empty()) return false;
  Image picture;
  if (!engine.previews().Draw(engine, shot, picture) || picture.empty()) return false;
  engine.textures().Add(name, std::move(picture));
  return true;
}

}  // namespace engine
