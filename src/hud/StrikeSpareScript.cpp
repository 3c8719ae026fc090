#include "hud/StrikeSpareScript.h"

namespace {
constexpr float kEffectDelay = 0.5f;  // seconds from OnShow to the effect, while the graphic grows
}

void StrikeSpareScript::OnShow() {
  m_Timer.Schedule(kEffectDelay, [this] { startEffect(); });
  Show();
}

void StrikeSpareScript::Show() { Grow(); }

void StrikeSpareScript::startEffect() { SetEffect(true); }
void StrikeSpareScript::endEffect() { SetEffect(false); }

void StrikeSpareScript::scaleUpToFunc() {
  PopUp::scaleUpToFunc();
  m_Timer.Schedule(effectTime, [this] { endEffect(); });
}

void StrikeSpareScript::scaleDownToFunc() { SetEffect(false); }

void StrikeSpareScript::SetEffect(bool on) {
  if (engine::GameObject* e = effect.get()) e->SetActive(on);
}
