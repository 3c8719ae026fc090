#include "engine/ui/UiRoot.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Icons.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

void SetLayerBelow(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (Transform* child : o.transform().children()) SetLayerBelow(child->gameObject(), layer);
}

}  // namespace

UiRoot* UiRoot::Above(const Transform& t) {
  for (const Transform* at = &t; at; at = at->parent())
    if (UiRoot* r = at->gameObject().GetComponent<UiRoot>()) return r;
  return nullptr;
}

void UiRoot::Awake() {
  ApplyLayers();
  EnsureCamera();
}

void UiRoot::EnsureCamera() {
  if (camera_) return;
  if (Camera* found = gameObject().GetComponentInChildren<Camera>(true)) {
    camera_ = found;
    return;
  }
  GameObject* holder = engine().scene().CreateObject("UICamera", &transform());
  holder->SetLayer(Camera::kUILayer);
  holder->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  Camera* cam = holder->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 1.0f;
  cam->clearFlags = "depth";
  cam->cullingMask = 1 << Camera::kUILayer;
  cam->depth = 10.0f;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100.0f;
  camera_ = cam;
}

void UiRoot::ApplyLayers() { SetLayerBelow(gameObject(), Camera::kUILayer); }

float UiRoot::screenPixelsPerUnit() const {
  const Screen& s = engine().screen();
  float height = s.height > 0 ? static_cast<float>(s.height) : 960.0f;
  Camera* cam = camera();
  float half = cam && cam->orthographic && cam->orthographicSize > 0.0f ? cam->orthographicSize : 1.0f;
  return height / (2.0f * half);
}

Widget* UiRoot::WidgetAt(const glm::vec2& screenPoint) const {
  if (!camera()) return nullptr;
  std::vector<UiDrawable*> order = UiDrawablesInOrder(engine());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* w = dynamic_cast<Widget*>(*it);
    if (!w || !w->interactive() || !w->transform().IsChildOf(transform())) continue;
    if (w->Contains(screenPoint)) return w;
  }
  return nullptr;
}

Camera* UiRoot::camera() const { return camera_.get(); }

bool UiRoot::CoveredAt(const glm::vec2& screenPoint) const {
  Camera* mine = camera();
  for (UiRoot* other : engine().scene().FindObjectsOfType<UiRoot>()) {
    if (other == this || !other->isActiveAndEnabled()) continue;
    Camera* theirs = other->camera();
    if (!theirs || !theirs->isActiveAndEnabled() || (mine && theirs->depth <= mine->depth)) continue;
    if (other->WidgetAt(screenPoint)) return true;
  }
  return false;
}

Widget* UiRoot::pressedWidget() const { return pressed_.get(); }

TextInput* UiRoot::focused() const { return focused_.get(); }

void UiRoot::SetFocus(TextInput* input) {
  TextInput* before = focused_.get();
  focused_ = input;
  if (before && before != input) before->EndEditing(true);
}

void UiRoot::ClearFocus(TextInput* input) {
  if (focused_.get() == input) focused_.reset();
}

std::shared_ptr<const Image> UiRoot::Icon(const std::string& name) {
  auto it = icons_.find(name);
  if (it != icons_.end()) return it->second;
  std::shared_ptr<const Image> made;
  if (engine().icons().Knows(name)) made = std::make_shared<const Image>(engine().icons().Draw(name, kIconSize));
  icons_[name] = made;  // an unknown name is remembered too: asked once
  return made;
}

void UiRoot::Update() {
  EnsureCamera();  // the scene may have destroyed it
  const Input& in = engine().input();
  if (in.touchCount() == 0) return;
  Touch t = in.GetTouch(0);
  switch (t.phase) {
    case TouchPhase::Began: Press(t.position); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: Drag(t.position, t.deltaPosition); break;
    case TouchPhase::Ended: Release(t.position, true); break;
    case TouchPhase::Canceled: Release(t.position, false); break;
  }
}

void UiRoot::LateUpdate() { ApplyLayers(); }

void UiRoot::OnDisable() {
  if (Widget* w = pressed_.get()) {
    w->pressed_ = false;
    w->OnCancelPress();
  }
  pressed_.reset();
  if (TextInput* f = focused_.get()) f->EndEditing(false);
  focused_.reset();
}

void UiRoot::Press(const glm::vec2& point) {
  if (Widget* held = pressed_.get()) {  // a press without a release before it: end that one quietly
    held->pressed_ = false;
    held->OnCancelPress();
  }
  pressed_.reset();
  Widget* hit = CoveredAt(point) ? nullptr : WidgetAt(point);
  if (TextInput* f = focused_.get(); f && hit != f) f->EndEditing(true);
  if (!hit) return;
  pressed_ = hit;
  pressStart_ = point;
  scrollTookOver_ = dynamic_cast<ScrollView*>(hit) != nullptr;
  hit->pressed_ = true;
  hit->OnPress(point);
}

void UiRoot::Drag(const glm::vec2& point, const glm::vec2& delta) {
  Widget* w = pressed_.get();
  if (!w) return;
  if (!w->isActiveAndEnabled()) {
    w->pressed_ = false;
    pressed_.reset();
    return;
  }
  if (!scrollTookOver_) {
    float travel = glm::length(point - pressStart_) / screenPixelsPerUnit() * kPixelsPerUnit;
    ScrollView* view = w->enclosingScrollView();
    if (view && view->isActiveAndEnabled() && travel > kDragThreshold) {
      w->pressed_ = false;
      w->OnCancelPress();
      scrollTookOver_ = true;
      pressed_ = view;
      view->pressed_ = true;
      view->OnPress(pressStart_);
      w = view;
    }
  }
  w->OnDrag(point, delta);
}

void UiRoot::Release(const glm::vec2& point, bool ended) {
  Widget* w = pressed_.get();
  pressed_.reset();
  if (!w) return;
  w->pressed_ = false;
  if (!w->isActiveAndEnabled()) return;
  if (!ended) {
    w->OnCancelPress();
    return;
  }
  bool over = WidgetAt(point) == w;
  w->OnRelease(point, over);
  if (over) w->OnClick();
}

}  // namespace engine
