#include "match/HitSurfaceScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

// The body that moves `object`: its own, or the one its colliders belong to (a collider on a child).
bool HasRigidbody(const engine::GameObject& object) {
  if (object.GetComponent<engine::Rigidbody>()) return true;
  for (engine::Collider* c : object.GetComponents<engine::Collider>())
    if (c->attachedRigidbody()) return true;
  return false;
}

}  // namespace

void HitSurfaceScript::OnTriggerEnter(engine::GameObject& other) {
  auto* box = gameObject().GetComponent<engine::BoxCollider>();
  if (!box || !other.IsAlive() || other.destroyPending() || !HasRigidbody(other) || !effectPrefab) return;
  engine::Bounds bounds = box->bounds();
  if (!bounds.valid) return;
  glm::vec3 at = bounds.ClosestPoint(other.transform().position());
  glm::vec3 e = transform().eulerAngles();
  engine().Instantiate(effectPrefab, at, engine::EulerToQuat(glm::vec3(e.x - 90.0f, e.y, e.z)));
}
