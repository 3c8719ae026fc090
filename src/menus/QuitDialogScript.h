#pragma once
// The quit-to-menu dialog of a game scene: "no" closes it, "yes" goes back to the main menu.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
}

class QuitDialogScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> loadingBanner;  ///< optional: shown while the menu loads

  /// Hides the dialog's own object.
  void OnNo();
  /// Shows the loading banner (when there is one) and loads the main menu.
  void OnYes();
};

void RegisterQuitDialogScript(engine::ComponentRegistry& registry);
