#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

ColorVertex Lerp(const ColorVertex& a, const ColorVertex& b, float t) {
  ColorVertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  v.color = a.color + (b.color - a.color) * t;
  return v;
}

// Cuts a convex polygon to one side of an axis-aligned line: keeps points whose coordinate `axis`
// is >= limit (sign 1) or <= limit (sign -1).
void CutPolygon(std::vector<ColorVertex>& poly, std::vector<ColorVertex>& out, int axis, float limit, float sign) {
  out.clear();
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const ColorVertex& a = poly[i];
    const ColorVertex& b = poly[(i + 1) % n];
    float da = (a.position[axis] - limit) * sign, db = (b.position[axis] - limit) * sign;
    if (da >= 0.0f) out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(Lerp(a, b, da / (da - db)));
  }
  poly.swap(out);
}

}  // namespace

void UiSink::Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices,
                 size_t count) {
  if (count == 0) return;
  if (!clipping_) {
    list_->Add(texture, version, vertices, count);
    return;
  }
  glm::vec2 lo(vertices[0].position), hi(lo);
  for (size_t i = 1; i < count; ++i) {
    lo = glm::min(lo, glm::vec2(vertices[i].position));
    hi = glm::max(hi, glm::vec2(vertices[i].position));
  }
  if (lo.x >= clip_.x && lo.y >= clip_.y && hi.x <= clip_.z && hi.y <= clip_.w) {
    list_->Add(texture, version, vertices, count);  // wholly inside: the common case, no copy
    return;
  }
  if (hi.x < clip_.x || hi.y < clip_.y || lo.x > clip_.z || lo.y > clip_.w) return;  // wholly outside
  cut_.clear();
  std::vector<ColorVertex> poly, spare;
  for (size_t t = 0; t + 2 < count; t += 3) {
    poly.assign(vertices + t, vertices + t + 3);
    CutPolygon(poly, spare, 0, clip_.x, 1.0f);
    if (poly.size() >= 3) CutPolygon(poly, spare, 0, clip_.z, -1.0f);
    if (poly.size() >= 3) CutPolygon(poly, spare, 1, clip_.y, 1.0f);
    if (poly.size() >= 3) CutPolygon(poly, spare, 1, clip_.w, -1.0f);
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      cut_.push_back(poly[0]);
      cut_.push_back(poly[i]);
      cut_.push_back(poly[i + 1]);
    }
  }
  list_->Add(texture, version, cut_.data(), cut_.size());
}

glm::vec4 Widget::LocalRect() {
  glm::vec2 s = ContentSize() / UiRoot::kPixelsPerUnit;
  glm::vec2 p = ContentPivot();
  glm::vec2 lo = -p * s;
  return {lo.x, lo.y, lo.x + s.x, lo.y + s.y};
}

Rect Widget::ScreenRect() {
  Camera* cam = uiCamera();
  if (!cam) return {};
  glm::vec4 r = LocalRect();
  const Transform& t = transform();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.z, r.y), glm::vec2(r.z, r.w), glm::vec2(r.x, r.w)}) {
    glm::vec3 s = cam->WorldToScreenPoint(t.TransformPoint(glm::vec3(c, 0.0f)));
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Widget::ScreenToLocal(const glm::vec2& screenPoint, glm::vec2& local) {
  Camera* cam = uiCamera();
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay(screenPoint);
  const Transform& t = transform();
  glm::vec3 normal = t.forward();
  float denom = glm::dot(ray.direction, normal);
  if (std::fabs(denom) < 1e-6f) return false;
  float along = glm::dot(t.position() - ray.origin, normal) / denom;
  glm::vec3 p = t.InverseTransformPoint(ray.GetPoint(along));
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;  // a widget scaled to nothing
  local = glm::vec2(p);
  return true;
}

bool Widget::Contains(const glm::vec2& screenPoint) {
  glm::vec2 p;
  if (!ScreenToLocal(screenPoint, p)) return false;
  glm::vec4 r = LocalRect();
  if (p.x < r.x || p.x > r.z || p.y < r.y || p.y > r.w) return false;
  glm::vec4 clip;
  if (ClipRect(clip)) {
    glm::vec3 w = transform().TransformPoint(glm::vec3(p, 0.0f));
    if (w.x < clip.x || w.x > clip.z || w.y < clip.y || w.y > clip.w) return false;
  }
  return true;
}

UiRoot* Widget::root() const { return UiRoot::Above(transform()); }

Camera* Widget::uiCamera() const {
  UiRoot* r = root();
  return r ? r->camera() : nullptr;
}

ScrollView* Widget::enclosingScrollView() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (ScrollView* s = t->gameObject().GetComponent<ScrollView>()) return s;
  return nullptr;
}

bool Widget::ClipRect(glm::vec4& out) const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    ScrollView* s = t->gameObject().GetComponent<ScrollView>();
    if (s && s->clipping && s->isActiveAndEnabled()) {
      out = s->WorldClipRect();
      return true;
    }
  }
  return false;
}

float Widget::LocalPixel() {
  const Screen& screen = engine().screen();
  float height = screen.height > 0 ? static_cast<float>(screen.height) : 960.0f;
  Camera* cam = uiCamera();
  float unitsPerPixel = 2.0f * (cam && cam->orthographic ? cam->orthographicSize : 1.0f) / height;
  glm::vec3 s = glm::abs(transform().lossyScale());
  float scale = 0.5f * (s.x + s.y);
  return scale > 1e-6f ? unitsPerPixel / scale : unitsPerPixel;
}

void SendUiOperation(Component& self, const Ref<GameObject>& target, const std::string& op) {
  if (op.empty()) return;
  GameObject* to = target ? target.get() : &self.gameObject();
  if (!self.engine().registry().SendMessage(*to, op))
    Log::Warning(self.typeName() + " '" + self.gameObject().name() + "': '" + to->name() + "' has no operation '" +
                 op + "'");
}

void Widget::AppendUi(UiDrawList& list) {
  glm::vec4 clip;
  if (ClipRect(clip)) {
    UiSink sink(list, clip);
    Draw(sink);
  } else {
    UiSink sink(list);
    Draw(sink);
  }
}

}  // namespace engine
