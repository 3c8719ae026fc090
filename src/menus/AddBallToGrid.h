#pragma once
// The ball catalogue's grid filler: redraws every item's tick mark each time the HUD opens the ball
// view. The grid itself is set up by SetupBallSelection.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BallManager;
class Manager;
namespace engine {
class GameObject;
class Grid;
class ScrollView;
}

class AddBallToGrid : public engine::Component {
 public:
  engine::Ref<engine::Grid> g;              ///< the grid that lays the items out
  engine::Ref<engine::GameObject> gobj;     ///< an item template, when a scene builds its items
  engine::Ref<engine::GameObject> grid;     ///< the object whose children are the items; this one when none
  glm::vec3 loc{0.0f};
  float scale = 1.0f;
  engine::Ref<engine::ScrollView> uiDraggableCamera;  ///< the view the grid scrolls in
  engine::Ref<BallManager> ballManager;
  Manager* manager = nullptr;               ///< not owned: the Manager outlives every scene
  std::vector<engine::Ref<engine::GameObject>> items;

  void Awake() override;
  /// Redraws the tick mark of grid child i for every ball style i.
  void refresh();
};
