#include "engine/ui/CenterOnChild.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

constexpr float kArrived = 0.5f / UiRoot::kPixelsPerUnit;  // half a virtual pixel, units

}  // namespace

ScrollView* CenterOnChild::scrollView() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<ScrollView>() : nullptr;
}

void CenterOnChild::Recenter() {
  ScrollView* view = scrollView();
  if (!view) return;
  const glm::vec2 now = view->offset();
  const glm::vec2 glide = view->PredictedOffset() - now;
  view->StopMomentum();
  const glm::vec2 middle = view->LocalCentre();
  const glm::mat4 toView = view->transform().worldToLocalMatrix();
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeInHierarchy()) continue;
    glm::vec2 at = glm::vec2(toView * glm::vec4(child->position(), 1.0f)) + glide;
    glm::vec2 off = middle - at;
    float d = (view->horizontal ? off.x * off.x : 0.0f) + (view->vertical ? off.y * off.y : 0.0f);
    if (d < best) {
      best = d;
      nearest = &child->gameObject();
    }
  }
  CenterOn(nearest);
}

void CenterOnChild::CenterOn(GameObject* child) {
  ScrollView* view = scrollView();
  if (!child || !view || child->transform().parent() != &transform()) return;
  view->StopMomentum();
  glm::vec2 at(view->transform().worldToLocalMatrix() * glm::vec4(child->transform().position(), 1.0f));
  glm::vec2 off = view->LocalCentre() - at;
  goal_ = view->offset() + glm::vec2(view->horizontal ? off.x : 0.0f, view->vertical ? off.y : 0.0f);
  springing_ = true;
  centered_ = child;
  std::vector<std::function<void(GameObject*)>> calls = listeners_;
  for (auto& call : calls) call(child);
  SendUiOperation(*this, target, onCenter);
}

void CenterOnChild::Update() {
  if (!springing_) return;
  ScrollView* view = scrollView();
  if (!view || view->dragging()) {  // the player took the content
    springing_ = false;
    return;
  }
  float dt = engine().time().unscaledDeltaTime();
  glm::vec2 o = view->offset();
  o += (goal_ - o) * (1.0f - std::exp(-springStrength * dt));
  if (glm::length(goal_ - o) < kArrived) {
    o = goal_;
    springing_ = false;
  }
  view->SetOffset(o);
}

}  // namespace engine
