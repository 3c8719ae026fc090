#include "hud/InGameMenu.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "app/Constants.h"
#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenAnchor.h"
#include "hud/FramePromptScript.h"
#include "hud/PinsDisplayScript.h"
#include "hud/PintCountScript.h"
#include "hud/ResultMultiScript.h"
#include "hud/ResultSingleScript.h"
#include "hud/ScoreTableScript.h"
#include "hud/StandingsStrip.h"
#include "hud/StrikeNamesScript.h"
#include "hud/StrikeSpareScript.h"
#include "hud/ThrowHintsScript.h"
#include "hud/ToogleImageButtonScript.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "menus/AddBallToGrid.h"
#include "menus/AddPinToGrid.h"
#include "menus/AlleyMatList.h"
#include "menus/BallManager.h"
#include "menus/PinManager.h"
#include "menus/SettingsScript.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"

namespace {

// The GUI's virtual height, as getTopAdjustGUI counts.
constexpr float kVirtualGuiHeight = static_cast<float>(App::Constants::GUIFixedHeight);
constexpr float kTapToPlayHideTime = 0.2f;    // seconds the table takes to leave after a tap
constexpr float kOptionMenuSlide = 0.5f;      // UI units between the pause menu's parked and shown places

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

glm::vec3 PositionOf(const engine::Ref<engine::GameObject>& object, const glm::vec3& fallback = glm::vec3(0.0f)) {
  engine::GameObject* o = object.get();
  return o ? o->transform().position() : fallback;
}

void Place(const engine::Ref<engine::GameObject>& object, const glm::vec3& position) {
  if (engine::GameObject* o = object.get()) o->transform().SetPosition(position);
}

// The object's anchor to a screen edge, or nullptr when it has none (it keeps the place the scene gave it).
engine::ScreenAnchor* AnchorOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o ? o->GetComponent<engine::ScreenAnchor>() : nullptr;
}

// Where an anchored object shows on the screen as it is now (`extra` virtual pixels from its
// anchored place); `fallback` for one without an anchor.
glm::vec3 ShownAt(const engine::Ref<engine::GameObject>& object, const glm::vec3& fallback,
                  const glm::vec2& extra = glm::vec2(0.0f)) {
  engine::ScreenAnchor* a = AnchorOf(object);
  return a ? a->Placement(extra) : fallback;
}

// The first label on an object named `name` at or below `object`, depth first.
engine::Label* FindLabel(engine::GameObject& object, const std::string& name) {
  if (object.name() == name)
    if (auto* l = object.GetComponent<engine::Label>()) return l;
  for (engine::Transform* child : object.transform().children())
    if (engine::Label* l = FindLabel(child->gameObject(), name)) return l;
  return nullptr;
}

std::string Bool(bool b) { return b ? "True" : "False"; }

void CollectButtons(engine::GameObject& object, std::vector<engine::Button*>& out) {
  for (engine::Button* b : object.GetComponents<engine::Button>()) out.push_back(b);
  for (engine::Transform* child : object.transform().children()) CollectButtons(child->gameObject(), out);
}

// A completion that reaches the HUD only while it still exists: the tweened panel may outlive it.
std::function<void()> Later(InGameMenu* self, void (InGameMenu::*fn)()) {
  engine::Ref<InGameMenu> ref(self);
  return [ref, fn] {
    if (InGameMenu* hud = ref.get()) (hud->*fn)();
  };
}

}  // namespace

// ---- creation and start ----

void InGameMenu::Awake() {
  manager = &Manager::Instance();
  scoreCalc = &manager->GetScoreCalc();

  const engine::Screen& screen = engine().screen();
  const float r = screen.width > 0 ? static_cast<float>(screen.height) / static_cast<float>(screen.width) : 0.0f;
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.7g", static_cast<double>(r));
  engine::Log::Info(std::string("screen ratio: ") + ratio);

  engine::GameObject* triangleAnchor = nullptr;
  engine::GameObject* pauseAnchor = nullptr;
  PickAnchors(r, triangleAnchor, pauseAnchor);
  // Controls kept to a screen edge by an anchor of their own need none of the per-shape spots.
  if (engine::GameObject* t = trianglePins.get(); t && triangleAnchor && !AnchorOf(trianglePins))
    t->transform().SetPosition(triangleAnchor->transform().position());
  if (engine::GameObject* p = pauseButton.get(); p && pauseAnchor && !AnchorOf(pauseButton))
    p->transform().SetPosition(pauseAnchor->transform().position());

  const glm::vec3 pausePos = PositionOf(pauseButton);
  if (engine::GameObject* menu = optionMenu.get()) {
    const glm::vec3 own = menu->transform().position();
    optionMenuShowPos = {pausePos.x - 0.05f, own.y, own.z};
    optionMenuHidePos = optionMenuShowPos + glm::vec3(0.5f, 0.0f, 0.0f);
  }
  RefreshSlidePositions();
  // The share, split-ball and noon/sunset controls sit opposite the pause button.
  for (const auto* control : {&shareButton, &splitBallButton, &sunSunsetButton}) {
    if (engine::ScreenAnchor* anchor = AnchorOf(*control)) {
      anchor->Refresh();  // in its place from the start, even while it waits switched off
      continue;
    }
    if (engine::GameObject* o = control->get()) {
      glm::vec3 p = o->transform().position();
      p.x = -pausePos.x;
      o->transform().SetPosition(p);
    }
  }
  AdoptWindowButtons(pinBallSelectionWindow.get());
  AdoptWindowButtons(alleyMatGroup.get());
}

void InGameMenu::RefreshSlidePositions() {
  // An anchored pause menu parks at its anchored place, off the screen's edge, and shows a fixed
  // distance in from there; an anchored table shows at its place and parks a screen's half above it.
  if (AnchorOf(optionMenu)) {
    optionMenuHidePos = ShownAt(optionMenu, optionMenuHidePos);
    optionMenuShowPos = optionMenuHidePos - glm::vec3(kOptionMenuSlide, 0.0f, 0.0f);
  }
  if (AnchorOf(scoreDisplay)) {
    scoreDisplayShowPos = ShownAt(scoreDisplay, scoreDisplayShowPos);
    scoreDisplayHidePos = scoreDisplayShowPos + glm::vec3(0.0f, 1.0f, 0.0f);
  }
  if (AnchorOf(tapToPlayButton)) tapToPlayButtonShowPos = ShownAt(tapToPlayButton, tapToPlayButtonShowPos);
}

void InGameMenu::AdoptWindowButtons(engine::GameObject* window) {
  static const char* const kHudOperations[] = {"OnBallSelectionBackButton", "OnPinSelectionBackButton",
                                               "OnBackFromPinBallSelection", "OnBackFromAlleyMatGroup"};
  if (!window) return;
  std::vector<engine::Button*> buttons;
  CollectButtons(*window, buttons);
  for (engine::Button* b : buttons) {
    bool asksTheHud = false;
    for (const char* op : kHudOperations) asksTheHud = asksTheHud || b->onClick == op;
    engine::GameObject* target = b->target.get();
    if (asksTheHud && !(target && target->GetComponent<InGameMenu>()))
      b->target = engine::Ref<engine::GameObject>(&gameObject());
  }
}

void InGameMenu::PickAnchors(float r, engine::GameObject*& triangle, engine::GameObject*& pause) const {
  struct Band {
    float low, high;
    const engine::Ref<engine::GameObject>* triangle;
    const engine::Ref<engine::GameObject>* pause;
  };
  const Band bands[] = {
      {1.49f, 1.51f, &pinTriagle_default_2_3, &pause_default_2_3},
      {1.59f, 1.61f, &pinTriagle_10_16, &pause_10_16},
      {1.66f, 1.67f, &pinTriagle_480_800, &pause_480_800},
      {1.70f, 1.71f, &pinTriagle_600_1200, &pause_600_1200},
      {1.77f, 1.78f, &pinTriagle_9_16, &pause_9_16},
      {1.33f, 1.34f, &pinTriagle_3_4, &pause_3_4},
  };
  triangle = pinTriagle_default_2_3.get();
  pause = pause_default_2_3.get();
  for (const Band& b : bands) {
    if (r >= b.low && r <= b.high) {
      triangle = b.triangle->get();
      pause = b.pause->get();
      return;
    }
  }
}

void InGameMenu::Start() {
  const bool single = IsSingleMode();
  SetActive(optionMenu, true);
  SetActive(trianglePins, true);
  if (!single) SetActive(tapToPlayButton, true);
  if (!(manager && manager->IsTestingOnly())) SetActive(languagePopup, false);

  if (engine::GameObject* panel = scoreDisplay.get(); panel && !AnchorOf(scoreDisplay)) {
    scoreDisplayShowPos = panel->transform().position();
    scoreDisplayShowPos.y -= Utils::getTopAdjustGUI() / kVirtualGuiHeight;
    scoreDisplayHidePos = scoreDisplayShowPos + glm::vec3(0.0f, 1.0f, 0.0f);
  }

  SetActive(help, false);
  commonHidePos.x = -200.0f;

  settingsShowPos = PositionOf(settings, settingsShowPos);
  shareWindowShowPos = PositionOf(shareWindow, shareWindowShowPos);
  Place(settings, commonHidePos);
  tapToPlayButtonShowPos = PositionOf(tapToPlayButton, tapToPlayButtonShowPos);
  RefreshSlidePositions();

  SetActive(resultSingle, false);
  SetActive(pinBallSelectionWindow, false);
  SetActive(alleyMatGroup, false);
  showOptionMenu(false);
  SetActive(backToMenu, false);

  if (BowlingScript* bs = bowlingScript.get()) bs->ScoreDisplayReady();

  if (single) {
    hideScoreTable(true, false);
    showTapToPlayButton(false);
  } else {
    // The table waits where the scene put it, with the tap-to-play control, until the first tap.
    SetActive(scoreDisplay, true);
    // Scripts and the built-in player wait for the control; the first one shows without a call.
    if (tapToPlayButton && tapToPlayButton_shown) engine().signals().Raise("tap-to-play");
  }
  showSplitBallButton();
  showTrianglePin(false);
}

bool InGameMenu::IsSingleMode() const { return scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode; }

// ---- the score panel ----

void InGameMenu::hideScoreTable(bool hide, bool isAnimated) {
  hideTable = hide;
  RefreshSlidePositions();
  engine::GameObject* panel = scoreDisplay.get();
  if (hide) {
    if (!panel) return;
    if (isAnimated) {
      engine().tweens().MoveTo(panel, scoreDisplayHidePos,
                               {.time = scoreDisplayMoveTime, .onComplete = Later(this, &InGameMenu::tableCompletedMoveToHide)});
    } else {
      panel->transform().SetPosition(scoreDisplayHidePos);
    }
    return;
  }

  if (IsSingleMode()) m_scoreTableTimer.Schedule(scoreTableTimeOut, Later(this, &InGameMenu::OnHideScore));
  if (!panel) {
    // Nothing to slide in, but the table's work is still due, or the match would wait forever.
    if (isAnimated) {
      if (BowlingScript* bs = bowlingScript.get()) bs->FillScoreUI();
      showNewStrikeSpare();
    }
    tableCompletedMoveToDest();
    return;
  }
  // A panel left switched off by an animated hide must come back on when it is shown again.
  panel->SetActive(true);
  if (!isAnimated) {
    panel->transform().SetPosition(scoreDisplayShowPos);
    tableCompletedMoveToDest();
    return;
  }
  const float slide = QuickWaits() ? quickScoreDisplayMoveTime : scoreDisplayMoveTime;
  engine().tweens().MoveTo(panel, scoreDisplayShowPos,
                           {.time = slide, .onComplete = Later(this, &InGameMenu::tableCompletedMoveToDest)});
  if (BowlingScript* bs = bowlingScript.get()) bs->FillScoreUI();
  showNewStrikeSpare();
}

void InGameMenu::tableCompletedMoveToDest() {
  BowlingScript* bs = bowlingScript.get();
  if (bs && scoreCalc && scoreCalc->isFirstFrame()) bs->FillScoreUI();
  if (bs) bs->PrepareNextPlayer();
  if (scoreCalc && scoreCalc->IsAllEnd()) return;
  if (IsSingleMode()) {
    if (bs) bs->CanCreateNewBall();
  } else {
    showTapToPlayButton(true);
  }
}

void InGameMenu::tableCompletedMoveToHide() { SetActive(scoreDisplay, false); }

void InGameMenu::OnShowScore() { hideScoreTable(false, true); }
void InGameMenu::OnHideScore() { hideScoreTable(true, true); }

engine::Label* InGameMenu::PanelLabel(const std::string& name) const {
  engine::GameObject* panel = scoreDisplay.get();
  return panel ? FindLabel(*panel, name) : nullptr;
}

// Without a ScoreTableScript the panel's own labels, found by cell name, take the values.
void InGameMenu::setPlayerName(const std::string& name) {
  if (ScoreTableScript* table = scoreTableScript.get()) {
    table->setPlayerName(name);
    return;
  }
  if (engine::Label* l = PanelLabel("player")) l->SetText(name);
}

void InGameMenu::ClearAllCells() {
  if (ScoreTableScript* table = scoreTableScript.get()) {
    table->ClearAllCells();
    return;
  }
  for (const std::string& cell : ScoreCellNames())
    if (engine::Label* l = PanelLabel(cell)) l->SetText(kBlankCell);
}

void InGameMenu::SetCellValue(const std::string& name, const std::string& str) {
  if (ScoreTableScript* table = scoreTableScript.get()) {
    table->SetCellValue(name, str);
    return;
  }
  // Only the table's own cells: a name outside it (an eleventh frame, "player") changes nothing.
  for (const std::string& cell : ScoreCellNames()) {
    if (cell != name) continue;
    if (engine::Label* l = PanelLabel(name)) l->SetText(str);
    return;
  }
}

// ---- tap to play ----

void InGameMenu::showTapToPlayButton(bool flag) {
  tapToPlayButton_shown = flag;
  RefreshSlidePositions();
  Place(tapToPlayButton, flag ? tapToPlayButtonShowPos : commonHidePos);
  if (flag) engine().signals().Raise("tap-to-play");
}

bool InGameMenu::tapToPlayShowing() const {
  engine::GameObject* button = tapToPlayButton.get();
  return tapToPlayButton_shown && button && button->activeInHierarchy();
}

void InGameMenu::OnTapToPlay() { tapToPlayButtonPressed(); }

void InGameMenu::tapToPlayButtonPressed() {
  engine::Log::Info("tapToPlayButtonPressed");
  if (BowlingScript* bs = bowlingScript.get(); bs && bs->IsPause()) {
    engine::Log::Info("Pause");
    return;
  }
  showTapToPlayButton(false);
  hideTable = true;
  RefreshSlidePositions();
  if (engine::GameObject* panel = scoreDisplay.get()) {
    engine().tweens().MoveTo(panel, scoreDisplayHidePos,
                             {.time = kTapToPlayHideTime, .onComplete = Later(this, &InGameMenu::afterContinueButtonPressed)});
  } else {
    afterContinueButtonPressed();  // nothing to slide away; the ball must still come
  }
  showTrianglePin(false);
}

void InGameMenu::afterContinueButtonPressed() {
  BowlingScript* bs = bowlingScript.get();
  if (!bs) return;
  if (bs->IsAllEnd()) {
    bs->ShowEndGameScreen();
    return;
  }
  if (!IsSingleMode()) bs->CanCreateNewBall();
}

// ---- controls ----

void InGameMenu::showTrianglePin(bool flag) {
  hideTriangle = !flag;
  SetActive(trianglePins, flag);
}

void InGameMenu::hidePin(int num, bool flg) {
  engine::GameObject* triangle = trianglePins.get();
  if (!triangle) return;
  if (auto* display = triangle->GetComponent<PinsDisplayScript>()) display->hidePin(num, flg);
}

void InGameMenu::showPauseButton(bool flag) {
  SetActive(pauseButton, flag);
  showOptionMenu(false);
  if (ToogleImageButtonScript* icons = pauseButtonScript.get()) {
    if (flag) {
      icons->showImageOne();
    } else {
      icons->showImageTwo();
    }
  }
}

void InGameMenu::showSplitBallButton() {
  if (!IsSingleMode()) {
    SetActive(splitBallButton, false);
    return;
  }
  BowlingScript* bs = bowlingScript.get();
  SetActive(splitBallButton, bs && bs->GetCurrentPlayerSplitBalls() > 0);
}

void InGameMenu::setPlayerNameTurn(const std::string& name) {
  if (IsSingleMode()) return;
  if (engine::Label* l = playerNameTurn.get()) l->SetText(name);
}

void InGameMenu::showPinCount(int pin_fallen) {
  if (PintCountScript* banner = pinCountScript.get()) {
    PaceBanner(banner);
    banner->Show(pin_fallen);
  }
}

void InGameMenu::showStrikeName(const std::string& name) {
  // The name keeps its own pace, long enough to be read; it pops up below the other banners.
  if (StrikeNamesScript* banner = strikeNamesScript.get()) banner->Show(name);
}

void InGameMenu::showFramePrompt(int frame, int score) {
  if (FramePromptScript* banner = framePromptScript.get()) {
    PaceBanner(banner);
    banner->Show(frame, score);
  }
}

bool InGameMenu::QuickWaits() const {
  const BowlingScript* bs = bowlingScript.get();
  const BowlingSetScript* rack = bs ? bs->bowlingSet.get() : nullptr;
  return rack && rack->QuickWaits();
}

void InGameMenu::PaceBanner(PopUp* banner) const {
  // The new rack's ball, and its frame banner, come before a result banner at the usual pace would
  // have shrunk away; at this pace the two never share the screen.
  if (banner) banner->pace = QuickWaits() ? quickBannerPace : 1.0f;
}

void InGameMenu::showNewStrikeSpare() {
  BowlingScript* bs = bowlingScript.get();
  if (!bs) return;
  if (bs->isSpare()) {
    if (StrikeSpareScript* banner = spareScript.get()) {
      PaceBanner(banner);
      banner->OnShow();
    }
    engine().signals().Raise("spare-shown");
  }
  if (bs->isStrike()) {
    if (StrikeSpareScript* banner = strikeScript.get()) {
      PaceBanner(banner);
      banner->OnShow();
    }
    if (manager) manager->playStrikeSound();
    engine().signals().Raise("strike-shown");
  }
}

void InGameMenu::SetEnableSunSunset(bool flag) {
  enableSunSunSet = flag;
  SetActive(sunSunsetButton, flag);
}

void InGameMenu::gameReady(bool flg) {
  SetActive(pauseButton, flg);
  SetActive(shareButton, flg);
}

// ---- pause menu ----

void InGameMenu::showOptionMenu(bool flg) {
  isPauseButtonPressed = flg;
  RefreshSlidePositions();
  if (engine::GameObject* menu = optionMenu.get())
    engine().tweens().MoveTo(menu, flg ? optionMenuShowPos : optionMenuHidePos,
                             {.time = optiomMenuMoveTime, .realtime = true});
}

void InGameMenu::OnPauseButton() {
  isPauseButtonPressed = !isPauseButtonPressed;
  engine::Log::Info("isPauseButtonPressed: " + Bool(isPauseButtonPressed));
  if (BowlingScript* bs = bowlingScript.get()) bs->Pause(isPauseButtonPressed);
  RefreshSlidePositions();
  if (engine::GameObject* menu = optionMenu.get())
    engine().tweens().MoveTo(menu, isPauseButtonPressed ? optionMenuShowPos : optionMenuHidePos,
                             {.time = optiomMenuMoveTime, .realtime = true});
  if (ToogleImageButtonScript* icons = pauseButtonScript.get()) {
    if (isPauseButtonPressed) {
      icons->showImageTwo();
    } else {
      icons->showImageOne();
    }
  }
}

void InGameMenu::pauseButtonPressed(engine::GameObject* /*go*/) { OnPauseButton(); }

// ---- the pause menu's screens ----

void InGameMenu::EnterScreen() {
  if (!playView_) {
    PlayView view;
    engine::GameObject* button = pauseButton.get();
    view.pauseButton = !button || button->activeSelf();
    view.triangle = !hideTriangle;
    engine::Camera* cam = mainCamera.get();
    view.mainCamera = !cam || cam->gameObject().activeSelf();
    playView_ = view;
  }
  // A ball may be rolling or the pins falling: all of it waits for the screen to close, so the throw
  // ends as it would have without the screen.
  if (BowlingScript* bs = bowlingScript.get()) bs->Pause(true);
  engine::Time& time = engine().time();
  if (frozenTimeScale_ < 0.0f) {
    frozenTimeScale_ = time.timeScale();
    time.SetTimeScale(0.0f);
  }
}

void InGameMenu::ThawMatch() {
  if (frozenTimeScale_ < 0.0f) return;
  engine().time().SetTimeScale(frozenTimeScale_);
  frozenTimeScale_ = -1.0f;
}

void InGameMenu::OnDestroy() { ThawMatch(); }

void InGameMenu::OnBallSelection() {
  EnterScreen();
  if (engine::Camera* cam = mainCamera.get()) cam->gameObject().SetActive(false);
  HideAll();
  SetActive(pinBallSelectionWindow, true);
  SetActive(ballView, true);
  if (AddBallToGrid* grid = addBallScript.get()) grid->refresh();
  SetActive(pinView, false);
  curScreen = BallScreen;
}

void InGameMenu::OnPinSelection() {
  EnterScreen();
  if (engine::Camera* cam = mainCamera.get()) cam->gameObject().SetActive(false);
  HideAll();
  SetActive(pinBallSelectionWindow, true);
  SetActive(ballView, false);
  SetActive(pinView, true);
  if (AddPinToGrid* grid = addPinScript.get()) grid->refresh();
  curScreen = PinScreen;
}

void InGameMenu::RestoreMainCamera() {
  // The lane camera may have had the view when the screen opened: the main camera stays off then.
  if (engine::Camera* cam = mainCamera.get(); cam && (!playView_ || playView_->mainCamera))
    cam->gameObject().SetActive(true);
}

void InGameMenu::OnBackFromPinBallSelection() {
  RestoreMainCamera();
  SetActive(pinBallSelectionWindow, false);
  Resume();
  LeaveScreen();
}

// The controller resumes once more itself; what the view showed still holds for that.
void InGameMenu::OnBallSelectionBackButton() {
  const std::optional<PlayView> view = playView_;
  OnBackFromPinBallSelection();
  playView_ = view;
  SetActive(ballView, false);
  if (manager) manager->setDefaultBall();
  BallManager::Instance().reloadSelection();
  if (BowlingScript* bs = bowlingScript.get()) bs->OnBallSelectionBackButton();
  LeaveScreen();
}

void InGameMenu::OnPinSelectionBackButton() {
  const std::optional<PlayView> view = playView_;
  OnBackFromPinBallSelection();
  playView_ = view;
  if (manager) manager->setDefaultPin();
  PinManager::Instance().reloadSelection();
  if (BowlingScript* bs = bowlingScript.get()) bs->OnPinSelectionBackButton();
  LeaveScreen();
}

void InGameMenu::OnAlleyMatGroup() {
  EnterScreen();
  if (engine::Camera* cam = mainCamera.get()) cam->gameObject().SetActive(false);
  HideAll();
  SetActive(alleyMatGroup, true);
  if (AlleyMatList* list = m_alleyMatList.get()) list->setupDetail();
  curScreen = AlleyMatGroupScreen;
}

void InGameMenu::OnBackFromAlleyMatGroup() {
  RestoreMainCamera();
  SetActive(alleyMatGroup, false);
  Resume();
  LeaveScreen();
}

void InGameMenu::OnHelp() {
  EnterScreen();
  showOptionMenu(false);
  HideAll();
  SetActive(help, true);
  curScreen = HelpScreen;
}

void InGameMenu::helpButtonPressed(engine::GameObject* /*go*/) {
  EnterScreen();
  showOptionMenu(false);
  HideAll();
  SetActive(help, true);
  // helpShowPos counts from the screen's centre; an anchored help window's centre is the safe area's.
  engine::ScreenAnchor* anchor = AnchorOf(help);
  Place(help, anchor ? anchor->Placement() + helpShowPos : helpShowPos);
}

void InGameMenu::OnBackFromHelp() { backFromHelp(); }

void InGameMenu::backFromHelp() {
  Resume();
  SetActive(help, false);
  LeaveScreen();
}

void InGameMenu::OnBacktoMainMenu() {
  EnterScreen();
  HideAll();
  SetActive(backToMenu, true);
  curScreen = QuitScreen;
}

void InGameMenu::OnQuitYes() {
  SetActive(loadingLabel, true);
  // The menu must not open with the match's clock stopped.
  ThawMatch();
  engine().scenes().LoadScene(std::string(App::Constants::MainMenuScene));
}

void InGameMenu::OnQuitNo() {
  SetActive(backToMenu, false);
  Resume();
  LeaveScreen();
}

void InGameMenu::backFromQuitToMenu() {
  Resume();
  SetActive(backToMenu, false);
  LeaveScreen();
}

void InGameMenu::OnSettingButton() {
  EnterScreen();
  if (engine::GameObject* window = settings.get()) {
    if (auto* script = window->GetComponent<SettingsScript>()) script->setupDetails(manager);
    window->SetActive(true);
    window->transform().SetPosition(ShownAt(settings, settingsShowPos));
  }
  showOptionMenu(false);
  HideAll();
  curScreen = SettingScreen;
}

void InGameMenu::OnBackFromSettings() {
  Resume();
  SetActive(settings, false);
  LeaveScreen();
}

void InGameMenu::OnShareButton() {
  if (manager) manager->MediaPost();
}

void InGameMenu::OnBackFromShareWindow() {
  Resume();
  SetActive(shareWindow, false);
  LeaveScreen();
}

void InGameMenu::OnCloseNoMoreGame() {
  SetActive(noMoreGameDlg, false);
  Resume();
  LeaveScreen();
}

void InGameMenu::Update() {
  if (engine().input().backPressed()) OnBackKey();
  if (endWaiting_) {
    const float waited = engine().time().time() - endWaitStart_;
    if ((waited >= endGameHoldTime && !BannerShowing()) || waited >= endGameMaxWaitTime) EndWaitOver();
  }
}

void InGameMenu::OnBackKey() {
  switch (curScreen) {
    case BallScreen:
    case PinScreen: OnBackFromPinBallSelection(); break;
    case HelpScreen: backFromHelp(); break;
    case QuitScreen: OnQuitNo(); break;
    case SettingScreen: OnBackFromSettings(); break;
    case AlleyMatGroupScreen: OnBackFromAlleyMatGroup(); break;
    case ShareWindow: OnBackFromShareWindow(); break;
    case PlayerScreen:
    default: break;
  }
}

// ---- hiding and restoring the play view ----

void InGameMenu::HideAll() {
  showTrianglePin(false);
  showPauseButton(false);
  SetActive(shareButton, false);
  SetActive(splitBallButton, false);
  hideContinue = !tapToPlayButton_shown;
  hideScoreTable(true, false);
  showTapToPlayButton(false);
  if (enableSunSunSet) SetActive(sunSunsetButton, false);
  playViewHidden_ = true;
}

void InGameMenu::Resume() {
  const PlayView view = playView_.value_or(PlayView{});
  if (engine::Camera* cam = mainCamera.get(); cam && view.mainCamera) cam->gameObject().SetActive(true);
  showTrianglePin(view.triangle);
  showPauseButton(view.pauseButton);
  ThawMatch();
  if (BowlingScript* bs = bowlingScript.get()) bs->Pause(false);
  SetActive(shareButton, true);
  showSplitBallButton();
  if (enableSunSunSet) SetActive(sunSunsetButton, true);
  RefreshSlidePositions();
  if (!hideTable) Place(scoreDisplay, scoreDisplayShowPos);
  if (!IsSingleMode() && !hideContinue) showTapToPlayButton(true);
  curScreen = PlayerScreen;
  playViewHidden_ = false;
}

// The end of the game waits on the game clock: the last table has just arrived and its strike or
// spare banner is still up; the game-over screens must not open over them.
void InGameMenu::FinishGame() {
  if (gameEnding_) return;
  gameEnding_ = true;
  // Nothing more to pause for, and a pause menu opened now would be swept away by the end.
  showPauseButton(false);
  endWaiting_ = true;
  endWaitStart_ = engine().time().time();
}

bool InGameMenu::BannerShowing() const {
  const PopUp* banners[] = {pinCountScript.get(), strikeNamesScript.get(), strikeScript.get(), spareScript.get(),
                            framePromptScript.get()};
  for (const PopUp* b : banners)
    if (b && b->IsShowing()) return true;
  return false;
}

void InGameMenu::EndWaitOver() {
  endWaiting_ = false;
  gameOver_ = true;
  if (engine::Label* l = playerNameTurn.get()) {
    l->SetText("");
    l->gameObject().SetActive(false);
  }
  if (BowlingScript* bs = bowlingScript.get()) bs->EndOfGameShow();
}

void InGameMenu::ShowEndGame() {
  engine::Log::Info("ShowEndGame");
  HideAll();
  // The screen fills itself, and a single-player screen records the game as well.
  if (IsSingleMode()) {
    if (engine::GameObject* screen = resultSingle.get()) {
      screen->SetActive(true);
      if (auto* result = screen->GetComponent<ResultSingleScript>(); result && manager) result->setupDetails(*manager);
    }
  } else if (engine::GameObject* screen = resultMulti.get()) {
    screen->SetActive(true);
    if (auto* result = screen->GetComponent<ResultMultiScript>(); result && manager) result->setupDetails(*manager);
  }
}

// ---- split ball and lighting ----

void InGameMenu::OnSplitBall() { SetActive(splitBallDlg, true); }

void InGameMenu::OnSplitBallYes() {
  if (BowlingScript* bs = bowlingScript.get()) {
    bs->setAllowSplitBall(true);
    bs->ReduceCurrentPlayerSplitBalls();
    if (bs->GetCurrentPlayerSplitBalls() == 0) SetActive(splitBallButton, false);
  }
  SetActive(splitBallDlg, false);
  Resume();
}

void InGameMenu::OnSplitBallNo() {
  SetActive(splitBallDlg, false);
  if (BowlingScript* bs = bowlingScript.get()) bs->setAllowSplitBall(false);
  Resume();
}

// The control shows what a tap brings: at noon its second image (the moon), at sunset its first (the sun).
void InGameMenu::OnNoonSunsetButton() {
  ToogleImageButtonScript* icons = sunSunsetButtonScript.get();
  BowlingScript* bs = bowlingScript.get();
  if (!icons || !bs) return;
  if (bs->IsNoon()) {
    icons->showImageOne();
    bs->TODSunset();
  } else {
    icons->showImageTwo();
    bs->TODNoon();
  }
}

// ---- registration ----

void RegisterHudComponents(engine::ComponentRegistry& r) {
  r.Add<InGameMenu>("InGameMenu")
      .TENPIN_FIELD(InGameMenu, mainCamera)
      .TENPIN_FIELD(InGameMenu, scoreTableScript)
      .TENPIN_FIELD(InGameMenu, bowlingScript)
      .TENPIN_FIELD(InGameMenu, pinCountScript)
      .TENPIN_FIELD(InGameMenu, strikeNamesScript)
      .TENPIN_FIELD(InGameMenu, strikeScript)
      .TENPIN_FIELD(InGameMenu, spareScript)
      .TENPIN_FIELD(InGameMenu, framePromptScript)
      .TENPIN_FIELD(InGameMenu, addBallScript)
      .TENPIN_FIELD(InGameMenu, addPinScript)
      .TENPIN_FIELD(InGameMenu, m_alleyMatList)
      .TENPIN_FIELD(InGameMenu, pauseButtonScript)
      .TENPIN_FIELD(InGameMenu, sunSunsetButtonScript)
      .TENPIN_FIELD(InGameMenu, optionMenu)
      .TENPIN_FIELD(InGameMenu, scoreDisplay)
      .TENPIN_FIELD(InGameMenu, trianglePins)
      .TENPIN_FIELD(InGameMenu, pauseButton)
      .TENPIN_FIELD(InGameMenu, shareButton)
      .TENPIN_FIELD(InGameMenu, splitBallButton)
      .TENPIN_FIELD(InGameMenu, sunSunsetButton)
      .TENPIN_FIELD(InGameMenu, pinBallSelectionWindow)
      .TENPIN_FIELD(InGameMenu, pinView)
      .TENPIN_FIELD(InGameMenu, ballView)
      .TENPIN_FIELD(InGameMenu, alleyMatGroup)
      .TENPIN_FIELD(InGameMenu, shareWindow)
      .TENPIN_FIELD(InGameMenu, languagePopup)
      .TENPIN_FIELD(InGameMenu, noMoreGameDlg)
      .TENPIN_FIELD(InGameMenu, splitBallDlg)
      .TENPIN_FIELD(InGameMenu, resultMulti)
      .TENPIN_FIELD(InGameMenu, resultSingle)
      .TENPIN_FIELD(InGameMenu, settings)
      .TENPIN_FIELD(InGameMenu, backToMenu)
      .TENPIN_FIELD(InGameMenu, help)
      .TENPIN_FIELD(InGameMenu, loadingLabel)
      .TENPIN_FIELD(InGameMenu, playerNameTurn)
      .TENPIN_FIELD(InGameMenu, tapToPlayButton)
      .TENPIN_FIELD(InGameMenu, isPauseButtonPressed)
      .TENPIN_FIELD(InGameMenu, pinTriagle_3_4)
      .TENPIN_FIELD(InGameMenu, pinTriagle_9_16)
      .TENPIN_FIELD(InGameMenu, pinTriagle_10_16)
      .TENPIN_FIELD(InGameMenu, pinTriagle_480_800)
      .TENPIN_FIELD(InGameMenu, pinTriagle_600_1200)
      .TENPIN_FIELD(InGameMenu, pinTriagle_default_2_3)
      .TENPIN_FIELD(InGameMenu, pause_3_4)
      .TENPIN_FIELD(InGameMenu, pause_9_16)
      .TENPIN_FIELD(InGameMenu, pause_10_16)
      .TENPIN_FIELD(InGameMenu, pause_480_800)
      .TENPIN_FIELD(InGameMenu, pause_600_1200)
      .TENPIN_FIELD(InGameMenu, pause_default_2_3)
      .TENPIN_FIELD(InGameMenu, scoreDisplayShowPos)
      .TENPIN_FIELD(InGameMenu, scoreDisplayHidePos)
      .TENPIN_FIELD(InGameMenu, helpShowPos)
      .TENPIN_FIELD(InGameMenu, commonHidePos)
      .TENPIN_FIELD(InGameMenu, optiomMenuMoveTime)
      .TENPIN_FIELD(InGameMenu, scoreDisplayMoveTime)
      .TENPIN_FIELD(InGameMenu, quickScoreDisplayMoveTime)
      .TENPIN_FIELD(InGameMenu, quickBannerPace)
      .TENPIN_FIELD(InGameMenu, hideContinue)
      .TENPIN_FIELD(InGameMenu, tapToPlayButton_shown)
      .TENPIN_FIELD(InGameMenu, enableSunSunSet)
      .TENPIN_FIELD(InGameMenu, scoreTableTimeOut)
      .TENPIN_FIELD(InGameMenu, endGameHoldTime)
      .TENPIN_FIELD(InGameMenu, endGameMaxWaitTime)
      .TENPIN_FIELD(InGameMenu, curScreen)
      .TENPIN_OP(InGameMenu, OnShowScore)
      .TENPIN_OP(InGameMenu, OnHideScore)
      .TENPIN_OP(InGameMenu, OnTapToPlay)
      .TENPIN_OP(InGameMenu, OnPauseButton)
      .TENPIN_OP(InGameMenu, OnSplitBall)
      .TENPIN_OP(InGameMenu, OnSplitBallYes)
      .TENPIN_OP(InGameMenu, OnSplitBallNo)
      .TENPIN_OP(InGameMenu, OnNoonSunsetButton)
      .TENPIN_OP(InGameMenu, OnBallSelection)
      .TENPIN_OP(InGameMenu, OnPinSelection)
      .TENPIN_OP(InGameMenu, OnAlleyMatGroup)
      .TENPIN_OP(InGameMenu, OnHelp)
      .TENPIN_OP(InGameMenu, OnSettingButton)
      .TENPIN_OP(InGameMenu, OnShareButton)
      .TENPIN_OP(InGameMenu, OnBacktoMainMenu)
      .TENPIN_OP(InGameMenu, OnBallSelectionBackButton)
      .TENPIN_OP(InGameMenu, OnPinSelectionBackButton)
      .TENPIN_OP(InGameMenu, OnBackFromPinBallSelection)
      .TENPIN_OP(InGameMenu, OnBackFromAlleyMatGroup)
      .TENPIN_OP(InGameMenu, OnBackFromHelp)
      .TENPIN_OP(InGameMenu, backFromHelp)
      .TENPIN_OP(InGameMenu, OnQuitYes)
      .TENPIN_OP(InGameMenu, OnQuitNo)
      .TENPIN_OP(InGameMenu, backFromQuitToMenu)
      .TENPIN_OP(InGameMenu, OnBackFromSettings)
      .TENPIN_OP(InGameMenu, OnBackFromShareWindow)
      .TENPIN_OP(InGameMenu, OnCloseNoMoreGame)
      .TENPIN_OP(InGameMenu, tableCompletedMoveToDest)
      .TENPIN_OP(InGameMenu, tableCompletedMoveToHide)
      .TENPIN_OP(InGameMenu, afterContinueButtonPressed)
      .TENPIN_OP(InGameMenu, HideAll)
      .TENPIN_OP(InGameMenu, Resume)
      .TENPIN_OP(InGameMenu, ShowEndGame);

  RegisterResultSingleScript(r);
  RegisterResultMultiScript(r);
  r.Add<PinsDisplayScript>("PinsDisplayScript").TENPIN_FIELD(PinsDisplayScript, pins);
  RegisterToogleImageButtonScript(r);
  RegisterThrowHintsScript(r);
  // The HUD template is built of the table and banner templates: wherever the HUD loads, so must they.
  // Registering a type again under its own name changes nothing.
  RegisterBannerComponents(r);
  RegisterStandingsStrip(r);
}
