// The show's random bursts in a small scene of their own, with a stand-in controller: the score
// table (how long bursts fire and from how many templates), the box and the turn of each burst,
// bursts left in the world or kept under the generator, the one end-of-game request, and the
// firework sound only while sound effects are on.

#include "effects/FireworkGeneratorScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "match/BaseBowlingScript.h"
#include "support/TestSupport.h"

namespace effects_test {
namespace {

// A controller that counts the end-of-game requests and hands out the game's Manager.
class StandInController : public BaseBowlingScript {
 public:
  int endRequests = 0;
  float endRequestedAt = -1.0f;
  bool withManager = true;
  void ShowEndGameScreen() override {
    if (endRequests++ == 0) endRequestedAt = engine().time().time();
  }
  Manager* GetManager() override { return withManager ? &Manager::Instance() : nullptr; }
};

class FireworkGeneratorTest : public ::testing::Test {
 protected:
  FireworkGeneratorTest() {
    engine().registry().Add<StandInController>("StandInController");
    for (const char* name : {"A", "B", "C"})
      game_.WriteTemplate(std::string("burst_") + name, std::string(R"({"name": ")") + name + R"("})");
  }
  engine::Engine& engine() { return game_.engine(); }

  /// Player 1's total as the fill would leave it.
  void SetScore(int total) {
    ScoreCalc& calc = Manager::Instance().GetScoreCalc();
    calc.SetPlayerMode(ScoreCalc::SingleMode);
    calc.Reset();
    calc.SetupPlayer();
    calc.GetPlayer1()->totalScore = total;
  }
  /// A scene with the stand-in and a generator at (0, 10, -50) set by `fields` (JSON members).
  FireworkGeneratorScript* Load(const std::string& fields) {
    game_.WriteScene("Bursts", R"({"objects": [
      {"name": "Controller", "components": [{"type": "StandInController"}]},
      {"name": "Generator", "transform": {"position": [0, 10, -50]},
       "components": [{"type": "FireworkGeneratorScript", "bowlingScript": "Controller",
                       "firework_sound": "firework_rocket", "createThis": ["burst_A", "burst_B", "burst_C"],
                       "xWidth": 20, "yWidth": 4, "zWidth": 8)" + (fields.empty() ? "" : ", " + fields) + "}]}]}");
    game_.Load("Bursts");
    started_ = engine().time().time();
    return engine().Find("Generator")->GetComponent<FireworkGeneratorScript>();
  }
  StandInController* controller() { return engine().Find("Controller")->GetComponent<StandInController>(); }
  float sinceStart() { return engine().time().time() - started_; }

  testing_support::TestGame game_;
  float started_ = 0.0f;
};

TEST(FireworkScoreBands, DurationAndTemplatesGrowWithTheScore) {
  struct Case {
    int score;
    float seconds;
    int templatesOfSix;
  };
  // 50 sits between the first two bands and goes with the lower one.
  const Case cases[] = {{0, 5, 4},     {45, 5, 4},    {49, 5, 4},    {50, 5, 4},    {51, 6, 4},   {80, 6, 4},
                        {81, 7, 5},    {120, 7, 5},   {121, 8, 5},   {160, 8, 5},   {161, 9, 5},  {200, 9, 5},
                        {201, 11, 6},  {230, 11, 6},  {250, 11, 6},  {251, 13, 6},  {300, 13, 6}};
  for (const Case& c : cases) {
    auto band = FireworkGeneratorScript::BandFor(c.score, 6);
    EXPECT_EQ(band.duration, c.seconds) << c.score;
    EXPECT_EQ(band.templatesInUse, c.templatesOfSix) << c.score;
  }
  EXPECT_EQ(FireworkGeneratorScript::BandFor(45, 2).templatesInUse, 1) << "a short list still fires its first";
  EXPECT_EQ(FireworkGeneratorScript::BandFor(300, 0).templatesInUse, 0);
}

TEST_F(FireworkGeneratorTest, PlayerOnesScoreSetsHowLongAndFromWhichTemplatesBurstsFire) {
  struct Case {
    int score;
    float seconds;
    std::set<std::string> names;  // the templates the bursts come from
  };
  const Case cases[] = {{45, 5.0f, {"A"}}, {50, 5.0f, {"A"}}, {230, 11.0f, {"A", "B", "C"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    SetScore(c.score);
    engine::LogCapture log;
    FireworkGeneratorScript* g = Load("");
    game_.RunFrames(1);
    EXPECT_TRUE(log.Has("fireworkDuration: " + std::to_string(static_cast<int>(c.seconds))));
    EXPECT_EQ(g->score, c.score);
    EXPECT_NEAR(g->fire_interval, 0.48f, 1e-6f) << "12 s over 25 bursts, whatever the score";

    game_.RunSeconds(2.4f);
    EXPECT_EQ(g->effectCounter, 0) << "nothing in the first 2.5 s";
    game_.RunSeconds(0.2f);
    EXPECT_EQ(g->effectCounter, 1) << "the first burst as soon as bursts are allowed";
    game_.RunSeconds(c.seconds - 0.3f);
    EXPECT_EQ(controller()->endRequests, 0);
    game_.RunSeconds(0.5f);
    const int fired = g->effectCounter;
    game_.RunSeconds(2.5f);
    EXPECT_EQ(g->effectCounter, fired) << "no burst after the burst time";
    EXPECT_EQ(controller()->endRequests, 1) << "the end-of-game screen is asked for once";
    EXPECT_NEAR(controller()->endRequestedAt - started_, 2.5f + c.seconds, 0.1f);

    std::set<std::string> names;
    for (engine::GameObject* b : g->bursts()) names.insert(b->name());
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(g->bursts().size(), static_cast<size_t>(g->effectCounter)) << "every burst made a copy";
  }
}

TEST_F(FireworkGeneratorTest, WithoutAManagerTheFieldsOwnScoreCounts) {
  SetScore(300);
  FireworkGeneratorScript* g = Load(R"("score": 45)");
  controller()->withManager = false;  // before the generator's Start, which asks for it
  game_.RunFrames(1);
  EXPECT_EQ(g->score, 45);
  EXPECT_EQ(g->fireworkDuration, 5.0f);
  EXPECT_EQ(g->firework_type, 1);
}

TEST_F(FireworkGeneratorTest, BurstsFallInTheBoxWithTheirOwnOrOneSharedTurn) {
  struct Case {
    const char* fields;
    bool sameTurn;
    bool underGenerator;
  };
  const Case cases[] = {{R"("allUseSameRotation": false)", false, false},
                        {R"("allUseSameRotation": true)", true, false},
                        {R"("detachToWorld": false)", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    SetScore(230);
    FireworkGeneratorScript* g = Load(c.fields);
    game_.RunSeconds(8.0f);
    auto bursts = g->bursts();
    ASSERT_GE(bursts.size(), 8u);
    std::set<float> turns;
    for (engine::GameObject* b : bursts) {
      glm::vec3 p = b->transform().position();
      EXPECT_LE(std::fabs(p.x - 0.0f), 10.0f + 1e-4f);
      EXPECT_LE(std::fabs(p.y - 10.0f), 2.0f + 1e-4f);
      EXPECT_LE(std::fabs(p.z + 50.0f), 4.0f + 1e-4f);
      // The default turn is about y alone, up to 180 degrees either way: it stays upright.
      EXPECT_NEAR(glm::dot(b->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
      turns.insert(std::round(b->transform().eulerAngles().y * 100.0f));
      EXPECT_EQ(b->transform().parent() == &g->transform(), c.underGenerator);
    }
    if (c.sameTurn) {
      EXPECT_EQ(turns.size(), 1u) << "one turn for every burst";
    } else {
      EXPECT_EQ(turns.size(), bursts.size()) << "each burst draws its own turn";
    }
  }
}

TEST_F(FireworkGeneratorTest, BurstsSoundOnlyWhileSoundEffectsAreOn) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    SetScore(120);
    Manager::Instance().SetSoundFx(soundOn);
    FireworkGeneratorScript* g = Load("");
    auto* source = g->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    game_.RunSeconds(2.4f);
    EXPECT_FALSE(source->isPlaying());
    game_.RunSeconds(1.0f);
    ASSERT_GE(g->effectCounter, 1);
    EXPECT_EQ(source->isPlaying(), soundOn);
  }
}

}  // namespace
}  // namespace effects_test
