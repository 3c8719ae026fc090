#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/NumberText.h"

namespace engine {

WorldSettings PhysicsSettings::settings() const {
  WorldSettings s;
  s.gravity = gravity_;
  s.substeps = substeps_;
  s.solverIterations = solverIterations_;
  s.splitImpulse = splitImpulse_;
  s.contactBreakingThreshold = contactBreakingThreshold_;
  s.restitutionVelocityThreshold = restitutionVelocityThreshold_;
  return s;
}

void PhysicsSettings::OnEnable() {
  PhysicsWorld& world = engine().physics();
  world.ResetSettings();
  world.Apply(settings());
  for (const glm::vec2& pair : ignoredLayerPairs_) {
    float a = pair.x, b = pair.y;
    if (a != std::floor(a) || b != std::floor(b) || a < 0 || a > 31 || b < 0 || b > 31) {
      Log::Warning("PhysicsSettings on '" + gameObject().name() + "': ignoredLayerPairs holds layers 0..31, got (" +
                   NumberText(a) + ", " + NumberText(b) + "); left out");
      continue;
    }
    world.SetLayersCollide(static_cast<int>(a), static_cast<int>(b), false);
  }
}

void PhysicsSettings::OnDisable() { engine().physics().ResetSettings(); }

}  // namespace engine
