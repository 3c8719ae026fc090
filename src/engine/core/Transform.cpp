#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // -1e-8 wraps to 360.0f in float
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz has R[1][2] = -sin(x) (row 1, column 2), so x comes out directly; glm stores
  // columns first, hence m[column][row] below.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];
  // Column 2 is (sin y cos x, -sin x, cos y cos x). Taking cos x from its first and last entries
  // keeps x precise near +-90, where asin of a value close to 1 is not.
  float cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
  float x = std::atan2(-m12, cosX);
  float y, z;
  if (cosX > 1e-5f) {  // more than about a thousandth of a degree from straight up or down
    y = std::atan2(m[2][0], m[2][2]);
    // z from what is left once y is undone (Ry^-1 * R = Rx * Rz, whose row 0 is (cos z, -sin z, 0)).
    // Near x = +-90, y is poorly defined; taking z this way makes up for any error in y, so the
    // angles always rebuild the rotation.
    float sy = std::sin(y), cy = std::cos(y);
    z = std::atan2(sy * m[1][2] - cy * m[1][0], cy * m[0][0] - sy * m[0][2]);
  } else {
    // Looking straight up or down: only y + z or y - z is defined; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, bool self) {
  SetPosition(position() + (self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& degrees, bool self) {
  glm::quat q = EulerToQuat(degrees);
  if (self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Warning("Transform::SetParent: '" + owner_->name() + "' cannot become a child of itself");
    return;
  }
  glm::vec3 p = position();
  glm::quat q = rotation();
  glm::vec3 s = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(q);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
  }
  owner_->RefreshActivation();
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_->name() == part && c->owner_->IsAlive() && !c->owner_->destroyPending()) {
        next = c;
        break;
      }
    }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
