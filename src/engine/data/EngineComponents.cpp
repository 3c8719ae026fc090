#include "engine/data/EngineComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  RegisterPhysicsComponents(r);
  RegisterTweenComponents(r);
  RegisterRenderComponents(r);
}

}  // namespace engine
