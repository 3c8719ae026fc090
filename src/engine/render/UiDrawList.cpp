#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void UiDrawList::Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices,
                     size_t count) {
  if (count == 0) return;
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().textureVersion != version)
    batches_.push_back(UiBatch{texture, version, {}});
  batches_.back().vertices.insert(batches_.back().vertices.end(), vertices, vertices + count);
}

void UiDrawList::AddQuad(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex& a,
                         const ColorVertex& b, const ColorVertex& c, const ColorVertex& d) {
  const ColorVertex v[6] = {a, b, c, a, c, d};
  Add(texture, version, v, 6);
}

size_t UiDrawList::vertexCount() const {
  size_t n = 0;
  for (const UiBatch& b : batches_) n += b.vertices.size();
  return n;
}

namespace {

void Walk(GameObject& o, std::vector<UiDrawable*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* d = dynamic_cast<UiDrawable*>(c.get()); d && d->isActiveAndEnabled()) out.push_back(d);
  for (Transform* child : o.transform().children()) Walk(child->gameObject(), out);
}

}  // namespace

std::vector<UiDrawable*> UiDrawablesInOrder(Engine& engine) {
  std::vector<UiDrawable*> out;
  for (GameObject* root : engine.scene().Roots()) Walk(*root, out);
  std::stable_sort(out.begin(), out.end(), [](UiDrawable* a, UiDrawable* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
