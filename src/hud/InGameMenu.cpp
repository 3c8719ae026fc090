#include "hud/InGameMenu.h"

#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "match/BowlingScript.h"

void InGameMenu::Awake() {}
void InGameMenu::Start() {}
void InGameMenu::hideScoreTable(bool, bool) {}
void InGameMenu::showTrianglePin(bool) {}
void InGameMenu::hidePin(int, bool) {}
void InGameMenu::showPauseButton(bool) {}
void InGameMenu::showSplitBallButton() {}
void InGameMenu::setPlayerNameTurn(const std::string&) {}
void InGameMenu::setPlayerName(const std::string&) {}
void InGameMenu::ClearAllCells() {}
void InGameMenu::SetCellValue(const std::string&, const std::string&) {}
void InGameMenu::showPinCount(int) {}
void InGameMenu::showStrikeName(const std::string&) {}
void InGameMenu::showFramePrompt(int, int) {}
void InGameMenu::showNewStrikeSpare() {}
void InGameMenu::SetEnableSunSunset(bool) {}
void InGameMenu::gameReady(bool) {}
void InGameMenu::HideAll() {}
void InGameMenu::Resume() {}
void InGameMenu::ShowEndGame() {}
void InGameMenu::OnShowScore() {}
void InGameMenu::OnHideScore() {}
void InGameMenu::OnTapToPlay() {}
void InGameMenu::OnPauseButton() {}
void InGameMenu::showOptionMenu(bool) {}
void InGameMenu::showTapToPlayButton(bool) {}
void InGameMenu::tapToPlayButtonPressed() {}
void InGameMenu::tableCompletedMoveToDest() {}
void InGameMenu::tableCompletedMoveToHide() {}
void InGameMenu::afterContinueButtonPressed() {}
void InGameMenu::OnSplitBall() {}
void InGameMenu::OnSplitBallYes() {}
void InGameMenu::OnSplitBallNo() {}
void InGameMenu::OnNoonSunsetButton() {}
bool InGameMenu::tapToPlayShowing() const { return false; }

void RegisterHudComponents(engine::ComponentRegistry& r) { r.Add<InGameMenu>("InGameMenu"); }
