// The HUD's throw teaching over a real match: the message that says why a swipe threw nothing,
// and the swipe hint of a player's first game, which a throw ends for good.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "hud/ThrowHintsScript.h"
#include "match/AutoPlayer.h"
#include "match/MatchFixture.h"

namespace {

class ThrowHintsTest : public match_test::MatchTest {
 protected:
  ThrowHintsTest() {
    // Like the materials, the texts were read from the asset folder before the copy.
    engine().localization().Load((game_.assets().path() / "localization.json").string());
  }
  void StartSingle() {
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
  }
  // Looked up afresh on each call, since StartSingle loads a new match and an old pointer would
  // outlive its scene. Null without a match or menu; label(), ScreenOf and Showing don't check for
  // that.
  ThrowHintsScript* hints() {
    InGameMenu* menu = bowling() ? bowling()->inGameMenuScript.get() : nullptr;
    return menu ? menu->gameObject().GetComponentInChildren<ThrowHintsScript>(true) : nullptr;
  }
  engine::Label* label() { return hints()->messageLabel.get(); }
  /// The widget's screen point (pixels, y up) through the HUD's camera.
  glm::vec2 ScreenOf(engine::GameObject& o) {
    engine::UiRoot* root = bowling()->inGameMenuScript->gameObject().GetComponent<engine::UiRoot>();
    glm::vec3 s = root->camera()->WorldToScreenPoint(o.transform().position());
    return {s.x, s.y};
  }
  // `true` asks for the swipe hint, `false` for the message of a refused swipe.
  bool Showing(bool hint) { return hint ? hints()->HintShowing() : hints()->MessageShowing(); }
};

TEST_F(ThrowHintsTest, ARefusedSwipeSaysWhyOverTheBallAndFadesAway) {
  struct Case {
    const char* what;
    // Screen pixels from the ball, y up. The slow case moves 300 pixels in 1.25 s, 240 a second;
    // the short one goes at 400 a second, so it is its length that gets it refused.
    glm::vec2 offset;
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {"too slow", {0, 300}, 1.25f, "Swipe faster"},
      {"too short", {0, 40}, 0.1f, "Swipe longer"},
      {"sideways", {400, 100}, 0.2f, "Swipe up the lane"},
      {"downward", {0, -200}, 0.2f, "Swipe up the lane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartSingle();
    ASSERT_TRUE(hints());
    EXPECT_FALSE(Showing(false)) << "nothing to say before a swipe";
    Swipe(BallPoint(), BallPoint() + c.offset, c.seconds);
    ASSERT_FALSE(bowling()->hasThrow);
    game_.RunFrames(1);
    ASSERT_TRUE(Showing(false));
    EXPECT_EQ(label()->text(), c.text);
    // The label has to follow a language change while it is showing, with no frame run in between.
    // English is restored because the next case compares English texts.
    engine().localization().SetLanguage("German");
    EXPECT_NE(label()->text(), c.text) << "in the player's language";
    engine().localization().SetLanguage("English");
    glm::vec2 at = ScreenOf(*hints()->message), ball = BallPoint();
    // Only straight swipes check the centring: after a sideways one the message may be shifted to
    // stay on the screen.
    if (c.offset.x == 0) {
      EXPECT_NEAR(at.x, ball.x, 2.0f) << "over the ball";
    }
    engine::Rect r = label()->ScreenRect();
    EXPECT_GE(r.x, 0.0f) << "on the screen, even over a ball slid to the side";
    EXPECT_LE(r.x + r.width, float(engine().screen().width));
    EXPECT_GT(at.y, ball.y);
    EXPECT_FALSE(Showing(true)) << "the hint makes way for the message";
    // Times add up from the first frame of the message: opaque at 0.7 s, fading at 1.2 s, gone by
    // 1.6 s.
    game_.RunSeconds(0.7f);
    EXPECT_TRUE(Showing(false));
    EXPECT_GT(label()->color.w, 0.99f);
    game_.RunSeconds(0.5f);
    EXPECT_TRUE(Showing(false));
    EXPECT_LT(label()->color.w, 0.9f) << "fading";
    EXPECT_GT(label()->color.w, 0.0f);
    game_.RunSeconds(0.4f);
    EXPECT_FALSE(Showing(false)) << "gone after about 1.5 s";
  }
}

TEST_F(ThrowHintsTest, SlidingTheBallAlongTheFootLineIsNoMistake) {
  StartSingle();
  glm::vec3 before = bowling()->ball()->transform().position();
  Swipe(BallPoint(), BallPoint() + glm::vec2(200, 20), 0.3f);
  // Without a real slide, the silence checked below would prove nothing. The swipe goes 200 across
  // and 20 up in 0.3 s, slower and flatter than the refused sideways one of 400 and 100 in 0.2 s.
  ASSERT_GT(std::fabs(bowling()->ball()->transform().position().x - before.x), 0.5f) << "it slid";
  for (int i = 0; i < 30; ++i) {
    game_.RunFrames(1);
    ASSERT_FALSE(Showing(false));
  }
}

TEST_F(ThrowHintsTest, AThrowShowsNoMessageAndEndsAMessageStillShowing) {
  StartSingle();
  Swipe(BallPoint(), BallPoint() + glm::vec2(0, 30), 0.1f);
  game_.RunFrames(1);
  // Only a frame old, the message has most of its 1.5 s left, so it is the throw that is expected
  // to end it.
  ASSERT_TRUE(Showing(false));
  Throw();
  ASSERT_TRUE(bowling()->hasThrow);
  game_.RunFrames(1);
  EXPECT_FALSE(Showing(false));
  for (int i = 0; i < 120; ++i) {
    game_.RunFrames(1);
    ASSERT_FALSE(Showing(false));
  }
}

TEST_F(ThrowHintsTest, TheHintGlidesUpFromTheFirstBallUntilTheFirstThrowAndNeverReturns) {
  StartSingle();
  ASSERT_TRUE(hints());
  game_.RunFrames(2);
  ASSERT_TRUE(Showing(true)) << "the first ball of the first game";
  // It glides up the lane from the ball, again and again.
  float ballY = BallPoint().y, lowest = 1e9f, highest = -1e9f;
  // Within one glide y rises, so a drop from one frame to the next counts as a jump back to the
  // start.
  int restarts = 0;
  float last = ScreenOf(*hints()->hint).y;
  for (int i = 0; i < 180; ++i) {
    game_.RunFrames(1);
    ASSERT_TRUE(Showing(true));
    float y = ScreenOf(*hints()->hint).y;
    EXPECT_NEAR(ScreenOf(*hints()->hint).x, BallPoint().x, 2.0f);
    if (y < last) ++restarts;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    last = y;
  }
  EXPECT_GT(lowest, ballY);
  EXPECT_GT(highest - lowest, 100.0f);
  EXPECT_GE(restarts, 1) << "it loops";

  // A refused swipe does not end it; it comes back once the message has gone.
  Swipe(BallPoint(), BallPoint() + glm::vec2(0, 30), 0.1f);
  // Two seconds outlast the message, which is gone after about 1.5 s, so the hint has room to
  // return.
  game_.RunSeconds(2.0f);
  EXPECT_TRUE(Showing(true));
  EXPECT_FALSE(manager().SwipeHintShown());

  Throw();
  ASSERT_TRUE(bowling()->hasThrow);
  game_.RunFrames(1);
  EXPECT_FALSE(Showing(true));
  EXPECT_TRUE(manager().SwipeHintShown());
  // The preference keeps the fact beyond this match; the new game started below shows no hint
  // either.
  EXPECT_EQ(engine().prefs().GetString("SwipeHintShown"), "true");

  // Neither the next ball nor the next game shows it.
  auto watch = [this] {
    // ASSERT needs a function returning void, and on failure it leaves only this lambda: the
    // failure is recorded but the test goes on.
    for (int i = 0; i < 120; ++i) {
      game_.RunFrames(1);
      ASSERT_FALSE(Showing(true));
    }
  };
  ASSERT_TRUE(RunUntil([this] { return BallWaiting(); }, 30.0f));
  watch();
  StartSingle();
  watch();
}

TEST_F(ThrowHintsTest, NeverOverTheComputersBall) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::CPUMode);
  manager().setCPUMode(Manager::Easy);
  LoadMatch();
  ASSERT_TRUE(RunUntil([this] { return rack() && rack()->start_movePinsToDest; }, 10.0f));
  game_.RunSeconds(2.5f);
  InGameMenu* hud = bowling()->inGameMenuScript.get();
  ScoreCalc& calc = manager().GetScoreCalc();
  bool humanSaw = false;
  // The human bowls one ball if it is a strike, otherwise two, before the turn passes to the
  // computer, so the loop allows at most two rounds.
  for (int ball = 0; ball < 2 && bowling()->currentPlayer != calc.GetPlayerCPU(); ++ball) {
    hud->OnTapToPlay();
    WaitForBall();
    game_.RunFrames(2);
    // Once seen stays seen: the hint ends with the first throw, so a second ball shows nothing.
    humanSaw = humanSaw || Showing(true);
    Throw(bowling()->limitMinAngle, 2500.0f);
    ASSERT_TRUE(bowling()->hasThrow);
    ASSERT_TRUE(RunUntil([&] { return hud->tapToPlayShowing(); }, 30.0f));
  }
  ASSERT_EQ(bowling()->currentPlayer, calc.GetPlayerCPU());
  EXPECT_TRUE(humanSaw) << "the human's first ball has it";
  // As if the human had never thrown with it: the computer's ball still must not show it, nor store it.
  engine().prefs().DeleteKey("SwipeHintShown");
  hud->OnTapToPlay();
  bool cpuThrew = false;
  for (int i = 0; i < 600 && !cpuThrew; ++i) {
    game_.RunFrames(1);
    ASSERT_FALSE(Showing(true));
    ASSERT_FALSE(Showing(false));
    cpuThrew = bowling()->isBallExist && bowling()->hasThrow;
  }
  ASSERT_TRUE(cpuThrew);
  // Leaves time after the computer's throw for a wrong store to happen before the preference is
  // checked.
  game_.RunSeconds(1.0f);
  EXPECT_FALSE(Showing(true));
  EXPECT_FALSE(manager().SwipeHintShown()) << "only a human's throw ends the hint";
}

TEST_F(ThrowHintsTest, TheBuiltInAutoplayGetsNeitherHintNorMessages) {
  StartSingle();
  engine::GameObject* player = engine().CreateObject("AutoPlayer");
  AutoPlayer* autoplay = player->AddComponent<AutoPlayer>();
  autoplay->invalidRate = 1.0f;  // nothing but gestures that throw nothing
  // Counted before the run so the end can show that refusals took place; otherwise an idle
  // autoplay would pass too.
  int refusals = bowling()->refusalCount;
  for (int i = 0; i < 600; ++i) {
    game_.RunFrames(1);
    ASSERT_FALSE(Showing(true));
    ASSERT_FALSE(Showing(false));
  }
  EXPECT_GT(bowling()->refusalCount, refusals) << "the autoplay did swipe";
  EXPECT_FALSE(manager().SwipeHintShown());
}

}  // namespace
