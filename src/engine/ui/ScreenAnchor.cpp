#include "engine/ui/ScreenAnchor.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRoot.h"

namespace engine {
bool ScreenAnchor::EdgeFraction(const std::string& edge, glm::vec2& out) {
  static const std::pair<const char*, glm::vec2> kEdges[] = {
      {"center", {0.5f, 0.5f}},  {"top", {0.5f, 1.0f}},     {"bottom", {0.5f, 0.0f}},
      {"left", {0.0f, 0.5f}},    {"right", {1.0f, 0.5f}},   {"topLeft", {0.0f, 1.0f}},
      {"topRight", {1.0f, 1.0f}}, {"bottomLeft", {0.0f, 0.0f}}, {"bottomRight", {1.0f, 0.0f}},
  };
  for (const auto& [name, fraction] : kEdges) {
    if (edge == name) {
      out = fraction;
      return true;
    }
  }
  return false;
}

void ScreenAnchor::Awake() { Fraction(); }

glm::vec2 ScreenAnchor::Fraction() {
  // Read from the field each time: the HUD may ask for a placement before this component's Awake.
  glm::vec2 f;
  if (EdgeFraction(edge, f)) return f;
  if (warnedEdge_ != edge) {
    Log::Warning("ScreenAnchor '" + gameObject().name() + "': '" + edge + "' is not an edge; using the centre");
    warnedEdge_ = edge;
  }
  return {0.5f, 0.5f};
}

void ScreenAnchor::OnEnable() { Refresh(); }

void ScreenAnchor::LateUpdate() { Refresh(); }

ScreenAnchor::Shape ScreenAnchor::CurrentShape() const {
  const Screen& s = engine().screen();
  Shape shape;
  shape.width = s.width;
  shape.height = s.height;
  shape.safe = s.safeArea;
  shape.orthoSize = HalfHeight(UiCamera());
  return shape;
}

Camera* ScreenAnchor::UiCamera() const {
  UiRoot* root = UiRoot::Above(transform());
  return root ? root->camera() : nullptr;
}

float ScreenAnchor::HalfHeight(const Camera* camera) {
  return camera && camera->orthographic && camera->orthographicSize > 0.0f ? camera->orthographicSize : 1.0f;
}

Rect ScreenAnchor::Area() const {
  const Screen& s = engine().screen();
  Rect full{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
  if (!useSafeArea || s.safeArea.width <= 0.0f || s.safeArea.height <= 0.0f) return full;
  return s.safeArea;
}

float ScreenAnchor::UnitsPerVirtualPixel() const { return HalfHeight(UiCamera()) / (0.5f * UiRoot::kVirtualHeight); }

glm::vec3 ScreenAnchor::AnchorPoint() {
  const Screen& s = engine().screen();
  Rect a = Area();
  const glm::vec2 fraction = Fraction();
  glm::vec2 pixel(a.x + fraction.x * a.width, a.y + fraction.y * a.height);
  const float height = s.height > 0 ? static_cast<float>(s.height) : 960.0f;
  const float width = s.width > 0 ? static_cast<float>(s.width) : 540.0f;
  // The UI camera looks along +z, unturned, centred on its position: a screen pixel is a fixed
  // step of world units from the centre. Without a camera yet, the root's centre stands in for it.
  UiRoot* root = UiRoot::Above(transform());
  Camera* cam = root ? root->camera() : nullptr;
  glm::vec3 centre = cam ? cam->transform().position() : (root ? root->transform().position() : glm::vec3(0.0f));
  float unitsPerPixel = 2.0f * HalfHeight(cam) / height;
  return {centre.x + (pixel.x - 0.5f * width) * unitsPerPixel, centre.y + (pixel.y - 0.5f * height) * unitsPerPixel,
          transform().position().z};
}

float ScreenAnchor::FitScale() {
  const Screen& s = engine().screen();
  if (s.height <= 0) return 1.0f;
  Rect a = Area();
  // Virtual pixels the area spans: the screen's height is always kVirtualHeight of them.
  float perPixel = UiRoot::kVirtualHeight / static_cast<float>(s.height);
  float scale = 1.0f;
  if (fitWidth > 0.0f) scale = std::min(scale, a.width * perPixel / fitWidth);
  if (fitHeight > 0.0f) scale = std::min(scale, a.height * perPixel / fitHeight);
  return std::max(scale, 0.01f);
}

glm::vec3 ScreenAnchor::Placement(const glm::vec2& extra) {
  Refresh();
  glm::vec3 p = AnchorPoint();
  glm::vec2 d = (offset + extra) * UnitsPerVirtualPixel();
  return {p.x + d.x, p.y + d.y, transform().position().z};
}

void ScreenAnchor::Refresh() {
  Shape now = CurrentShape();
  if (placed_ && now == applied_) return;
  glm::vec3 point = AnchorPoint();
  Transform& t = transform();
  if (!placed_) {
    designScale_ = t.localScale();
    glm::vec2 d = offset * UnitsPerVirtualPixel();
    t.SetPosition({point.x + d.x, point.y + d.y, t.position().z});
  } else {
    // Wherever the object is now (shown, parked, on its way), it keeps its place relative to the edge.
    glm::vec3 moved(point.x - appliedPoint_.x, point.y - appliedPoint_.y, 0.0f);
    t.SetPosition(t.position() + moved);
    engine().tweens().Shift(&gameObject(), moved);
  }
  if (fitWidth > 0.0f || fitHeight > 0.0f) t.SetLocalScale(designScale_ * FitScale());
  applied_ = now;
  appliedPoint_ = point;
  placed_ = true;
}

}  // namespace engine
