#pragma once
// The location window: one item per location, each ticked when its button is pressed (the button
// itself loads the location through the main menu), and the window's link back to the menu.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MainMenuScript;
class Manager;
namespace engine {
class ComponentRegistry;
class Sprite;
}

/// One location item: shows its tick mark when clicked. On an object with a Button it listens to
/// that button's clicks itself.
class LocationItemSelection : public engine::Component {
 public:
  engine::Ref<engine::Sprite> tickMark;  ///< its object is the item's tick mark
  Manager* manager = nullptr;            ///< not owned: the Manager outlives every scene
  bool isFirstTime = true;
  std::string locName;  ///< the location's name, set in the scene

  void Awake() override;
  void OnClick();
};

/// The location window's component: the way back to the main menu's controller.
class LocationSelectionScript : public engine::Component {
 public:
  engine::Ref<MainMenuScript> menuScript;
};

void RegisterLocationSelection(engine::ComponentRegistry& registry);
