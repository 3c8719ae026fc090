#pragma once
// The score display of the show: at its start it switches on the one display that fits player 1's
// score (below 100, 100 to 199, 200 and more), in its lighter variant on a slow device.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class MasterFireworkControl : public engine::Component {
 public:
  engine::Ref<engine::GameObject> firework_less_100, firework_100_200, firework_200_300;
  /// The lighter variants shown on slow devices.
  engine::Ref<engine::GameObject> firework_less_100_fast, firework_100_200_fast, firework_200_300_fast;

  void Start() override;

  /// Switches on the display for `score`; the others are left as they are.
  void startFireworks(int score);
  /// The display startFireworks chooses for `score` on a slow device or not (none when unset).
  engine::GameObject* DisplayFor(int score, bool slowDevice) const;
};
