#include "engine/render/PreviewRenderer.h"

#include <algorithm>
#include <chrono>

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

std::vector<bool> MakePreviewTextures(Engine& engine, const std::vector<NamedPreview>& previews) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> textures;
  for (const NamedPreview& p : previews) {
    if (engine.textures().Knows(p.name)) continue;
    for (const PreviewPart& part : p.shot.parts)
      for (const MaterialRef& m : part.materials)
        if (m && !m->texture.empty()) textures.push_back(m->texture);
  }
  if (!textures.empty() && !dynamic_cast<NullPreviewRenderer*>(&engine.previews())) engine.textures().Prepare(textures);
  // The new looks, each once, drawn together.
  std::vector<const PreviewShot*> shots;
  std::vector<std::string> names;
  for (const NamedPreview& p : previews) {
    if (engine.textures().Knows(p.name) || p.shot.parts.empty()) continue;
    if (std::find(names.begin(), names.end(), p.name) != names.end()) continue;
    names.push_back(p.name);
    shots.push_back(&p.shot);
  }
  if (!shots.empty()) {
    std::vector<Image> pictures;
    engine.previews().DrawAll(engine, shots, pictures);
    for (size_t i = 0; i < pictures.size(); ++i)
      if (!pictures[i].empty()) engine.textures().Add(names[i], std::move(pictures[i]));
  }
  engine.previews().AddMakeSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  std::vector<bool> made;
  made.reserve(previews.size());
  for (const NamedPreview& p : previews) made.push_back(engine.textures().Knows(p.name));
  return made;
}

}  // namespace engine
