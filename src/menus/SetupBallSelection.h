#pragma once
// On the ball catalogue screen's grid: when the screen first opens, gives every item below it its
// style index in hierarchy order, dresses each item's model with its style (and the style's effect
// at display scale) and makes the items' pictures.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BallManager;
class BallSelection;

class SetupBallSelection : public engine::Component {
 public:
  engine::Ref<BallManager> ballManager;
  std::vector<engine::Ref<BallSelection>> m_ballSelections;  ///< the items below the grid, in hierarchy order

  void Start() override;
};
