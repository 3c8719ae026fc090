// The pause menu's screens over a real match: opening and closing one in the middle of a throw
// leaves the throw's result as it would have been, and a catalogue's back key applies nothing.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/PreferenceStore.h"
#include "hud/InGameMenu.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "match/MatchFixture.h"
#include "scoring/ScoreCalc.h"

namespace {

struct Outcome {
  std::array<int, 10> standing{};
  int fallen = -1;
  int firstBall = -1;  // the frame's first ball as the score calculator holds it
  bool pauseButtonDuringRoll = false;
};

// One single-player match on its own engine, so that every run starts from the same state.
class OneThrow : public match_test::MatchTest {
 public:
  OneThrow() : MatchTest(3) {}
  void TestBody() override {}
  using MatchTest::bowling;
  using MatchTest::engine;
  using MatchTest::game_;
  using MatchTest::rack;

  InGameMenu* hud() { return bowling() ? bowling()->inGameMenuScript.get() : nullptr; }

  void BackKey() {
    engine().input().PushKeyDown(engine::Key::Escape);
    game_.RunFrames(1);
    engine().input().PushKeyUp(engine::Key::Escape);
    game_.RunFrames(1);
  }

  /// Throws one ball a little to the side (eight pins fall); `interlude` runs when `moment` first holds.
  Outcome Play(const std::function<bool(OneThrow&)>& moment, const std::function<void(OneThrow&)>& interlude) {
    Outcome out;
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
    if (::testing::Test::HasFatalFailure()) return out;
    Throw(88.5f, 2200.0f);
    EXPECT_TRUE(bowling()->hasThrow);
    InGameMenu* menu = hud();
    bool done = false;
    bool counted = RunUntil(
        [&] {
          if (!done && moment && moment(*this)) {
            done = true;
            interlude(*this);
            out.pauseButtonDuringRoll = menu->pauseButton->activeSelf();
          }
          return !menu->IsTableScoreHidden();
        },
        40.0f);
    EXPECT_TRUE(counted);
    EXPECT_TRUE(!moment || done) << "the moment never came";
    game_.RunSeconds(2.0f);  // the table arrives and is filled
    rack()->GetPinsExist(out.standing.data());
    out.fallen = bowling()->lastPinFallen;
    if (bowling()->currentPlayer) out.firstBall = bowling()->currentPlayer->Scores[0].firstBall;
    return out;
  }
};

using Screen = std::function<void(OneThrow&)>;

struct MidThrowCase {
  const char* name;
  bool countDown;  // false: while the ball rolls; true: while the pins are being counted
  Screen open, close;
};

class ScreensMidThrow : public ::testing::TestWithParam<MidThrowCase> {};

TEST_P(ScreensMidThrow, OpeningAndClosingAScreenLeavesTheThrowsResultAsItWas) {
  const MidThrowCase& c = GetParam();
  Outcome plain;
  {
    OneThrow run;
    plain = run.Play(nullptr, nullptr);
  }
  ASSERT_GE(plain.fallen, 0);

  OneThrow run;
  float throwAt = -1.0f;
  auto moment = [&](OneThrow& r) {
    if (throwAt < 0.0f) throwAt = r.engine().time().time();
    if (c.countDown) return r.rack()->isStartCountingTime;
    return r.engine().time().time() > throwAt + 0.5f;
  };
  auto interlude = [&](OneThrow& r) {
    engine::GameObject* ball = r.bowling()->ball();
    ASSERT_TRUE(ball);
    c.open(r);
    const glm::vec3 at = ball->transform().position();
    const float clock = r.engine().time().time();
    r.game_.RunFrames(180);  // three seconds of frames
    EXPECT_EQ(ball->transform().position(), at) << "the ball stands still while the screen is open";
    EXPECT_EQ(r.engine().time().time(), clock);
    c.close(r);
  };
  Outcome screened = run.Play(moment, interlude);
  EXPECT_EQ(screened.standing, plain.standing);
  EXPECT_EQ(screened.fallen, plain.fallen);
  EXPECT_EQ(screened.firstBall, plain.firstBall);
  EXPECT_FALSE(screened.pauseButtonDuringRoll) << "closing the screen does not offer a pause in the middle of a throw";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ScreensMidThrow,
    ::testing::Values(
        MidThrowCase{"SettingsWhileRolling", false, [](OneThrow& r) { r.hud()->OnSettingButton(); },
                     [](OneThrow& r) { r.hud()->OnBackFromSettings(); }},
        MidThrowCase{"BallCatalogueWhileRolling", false, [](OneThrow& r) { r.hud()->OnBallSelection(); },
                     [](OneThrow& r) { r.BackKey(); }},
        MidThrowCase{"HelpDuringTheCountDown", true, [](OneThrow& r) { r.hud()->OnHelp(); },
                     [](OneThrow& r) { r.hud()->OnBackFromHelp(); }},
        MidThrowCase{"QuitDeclinedDuringTheCountDown", true, [](OneThrow& r) { r.hud()->OnBacktoMainMenu(); },
                     [](OneThrow& r) { r.BackKey(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The catalogue's own back control applies the choice (stores the marks, skins the waiting ball);
// the back key closes it without either.
class CatalogueBack : public match_test::MatchTest {};

TEST_F(CatalogueBack, TheBackKeyClosesTheBallCatalogueWithoutApplyingTheChoice) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  WaitForBall();
  InGameMenu* menu = bowling()->inGameMenuScript.get();
  ASSERT_TRUE(menu);
  engine::PreferenceStore& prefs = engine().prefs();
  ASSERT_FALSE(prefs.HasKey("BallSelection_0"));

  menu->OnPauseButton();
  menu->OnBallSelection();
  manager().setSelectedBall(0, 0);
  manager().setSelectedBall(1, 1);  // the player marks another style
  engine().input().PushKeyDown(engine::Key::Escape);
  game_.RunFrames(1);
  engine().input().PushKeyUp(engine::Key::Escape);
  game_.RunFrames(1);
  EXPECT_EQ(menu->curScreen, InGameMenu::PlayerScreen);
  EXPECT_FALSE(menu->pinBallSelectionWindow->activeSelf());
  EXPECT_FALSE(bowling()->IsPause());
  EXPECT_FALSE(prefs.HasKey("BallSelection_0")) << "the back key stores no choice";

  menu->OnPauseButton();
  menu->OnBallSelection();
  menu->OnBallSelectionBackButton();
  EXPECT_FALSE(menu->pinBallSelectionWindow->activeSelf());
  EXPECT_FALSE(bowling()->IsPause());
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_TRUE(menu->pauseButton->activeSelf());
  game_.RunFrames(2);
  EXPECT_EQ(prefs.GetInt("BallSelection_1", -1), 1) << "the catalogue's own back control stores the choice";
  EXPECT_EQ(prefs.GetInt("BallSelection_0", -1), 0);
}

}  // namespace
