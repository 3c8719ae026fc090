#pragma once
// The show's lighting switch: at its start it trades the day lights for the night lights, brings
// on the location's night dressing and the reward, and 5 s later shows its `firework` object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class FireworkModeScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> firework_lights;  ///< switched on at the start
  engine::Ref<engine::GameObject> normal_lights;    ///< switched off at the start
  engine::Ref<engine::GameObject> firework_setups;  ///< optional: the location's night dressing
  engine::Ref<engine::GameObject> firework;         ///< shown waitTimeToStartFirework after the start
  engine::Ref<engine::GameObject> firework_reward;  ///< optional, switched on at the start
  bool startWaitStartFirework = true;   ///< the wait for `firework` is running
  float waitTimeToStartFirework = 5.0f; ///< seconds
  float timeToStartFirework = 0.0f;     ///< game time of the start
  bool startFirework = false;           ///< `firework` has been shown
  bool canStartFirework = false;

  void Start() override;
  void Update() override;
};
