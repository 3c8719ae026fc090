#pragma once
// The alley material picker of the pause menu's alley window: a scrolling list of toggles, one per
// material of the location.

#include "engine/core/Component.h"

class AlleyMatList : public engine::Component {
 public:
  /// Called each time the alley window opens: selects and centres the active location's material.
  void setupDetail();
};
