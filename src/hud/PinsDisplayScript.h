#pragma once
// The HUD's ten-pin triangle: one sprite per pin, shown while the pin stands and hidden once it
// has fallen, so the player sees what is left for the second ball.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PinsDisplayScript : public engine::Component {
 public:
  /// The pin sprites, index 0 = pin 1; ten empty slots until the scene fills them.
  std::vector<engine::Ref<engine::GameObject>> pins = std::vector<engine::Ref<engine::GameObject>>(10);

  /// Hides pin `num` (1-10) when `flg` is true, shows it when false. Other numbers and empty
  /// slots are ignored.
  void hidePin(int num, bool flg);
};
