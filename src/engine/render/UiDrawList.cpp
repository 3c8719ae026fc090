#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

UiDrawList::Placement UiDrawList::Place(const ColorVertex* vertices, size_t count) const {
  glm::vec3 lo(vertices[0].position), hi(lo);
  for (size_t i = 1; i < count; ++i) {
    lo = glm::min(lo, vertices[i].position);
    hi = glm::max(hi, vertices[i].position);
  }
  // Inside the view volume's sides is a set of linear conditions on the point, so a box whose
  // corners all meet them holds nothing off the screen, and one whose corners all fail the same
  // condition holds nothing on it.
  bool inside = true;
  int beyond[4] = {0, 0, 0, 0};  // corners past the right, left, top and bottom sides
  for (int k = 0; k < 8; ++k) {
    glm::vec4 c = viewProj_ * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f);
    if (std::fabs(c.x) > c.w || std::fabs(c.y) > c.w) inside = false;
    beyond[0] += c.x > c.w;
    beyond[1] += c.x < -c.w;
    beyond[2] += c.y > c.w;
    beyond[3] += c.y < -c.w;
  }
  if (inside) return Placement::OnScreen;
  for (int side : beyond)
    if (side == 8) return Placement::OffScreen;
  return Placement::Across;
}

bool UiDrawList::Visible(const ColorVertex* t, bool onScreen) const {
  // Clear at all three corners is clear all over: the widget colour's alpha scales the texture's,
  // and the interface blends by source alpha, so such a triangle changes no pixel.
  if (t[0].color.w <= 0.0f && t[1].color.w <= 0.0f && t[2].color.w <= 0.0f) return false;
  if (!onScreen) {
    glm::vec4 c[3];
    for (int i = 0; i < 3; ++i) c[i] = viewProj_ * glm::vec4(t[i].position, 1.0f);
    // Wholly beyond one side of the view volume (the interface cameras are orthographic: w is 1).
    for (int axis = 0; axis < 2; ++axis) {
      if (c[0][axis] > c[0].w && c[1][axis] > c[1].w && c[2][axis] > c[2].w) return false;
      if (c[0][axis] < -c[0].w && c[1][axis] < -c[1].w && c[2][axis] < -c[2].w) return false;
    }
  }
  glm::vec3 e1 = t[1].position - t[0].position, e2 = t[2].position - t[0].position;
  return glm::dot(glm::cross(e1, e2), glm::cross(e1, e2)) > 1e-20f;
}

namespace {

// The middle of an image's solid white block, in the interface's uv (0, 0 at the top left).
glm::vec2 SolidUv(const Image& image) {
  float half = image.solidSize * 0.5f;
  return {(image.solidX + half) / static_cast<float>(image.width), (image.solidY + half) / static_cast<float>(image.height)};
}

}  // namespace

std::vector<ColorVertex>& UiDrawList::BatchFor(const std::shared_ptr<const Image>& texture, uint64_t version,
                                               bool& plainJoined) {
  plainJoined = false;
  if (!batches_.empty()) {
    UiBatch& last = batches_.back();
    if (last.texture == texture && last.textureVersion == version) return last.vertices;
    // Plain colour and an image with a white block draw as one batch: a draw call saved per change.
    if (!texture && last.texture && last.texture->solidSize > 0) {
      plainJoined = true;
      return last.vertices;
    }
    if (texture && !last.texture && texture->solidSize > 0) {
      glm::vec2 uv = SolidUv(*texture);
      for (ColorVertex& v : last.vertices) v.uv = uv;
      last.texture = texture;
      last.textureVersion = version;
      return last.vertices;
    }
  }
  batches_.push_back(UiBatch{texture, version, {}});
  return batches_.back().vertices;
}

void UiDrawList::Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices,
                     size_t count) {
  // The batch is found once, at the first triangle kept: every later one goes to the same.
  std::vector<ColorVertex>* out = nullptr;
  bool plainJoined = false;
  size_t from = 0;
  // A widget wholly on the screen (most are) needs no test of each triangle against the sides, and
  // one wholly off it (a parked panel) none at all.
  const Placement where = cull_ && count >= 6 ? Place(vertices, count) : Placement::Across;
  if (where == Placement::OffScreen) return;
  const bool onScreen = where == Placement::OnScreen;
  for (size_t i = 0; i + 2 < count; i += 3) {
    if (cull_ && !Visible(vertices + i, onScreen)) continue;
    if (!out) {
      out = &BatchFor(texture, version, plainJoined);
      from = out->size();
    }
    out->insert(out->end(), vertices + i, vertices + i + 3);
  }
  if (out && plainJoined) {
    const glm::vec2 uv = SolidUv(*batches_.back().texture);
    for (size_t k = from; k < out->size(); ++k) (*out)[k].uv = uv;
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
