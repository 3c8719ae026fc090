#pragma once
// The garden at night, for the show: the objects of deactivedObjs are hidden, then the pin set.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GardenFireworkSetupScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> deactivedObjs;  ///< hidden for the show
  engine::Ref<engine::GameObject> bowlingSet;

  void Start() override;
};
