#pragma once
// A surface of any shape (a trigger MeshCollider) that spawns an impact effect where an object
// enters it: at the point of the mesh's bounds nearest to the object, turned as the surface is.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Template.h"

class HitMeshColliderScript : public engine::Component {
 public:
  engine::TemplateRef effectPrefab;  ///< the effect to spawn; none spawns nothing

  void OnTriggerEnter(engine::GameObject& other) override;
};
