#pragma once
// Under the sea, for the show: the fog goes, and the water effects and the pin set are hidden.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UnderseaFireworkSetupScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> waterFX, bowlingSet;

  void Start() override;
};
