#pragma once
// Sets the scene's sky to the device's local date and time when it is enabled.

#include "engine/core/Component.h"
#include "engine/render/Sky.h"

class DeviceTime : public engine::Component {
 public:
  engine::Ref<engine::Sky> sky;  ///< the scene's sky, set in the scene

  void OnEnable() override;
};
