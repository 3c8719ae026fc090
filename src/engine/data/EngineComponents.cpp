#include "engine/data/EngineComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Sky.h"
#include "engine/tween/TweenComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Sky>("Sky").Field("year", &Sky::year).Field("month", &Sky::month).Field("day", &Sky::day).Field("hour", &Sky::hour);
  RegisterPhysicsComponents(r);
  RegisterTweenComponents(r);
}

}  // namespace engine
