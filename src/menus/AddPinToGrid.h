#pragma once
// The pin catalogue's grid filler: when the pin view first opens, lays the pin items out in two
// rows, numbers them and dresses each item's pin with its style (and makes its picture); redraws
// their tick marks each time the HUD opens the pin view.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Manager;
class PinManager;
namespace engine {
class GameObject;
class Grid;
class ScrollView;
}

class AddPinToGrid : public engine::Component {
 public:
  engine::Ref<engine::Grid> g;              ///< the grid that lays the items out; this object's when none
  engine::Ref<engine::GameObject> gobj;     ///< an item template, when a scene builds its items
  engine::Ref<engine::GameObject> grid;     ///< the object whose children are the items; this one when none
  glm::vec3 loc{0.0f};
  float scale = 1.0f;
  engine::Ref<engine::ScrollView> uiDraggableCamera;  ///< the view the grid scrolls in
  engine::Ref<PinManager> pinManager;
  Manager* manager = nullptr;               ///< not owned: the Manager outlives every scene
  std::vector<engine::Ref<engine::GameObject>> items;  ///< the pin items found, in order

  void Awake() override;
  void Start() override;
  /// Redraws the tick mark of grid child i for every pin style i.
  void refresh();
};
