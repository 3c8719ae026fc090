// The end-of-game show with the match controller: on the real beach it plays under a night sky on
// a night beach, asks for the result screen when its bursts are over and ends when its timed
// sequence does, opening the result screen (and so recording the game) once; a whole autoplayed
// game ends that way. A match without a show opens the result at once; the timed sequence ends the
// show when its last effect goes off; the score particles end the application.

#include <gtest/gtest.h>

#include <string>

#include "app/MyGameServicesScript.h"
#include "effects/FireworkGeneratorScript.h"
#include "effects/ScoreParticleControlScript.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Signals.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "hud/InGameMenu.h"
#include "match/AutoPlayer.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

class FireworkShowTest : public MatchTest {
 protected:
  /// The object at `path` (from a top-level object), shown or hidden.
  engine::GameObject* Obj(const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::GameObject* root : engine().scene().Roots()) {
      if (root->name() != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return root;
      if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  bool Active(const std::string& path) {
    engine::GameObject* o = Obj(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  int Results() { return engine().signals().Count("result-shown"); }
  /// The sky the scene is drawn under: the first active one.
  engine::Sky* DrawnSky() {
    auto skies = engine().scene().FindObjectsOfType<engine::Sky>();
    return skies.empty() ? nullptr : skies.front();
  }
};

TEST_F(FireworkShowTest, TheBeachShowPlaysAtNightOpensTheResultOnceAndEnds) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  game_.Load("Bowling_beach");
  game_.RunFrames(2);
  bowling()->scoreCalc->GetPlayer1()->totalScore = 45;
  const float start = now();
  bowling()->StartFirewworks();
  EXPECT_EQ(engine().signals().Count("fireworks-started"), 1);
  EXPECT_EQ(manager().GetCurrentPlayerScore(), 45);
  game_.RunFrames(3);

  // Night at once: the controller's sky turned to night, and the show's own night sky is drawn.
  EXPECT_FALSE(bowling()->IsNoon());
  EXPECT_EQ(bowling()->sky->hour, 19.0f);
  ASSERT_NE(DrawnSky(), nullptr);
  EXPECT_TRUE(DrawnSky()->IsNight());
  EXPECT_TRUE(Active("Beach/Night Lights"));
  EXPECT_FALSE(Active("Beach/Sun"));
  // The beach's night dressing.
  EXPECT_FALSE(Active("Beach/Sky"));
  EXPECT_FALSE(Active("Beach/Sea"));
  EXPECT_FALSE(Active("Match/BowlingSet"));
  EXPECT_EQ(Obj("Beach/Sand")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "Sand Night");
  // The display for a score under 100.
  for (const char* d : {"Less 100", "Less 100 Light", "100 200", "100 200 Light", "200 300", "200 300 Light"})
    EXPECT_EQ(Active(std::string("Beach/FireworkAll/Displays/") + d), std::string(d) == "Less 100") << d;

  // 45 gives 5 s of bursts after the 2.5 s start delay, then the result screen over the show.
  game_.RunSeconds(start + 7.4f - now());
  EXPECT_EQ(Results(), 0);
  EXPECT_TRUE(Active("Beach/FireworkAll/Finale")) << "the finale joins at 5 s";
  auto* generator = Obj("Beach/FireworkAll/Generator")->GetComponent<FireworkGeneratorScript>();
  EXPECT_GE(generator->effectCounter, 5);
  game_.RunSeconds(start + 7.7f - now());
  EXPECT_EQ(Results(), 1);
  EXPECT_TRUE(bowling()->inGameMenuScript->resultSingle->activeInHierarchy());
  EXPECT_TRUE(bowling()->fireworkAll->activeSelf()) << "the show plays on behind the result";

  // The timed sequence ends the show at 18 s; the result screen is not opened (and the game not
  // recorded) a second time.
  game_.RunSeconds(start + 17.8f - now());
  EXPECT_TRUE(bowling()->fireworkAll->activeSelf());
  game_.RunSeconds(start + 18.3f - now());
  EXPECT_FALSE(bowling()->fireworkAll->activeSelf());
  EXPECT_TRUE(DrawnSky() && DrawnSky()->IsNight()) << "the night stays behind the result screen";
  EXPECT_EQ(Results(), 1);
  EXPECT_EQ(MyGameServicesScript::Instance().TopScores("Beach Location").size(), 1u);
}

TEST_F(FireworkShowTest, AnAutoplayedGameEndsWithTheShowAndThenTheResult) {
  engine().random().Seed(3);
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  game_.Load("Bowling_beach");
  engine().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
  ASSERT_TRUE(RunUntil([&] { return engine().signals().Count("fireworks-started") > 0; }, 900.0f));
  const float showStart = now();
  EXPECT_EQ(Results(), 0) << "no result before the show";
  ASSERT_TRUE(RunUntil([&] { return Results() > 0; }, 20.0f));
  const int total = manager().GetScoreCalc().GetPlayer1()->totalScore;
  EXPECT_EQ(manager().GetCurrentPlayerScore(), total);
  EXPECT_NEAR(now() - showStart, 2.5f + FireworkGeneratorScript::BandFor(total, 6).duration, 0.1f);
  EXPECT_TRUE(DrawnSky()->IsNight());
  EXPECT_TRUE(bowling()->fireworkAll->activeSelf());
}

TEST_F(FireworkShowTest, AMatchWithoutAShowOpensTheResultAtOnce) {
  LoadMatch();
  game_.RunFrames(2);
  ASSERT_FALSE(bowling()->fireworkAll);
  bowling()->StartFirewworks();
  EXPECT_EQ(Results(), 1);
  EXPECT_EQ(engine().signals().Count("fireworks-started"), 0);
  EXPECT_TRUE(bowling()->IsNoon()) << "no sky, no change of light";
}

TEST_F(FireworkShowTest, TheTimedSequenceEndsTheShowWhenItsLastEffectGoesOff) {
  // Delays (0, 1) and durations (5, 1) with 0.5 s on every delay: the second effect goes off at
  // 2.5 s and ends the show while the first is still on.
  LoadMatch(R"("fireworkAll": "Show")", R"({"name": "Show", "active": false, "children": [
      {"name": "First", "active": false}, {"name": "Second", "active": false},
      {"name": "Sequence", "components": [{"type": "FireworksControlScript", "fw": ["Show/First", "Show/Second"],
                                           "delays": [0, 1], "durations": [5, 1], "all_delay": 0.5}]}]})");
  game_.RunFrames(2);
  engine::GameObject* first = Obj("Show/First");
  engine::GameObject* second = Obj("Show/Second");
  const float start = now();
  bowling()->StartFirewworks();
  struct Step {
    float at;
    bool first, second, show;
    int results;
  };
  const Step steps[] = {{0.4f, false, false, true, 0},
                        {0.6f, true, false, true, 0},
                        {1.6f, true, true, true, 0},
                        {2.4f, true, true, true, 0},
                        {2.6f, true, false, false, 1}};
  for (const Step& s : steps) {
    game_.RunSeconds(start + s.at - now());
    SCOPED_TRACE(s.at);
    EXPECT_EQ(first->activeSelf(), s.first);
    EXPECT_EQ(second->activeSelf(), s.second);
    EXPECT_EQ(bowling()->fireworkAll->activeSelf(), s.show);
    EXPECT_EQ(Results(), s.results);
  }
}

TEST_F(FireworkShowTest, TheScoreParticlesEndTheApplicationWhenTheirFirstEffectGoesOff) {
  LoadMatch("", R"({"name": "Closing", "children": [
      {"name": "A", "active": false}, {"name": "B", "active": false}],
      "components": [{"type": "ScoreParticleControlScript", "fw": ["Closing/A", "Closing/B"],
                      "delays": [0, 0.5], "durations": [3, 1]}]})");
  game_.RunSeconds(3.0f);
  EXPECT_FALSE(Obj("Closing/A")->activeSelf()) << "nothing happens until it is told";
  const float start = now();
  auto* closing = Obj("Closing")->GetComponent<ScoreParticleControlScript>();
  closing->FireworksEnd();
  game_.RunSeconds(start + 1.4f - now());
  EXPECT_TRUE(Obj("Closing/A")->activeSelf());
  EXPECT_TRUE(Obj("Closing/B")->activeSelf());
  EXPECT_FALSE(engine().quitRequested());
  game_.RunSeconds(start + 1.6f - now());
  EXPECT_FALSE(Obj("Closing/B")->activeSelf());
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace match_test
