#pragma once
// The desert at night, for the show: the day sky and the pin set are hidden. (The night material is
// kept as scene data but the sand keeps its own.)

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class DesertFireworkSetupScript : public engine::Component {
 public:
  std::string nightMat;  ///< not applied
  engine::Ref<engine::GameObject> sky, bowlingSet;

  void Start() override;
};
