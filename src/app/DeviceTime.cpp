#include "app/DeviceTime.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

void DeviceTime::OnEnable() {
  if (!sky) {
    engine::Log::Error("Sky instance reference not set. Disabling script.");
    SetEnabled(false);
    return;
  }
  engine::LocalDateTime now = engine().device().LocalTime();
  sky->SetCycle(now.year, now.month, now.day, static_cast<float>(now.hour) + static_cast<float>(now.minute) / 60.0f);
}
