#pragma once
// The sky island at night, for the show: the day sky, its light and the pin set are hidden.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class SkyIslandFireworkSetupScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> light, bowlingSet, sky;

  void Start() override;
};
