#include "hud/FramePromptScript.h"

#include <string>

#include "engine/ui/Label.h"

void FramePromptScript::Show(int frame, int score) {
  if (engine::Label* l = m_frameLabel.get()) l->SetText(std::to_string(frame));
  if (engine::Label* l = m_scoreLabel.get()) l->SetText(std::to_string(score));
  Grow();
}

void FramePromptScript::scaleUpToFunc() {
  PopUp::scaleUpToFunc();
  if (engine::GameObject* e = effect.get()) e->SetActive(false);
}
