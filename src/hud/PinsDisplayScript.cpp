#include "hud/PinsDisplayScript.h"

#include <cstddef>

#include "engine/core/Log.h"

void PinsDisplayScript::hidePin(int num, bool flg) {
  if (num < 1 || static_cast<size_t>(num) > pins.size()) {
    engine::Log::Warning("PinsDisplayScript: no pin " + std::to_string(num));
    return;
  }
  if (engine::GameObject* pin = pins[static_cast<size_t>(num - 1)].get()) pin->SetActive(!flg);
}
