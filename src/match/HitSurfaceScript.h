#pragma once
// A box surface that spawns an impact effect where a moving body enters it (water, sand, a
// force field). The surface needs a trigger BoxCollider; the effect stands at the point of the box
// nearest to the body, tipped back 90 degrees about x from the surface's own rotation, so an
// effect modelled along +z rises along +y from a flat surface.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/Template.h"

class HitSurfaceScript : public engine::Component {
 public:
  engine::TemplateRef effectPrefab;  ///< the effect to spawn; none spawns nothing

  void OnTriggerEnter(engine::GameObject& other) override;
};
