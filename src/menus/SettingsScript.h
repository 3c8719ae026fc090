#pragma once
// The settings window of the pause menu: toggles for music, sound effects, the destination camera's
// follow mode and the throw control mode. It keeps nothing itself: it reads the Manager when opened
// and writes every change straight back through the Manager's setters.

#include "engine/core/Component.h"

class Manager;
namespace engine {
class ComponentRegistry;
}

class SettingsScript : public engine::Component {
 public:
  Manager* manager = nullptr;  ///< not owned

  /// Called by the HUD each time it opens the window, before showing it.
  void setupDetails(Manager* m);
};

/// Registers SettingsScript and the settings window's small components.
void RegisterSettingsComponents(engine::ComponentRegistry& registry);
