#include "hud/StrikeNamesScript.h"

#include "engine/ui/Label.h"

void StrikeNamesScript::Start() { TakeLabel(); }

void StrikeNamesScript::TakeLabel() {
  if (engine::GameObject* group = countGroup.get()) label = group->GetComponentInChildren<engine::Label>(true);
}

void StrikeNamesScript::Show(const std::string& name) {
  if (!label) TakeLabel();  // shown before its first frame
  if (engine::Label* l = label.get()) l->SetText(name);
  Grow();
}

void StrikeNamesScript::OnStrikeNames() { Show("Excellent!"); }
