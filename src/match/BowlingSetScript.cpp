#include "match/BowlingSetScript.h"

#include "match/BowlingPinScript.h"

void BowlingSetScript::Awake() {}
void BowlingSetScript::Start() {}
void BowlingSetScript::Update() {}
void BowlingSetScript::CreateNewFrame() {}
void BowlingSetScript::StablisePins() {}
void BowlingSetScript::stopStartPhysics(bool) {}
void BowlingSetScript::StartCountingTime() {}
void BowlingSetScript::GetPinsExist(int* pins) const {
  for (int i = 0; i < 10; ++i) pins[i] = Pins[i].isExist ? 1 : 0;
}
glm::vec3 BowlingSetScript::getPinLoc(int pin) const { return Pins[(pin - 1) % 10].loc; }
void BowlingSetScript::ballCreated() {}
void BowlingSetScript::setPinEffect(const engine::TemplateRef&) {}
void BowlingSetScript::SetNewPinSkin() {}
void BowlingSetScript::Reduce(int) {}
void BowlingSetScript::CreatePins() {}
void BowlingSetScript::MovePinsToDest() {}
void BowlingSetScript::CheckPins() {}
void BowlingSetScript::GetNextPinMat() {}
void BowlingSetScript::TurnOnTrailer(bool) {}

void BowlingPinScript::Awake() {}
void BowlingPinScript::OnCollisionEnter(const engine::Collision&) {}
void BowlingPinScript::CheckPin(bool) {}
void BowlingPinScript::createPinEffect(const engine::TemplateRef&) {}
void BowlingPinScript::setEffectActive(bool) {}

void RegisterPinComponents(engine::ComponentRegistry& r) {
  r.Add<BowlingSetScript>("BowlingSetScript");
  r.Add<BowlingPinScript>("BowlingPinScript");
}
