#pragma once
// The beach at night, for the show: the island takes its night material, and the day sky, the sea
// and the pin set are hidden.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BeachFireworkSetupScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> island;  ///< its renderer takes nightMat
  std::string nightMat;                    ///< shared material, by name
  engine::Ref<engine::GameObject> water, sky, bowlingSet;

  void Start() override;
};
