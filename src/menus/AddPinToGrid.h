#pragma once
// The pin catalogue's grid filler: lays the pin items out in two rows and redraws their tick marks when
// the HUD opens the pin view.

#include "engine/core/Component.h"

class AddPinToGrid : public engine::Component {
 public:
  void refresh();
};
