#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool UiDrawList::Visible(const ColorVertex* t) const {
  glm::vec4 c[3];
  for (int i = 0; i < 3; ++i) c[i] = viewProj_ * glm::vec4(t[i].position, 1.0f);
  // Wholly beyond one side of the view volume (the interface cameras are orthographic: w is 1).
  for (int axis = 0; axis < 2; ++axis) {
    if (c[0][axis] > c[0].w && c[1][axis] > c[1].w && c[2][axis] > c[2].w) return false;
    if (c[0][axis] < -c[0].w && c[1][axis] < -c[1].w && c[2][axis] < -c[2].w) return false;
  }
  glm::vec3 e1 = t[1].position - t[0].position, e2 = t[2].position - t[0].position;
  return glm::dot(glm::cross(e1, e2), glm::cross(e1, e2)) > 1e-20f;
}

void UiDrawList::Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices,
                     size_t count) {
  if (count == 0) return;
  auto batch = [&]() -> std::vector<ColorVertex>& {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().textureVersion != version)
      batches_.push_back(UiBatch{texture, version, {}});
    return batches_.back().vertices;
  };
  if (!cull_) {
    std::vector<ColorVertex>& out = batch();
    out.insert(out.end(), vertices, vertices + count);
    return;
  }
  for (size_t i = 0; i + 2 < count; i += 3)
    if (Visible(vertices + i)) {
      std::vector<ColorVertex>& out = batch();
      out.insert(out.end(), vertices + i, vertices + i + 3);
    }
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
