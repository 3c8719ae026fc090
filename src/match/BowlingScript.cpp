#include "match/BowlingScript.h"

void BowlingScript::OnEnable() {}
void BowlingScript::Awake() {}
void BowlingScript::Start() {}
void BowlingScript::Update() {}
void BowlingScript::FixedUpdate() {}
void BowlingScript::Pause(bool flag) { isPause = flag; isBegan = false; }
void BowlingScript::TODNoon() {}
void BowlingScript::TODSunset() {}
void BowlingScript::TODNight() {}
void BowlingScript::RefreshResult() {}
void BowlingScript::EndThrow() {}
void BowlingScript::PrepareNextPlayer() {}
void BowlingScript::CanCreateNewBall() {}
bool BowlingScript::IsAllEnd() const { return false; }
bool BowlingScript::isStrike() const { return false; }
bool BowlingScript::isSpare() const { return false; }
bool BowlingScript::isGutter() const { return false; }
void BowlingScript::FillPinsTriangle() {}
void BowlingScript::FillScoreUI() {}
void BowlingScript::ScoreDisplayReady() {}
void BowlingScript::ShowEndGameScreen() {}
void BowlingScript::StartFirewworks() {}
void BowlingScript::FireworksEnd() {}
void BowlingScript::OnEndBallLifeTime() {}
void BowlingScript::OnCreateFirstFrame() {}
void BowlingScript::BallDestroyed() { isBallExist = false; }
int BowlingScript::GetCurrentPlayerSplitBalls() const { return 0; }
void BowlingScript::ReduceCurrentPlayerSplitBalls() {}
void BowlingScript::OnBallSelectionBackButton() {}
void BowlingScript::OnPinSelectionBackButton() {}
void BowlingScript::ButtonPressed(const std::string&) {}
bool BowlingScript::CanShowContinueButton() const { return true; }
void BowlingScript::SetMoveLowerFloor(bool flg) { hasMoveLowerFloor = flg; }
void BowlingScript::tourStart() {}
void BowlingScript::tourEnd() {}
void BowlingScript::setupSlowDevice() {}
void BowlingScript::setupTestingOnly() {}
void BowlingScript::UpdateDestCamForceMode() {}
bool BowlingScript::BallScreenPoint(glm::vec2&) const { return false; }

void RegisterBowlingScript(engine::ComponentRegistry& r) { r.Add<BowlingScript>("BowlingScript"); }
