#pragma once
// Scene data of one ball style in the catalogue's list: its materials and effect template.

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Template.h"

class BallDiskMaterialsScript : public engine::Component {
 public:
  std::string matBallOutsideRing;  ///< material name
  std::string matInsideRing;       ///< material name; empty for a ball
  engine::TemplateRef effect;      ///< may be none
};
