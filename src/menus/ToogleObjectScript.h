#pragma once
// A two-object switch of the settings window, kept for scenes that carry it: it reports its state
// and otherwise does nothing (the window's real switches are engine Toggles).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
}

class ToogleObjectScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> obj1, obj2;
  bool isToogle = false;
  bool isOn = false;

  /// Logs "isON " and the state (True or False) and returns it.
  bool isON() const;
  /// Does nothing: the state is scene data.
  void setState(bool ison);
  /// The click handler; does nothing.
  void OnToogleClick();
};

void RegisterToogleObjectScript(engine::ComponentRegistry& registry);
