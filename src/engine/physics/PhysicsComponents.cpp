#include "engine/physics/PhysicsComponents.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry&) {}

}  // namespace engine
