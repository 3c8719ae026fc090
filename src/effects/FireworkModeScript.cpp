#include "effects/FireworkModeScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void FireworkModeScript::Start() {
  if (engine::GameObject* on = firework_lights.get()) on->SetActive(true);
  if (engine::GameObject* off = normal_lights.get()) off->SetActive(false);
  if (engine::GameObject* setups = firework_setups.get()) setups->SetActive(true);
  timeToStartFirework = engine().time().time();
  if (engine::GameObject* reward = firework_reward.get()) reward->SetActive(true);
}

void FireworkModeScript::Update() {
  if (!startWaitStartFirework || engine().time().time() - timeToStartFirework <= waitTimeToStartFirework) return;
  startWaitStartFirework = false;
  startFirework = canStartFirework = true;
  if (engine::GameObject* show = firework.get()) show->SetActive(true);
}
