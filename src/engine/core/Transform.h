#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy itself.
//
// World coordinates: the player looks along -z, +x is the player's left, +y is up. Euler angles are
// degrees, composed z first, then x, then y, all about world axes (q = qy * qx * qz), and read back
// each in [0, 360). Game code that tests how far an object has tipped relies on exactly this convention.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

/// Rotation from Euler angles in degrees (x, y, z), composed z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360); the inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = EulerToQuat(degrees); }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

  // World.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  /// World scale, ignoring any shear a rotated parent with non-uniform scale would add.
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  /// Local +z, +x and +y axes in world space (unit length).
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  /// Moves by `delta` in world space (or along the object's own axes when `self` is true).
  void Translate(const glm::vec3& delta, bool self = false);
  /// Rotates by Euler angles in degrees about the object's own axes, or the world's when `self` is false.
  void Rotate(const glm::vec3& degrees, bool self = true);
  /// Turns +z towards `target`, keeping +y as close to `worldUp` as it can.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents (nullptr makes it a root). With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  /// The descendant at a relative path of names ("Panel/Score"), or nullptr.
  Transform* Find(const std::string& path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* owner_;  // not owned: the object owns its transform
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;  // not owned: the scene owns every object
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
