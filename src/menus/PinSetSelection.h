#pragma once
// A two-view selector of the catalogues outside a match: a balls view and a pins view, one shown at
// a time (the pins first), and the way back to the main menu.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class PinSetSelection : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ballsView;
  engine::Ref<engine::GameObject> pinsView;

  void Start() override;
  /// Shows the balls and hides the pins.
  void OnBallsButton();
  /// Shows the pins and hides the balls.
  void OnPinsButton();
  /// Loads the scene "MainMenu".
  void OnBackButton();

 private:
  void Show(bool balls);
};
