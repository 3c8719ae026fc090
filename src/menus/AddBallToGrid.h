#pragma once
// The ball catalogue's grid filler: redraws every item's tick mark each time the HUD opens the ball view.

#include "engine/core/Component.h"

class AddBallToGrid : public engine::Component {
 public:
  void refresh();
};
