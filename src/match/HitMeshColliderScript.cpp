#include "match/HitMeshColliderScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"

void HitMeshColliderScript::OnTriggerEnter(engine::GameObject& other) {
  auto* mesh = gameObject().GetComponent<engine::MeshCollider>();
  if (!mesh || !other.IsAlive() || other.destroyPending() || !effectPrefab) return;
  engine::Bounds bounds = mesh->bounds();
  if (!bounds.valid) return;
  glm::vec3 at = bounds.ClosestPoint(other.transform().position());
  engine().Instantiate(effectPrefab, at, engine::EulerToQuat(transform().eulerAngles()));
}
