#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// The camera looks along its +z; OpenGL's view space along -z. Mirroring z turns one into the other
// and keeps +x on the screen's right.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

struct Clip {
  float nearPlane, farPlane;
};

Clip Planes(const Camera& c) {
  float n = c.nearClipPlane > 0.0f ? c.nearClipPlane : 0.01f;
  float f = c.farClipPlane > n ? c.farClipPlane : n + 1.0f;
  return {n, f};
}

}  // namespace

float Camera::aspect() const {
  const Screen& s = engine().screen();
  return s.height > 0 && s.width > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::mat4 Camera::ProjectionMatrix() const {
  Clip clip = Planes(*this);
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, clip.nearPlane, clip.farPlane);
  }
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect(), clip.nearPlane, clip.farPlane);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return kFlipZ * glm::inverse(cameraToWorld);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixels) const {
  const Screen& s = engine().screen();
  float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
  float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
  float ndcX = 2.0f * pixels.x / w - 1.0f;
  float ndcY = 2.0f * pixels.y / h - 1.0f;
  Clip clip = Planes(*this);
  // In the camera's own axes (+z forward), straight from the projection's parameters.
  glm::vec3 origin, direction;
  if (orthographic) {
    origin = glm::vec3(ndcX * orthographicSize * aspect(), ndcY * orthographicSize, clip.nearPlane);
    direction = glm::vec3(0.0f, 0.0f, 1.0f);
  } else {
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    glm::vec3 through(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    origin = through * clip.nearPlane;
    direction = glm::normalize(through);
  }
  const Transform& t = transform();
  glm::quat q = t.rotation();
  return Ray{t.position() + q * origin, glm::normalize(q * direction)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Screen& s = engine().screen();
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(s.width), (ndc.y + 1.0f) * 0.5f * static_cast<float>(s.height),
          -view.z};
}

Camera* Camera::Main(Engine& engine) {
  for (Camera* c : engine.scene().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag(kMainTag)) return c;
  return nullptr;
}

}  // namespace engine
