#pragma once
// The sci-fi hall, for the show: the fog goes, the hall and the pin set are hidden and the main
// camera clears to the colour `c`, so the bursts light an open night.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class ScificFireworkSetupScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> hallSetup, bowlingSet;
  engine::Ref<engine::Camera> mainCamera;
  glm::vec4 c{0.0f, 0.0f, 0.0f, 1.0f};  ///< linear RGBA background of the main camera

  void Start() override;
};
