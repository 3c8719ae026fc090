#pragma once
// Scene data holder for the split-ball templates of a location: the two halves of a ball and of a disk.

#include "engine/core/Component.h"
#include "engine/data/Template.h"

class CommonPrefab : public engine::Component {
 public:
  engine::TemplateRef splitBallLeft, splitBallRight;
  engine::TemplateRef splitDiskLeft, splitDiskRight;
};
