#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CenterOnChild.h"

namespace engine {
namespace {

constexpr float kStopSpeed = 0.02f;  // units per second under which a glide ends (about 13 virtual px/s)

// Bounds (in the space `toView` leads to) of every active widget at or below `o`.
void WidgetBounds(GameObject& o, const glm::mat4& toView, glm::vec2& lo, glm::vec2& hi) {
  if (!o.activeInHierarchy()) return;
  for (Widget* w : o.GetComponents<Widget>()) {
    if (!w->enabled()) continue;
    glm::vec4 r = w->LocalRect();
    glm::mat4 m = toView * w->transform().localToWorldMatrix();
    for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.z, r.y), glm::vec2(r.z, r.w), glm::vec2(r.x, r.w)}) {
      glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  for (Transform* child : o.transform().children()) WidgetBounds(child->gameObject(), toView, lo, hi);
}

}  // namespace

GameObject* ScrollView::contentObject() const {
  if (GameObject* c = content.get()) return c;
  return transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

glm::vec2 ScrollView::offset() const {
  GameObject* c = contentObject();
  return c ? glm::vec2(c->transform().localPosition()) : glm::vec2(0.0f);
}

void ScrollView::SetOffset(const glm::vec2& localOffset) {
  GameObject* c = contentObject();
  if (!c || !std::isfinite(localOffset.x) || !std::isfinite(localOffset.y)) return;
  glm::vec3 p = c->transform().localPosition();
  c->transform().SetLocalPosition({localOffset.x, localOffset.y, p.z});
}

glm::vec2 ScrollView::LocalCentre() {
  glm::vec4 r = LocalRect();
  return {0.5f * (r.x + r.z), 0.5f * (r.y + r.w)};
}

glm::vec4 ScrollView::WorldClipRect() {
  glm::vec4 r = LocalRect();
  glm::mat4 m = transform().localToWorldMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.z, r.y), glm::vec2(r.z, r.w), glm::vec2(r.x, r.w)}) {
    glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

void ScrollView::Limits(glm::vec2& min, glm::vec2& max) {
  const glm::vec2 o = offset();
  min = max = o;
  GameObject* c = contentObject();
  if (!c) return;
  const glm::mat4 toView = transform().worldToLocalMatrix();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());

  CenterOnChild* centre = c->GetComponent<CenterOnChild>();
  if (centre && centre->isActiveAndEnabled()) {
    // As far as centring the first or the last child.
    const glm::vec2 middle = LocalCentre();
    for (Transform* child : c->transform().children()) {
      if (!child->gameObject().activeInHierarchy()) continue;
      glm::vec2 at(toView * glm::vec4(child->position(), 1.0f));
      glm::vec2 centring = middle - (at - o);
      lo = glm::min(lo, centring);
      hi = glm::max(hi, centring);
    }
    if (lo.x > hi.x) return;
    if (horizontal) {
      min.x = lo.x;
      max.x = hi.x;
    }
    if (vertical) {
      min.y = lo.y;
      max.y = hi.y;
    }
    return;
  }

  WidgetBounds(*c, toView, lo, hi);
  if (lo.x > hi.x) return;  // nothing to show
  const glm::vec4 view = LocalRect();
  lo -= o;  // the content's extent at offset 0
  hi -= o;
  if (vertical) {
    min.y = view.w - hi.y;  // top edges meet
    max.y = std::max(view.y - lo.y, min.y);  // bottom edges meet, unless the content is shorter
  }
  if (horizontal) {
    max.x = view.x - lo.x;  // left edges meet
    min.x = std::min(view.z - hi.x, max.x);
  }
}

void ScrollView::ScrollTo(const glm::vec2& localOffset) {
  glm::vec2 lo, hi;
  Limits(lo, hi);
  glm::vec2 o = offset();
  if (horizontal) o.x = std::clamp(localOffset.x, lo.x, hi.x);
  if (vertical) o.y = std::clamp(localOffset.y, lo.y, hi.y);
  SetOffset(o);
  StopMomentum();
}

void ScrollView::ResetPosition() {
  glm::vec2 lo, hi;
  Limits(lo, hi);
  ScrollTo({hi.x, lo.y});
}

glm::vec2 ScrollView::PredictedOffset() {
  glm::vec2 lo, hi;
  Limits(lo, hi);
  glm::vec2 o = offset() + (deceleration > 0.0f ? velocity_ / deceleration : glm::vec2(0.0f));
  return glm::clamp(o, lo, hi);
}

void ScrollView::MoveBy(const glm::vec2& delta) {
  glm::vec2 lo, hi;
  Limits(lo, hi);
  glm::vec2 o = offset() + Mask(delta);
  glm::vec2 kept = glm::clamp(o, lo, hi);
  // A glide into a limit stops there along that axis.
  if (kept.x != o.x) velocity_.x = 0.0f;
  if (kept.y != o.y) velocity_.y = 0.0f;
  SetOffset(kept);
}

void ScrollView::OnPress(const glm::vec2& point) {
  dragging_ = ScreenToLocal(point, lastLocal_);
  velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnDrag(const glm::vec2& point, const glm::vec2&) {
  glm::vec2 local;
  if (!dragging_ || !ScreenToLocal(point, local)) return;
  glm::vec2 d = Mask(local - lastLocal_);
  lastLocal_ = local;
  float dt = engine().time().unscaledDeltaTime();
  if (dt > 0.0f) velocity_ = 0.5f * (velocity_ + d / dt);  // smoothed over the last few frames
  MoveBy(d);
}

void ScrollView::OnRelease(const glm::vec2& point, bool) {
  glm::vec2 local;
  if (dragging_ && ScreenToLocal(point, local)) {
    MoveBy(Mask(local - lastLocal_));
    lastLocal_ = local;
  }
  EndDrag();
}

void ScrollView::OnCancelPress() { EndDrag(); }

void ScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (GameObject* c = contentObject())
    if (CenterOnChild* centre = c->GetComponent<CenterOnChild>(); centre && centre->isActiveAndEnabled())
      centre->Recenter();
}

void ScrollView::Update() {
  if (dragging_ || velocity_ == glm::vec2(0.0f)) return;
  float dt = engine().time().unscaledDeltaTime();
  MoveBy(velocity_ * dt);
  velocity_ *= std::exp(-deceleration * dt);
  if (glm::length(velocity_) < kStopSpeed) velocity_ = glm::vec2(0.0f);
}

}  // namespace engine
