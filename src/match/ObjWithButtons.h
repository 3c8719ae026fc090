#pragma once
// A component that scene buttons can talk to by name or by the pressed object, and that can hand
// out the game's Manager. Every operation does nothing by default; derived classes override the
// ones they answer.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Manager;

class ObjWithButtons : public engine::Component {
 public:
  /// A button called `name` was pressed.
  virtual void ButtonPressed(const std::string& /*name*/) {}
  /// The object whose transform is `pin` was pressed.
  virtual void ButtonPressed(engine::Transform& /*pin*/) {}
  /// The game's Manager, or nullptr (the default).
  virtual Manager* GetManager() { return nullptr; }
};
