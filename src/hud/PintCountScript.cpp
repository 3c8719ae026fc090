#include "hud/PintCountScript.h"

#include <string>

#include "engine/ui/Label.h"

void PintCountScript::Start() { TakeLabel(); }

void PintCountScript::TakeLabel() {
  if (engine::GameObject* group = countGroup.get()) label = group->GetComponentInChildren<engine::Label>(true);
}

void PintCountScript::Show(int pin_fallen) {
  if (!label) TakeLabel();  // shown before its first frame
  if (engine::Label* l = label.get()) l->SetText(std::to_string(pin_fallen));
  Grow();
}

void PintCountScript::OnShow() {
  if (engine::GameObject* e = effect.get()) e->SetActive(true);
  Show(8);
}

void PintCountScript::scaleUpToFunc() {
  PopUp::scaleUpToFunc();
  if (engine::GameObject* e = effect.get()) e->SetActive(false);
}
