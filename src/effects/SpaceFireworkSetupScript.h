#pragma once
// Space, for the show: the location's light and the pin set are hidden.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class SpaceFireworkSetupScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> light, bowlingSet;

  void Start() override;
};
