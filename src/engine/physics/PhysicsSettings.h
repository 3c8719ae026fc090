#pragma once
// The physics settings of a scene, as scene data: put one on any object of the scene. It applies
// them to the world when enabled and puts the defaults back when it goes (the next scene starts
// clean). With none in a scene the world runs on WorldSettings' defaults.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSettings : public Component {
 public:
  /// The settings as given (the world may have brought some into range: see PhysicsWorld::settings).
  WorldSettings settings() const;
  /// Layer pairs (a, b) that do not collide, on top of the UI layer that never does.
  const std::vector<glm::vec2>& ignoredLayerPairs() const { return ignoredLayerPairs_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsComponentFields;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  int substeps_ = 1;
  int solverIterations_ = 10;
  bool splitImpulse_ = true;
  float contactBreakingThreshold_ = 0.02f;
  float restitutionVelocityThreshold_ = 0.2f;
  std::vector<glm::vec2> ignoredLayerPairs_;
};

}  // namespace engine
