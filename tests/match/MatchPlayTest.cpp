// Whole throws and whole games on the real lane: a centred full throw strikes sometimes but not
// always, the steepest throw gutters, no pin passes through the lane, and seeded autoplay games
// with invalid swipes mixed in always reach their end with tables that the standard rules agree with.

#include <array>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "match/AutoPlayer.h"
#include "match/MatchFixture.h"
#include "scoring/ScoreTableFill.h"

namespace match_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class MatchPlayTest : public MatchTest {
 protected:
  /// Runs until the throw in flight is counted; returns the pins it felled, as the rack counted
  /// them (a new rack may already stand when the count is over).
  int CountThrow() {
    int before = engine().signals().Count("throw-counted");
    int standing = rack()->Count;
    EXPECT_TRUE(RunUntil([&] { return engine().signals().Count("throw-counted") > before; }, 30.0f));
    return standing - bowling()->lastPinsStanding;
  }
  /// No pin below the lane's or deck's surface inside the lane, none beyond the walls.
  void ExpectPinsInsideTheAlley() {
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* pin = rack()->PinRefs[i].get();
      ASSERT_NE(pin, nullptr);
      glm::vec3 p = pin->transform().position();
      if (std::abs(p.x) < 3.4f && p.z > -51.7f) {
        EXPECT_GT(p.y, -0.3f) << "pin " << i + 1 << " sank into the lane";
      }
      EXPECT_LT(std::abs(p.x), 5.1f) << "pin " << i + 1 << " went through a wall";
      EXPECT_GT(p.y, -2.0f) << "pin " << i + 1 << " fell out of the pit";
    }
  }
};

TEST_F(MatchPlayTest, ACentredFullThrowStrikesSometimesButNotAlways) {
  const int seeds = 50;  // all of them under sanitizers too: fewer would make the rate a coin toss
  int strikes = 0, felled = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    engine().random().Seed(seed);
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
    // A player's small errors: where the ball stands and the aim.
    engine::GameObject* ball = bowling()->ball();
    glm::vec3 p = ball->transform().position();
    p.x += engine().random().Range(-0.2f, 0.2f);
    ball->transform().SetPosition(p);
    Throw(90.0f + engine().random().Range(-0.5f, 0.5f), 2500.0f);
    ASSERT_TRUE(bowling()->hasThrow);
    int n = CountThrow();
    ExpectPinsInsideTheAlley();
    felled += n;
    if (n == 10) ++strikes;
  }
  float rate = static_cast<float>(strikes) / seeds;
  float mean = static_cast<float>(felled) / seeds;
  RecordProperty("strike_rate", std::to_string(rate));
  RecordProperty("mean_pins", std::to_string(mean));
  EXPECT_GE(rate, 0.2f);
  EXPECT_LE(rate, 0.8f);
  EXPECT_GE(mean, 7.0f);
}

TEST_F(MatchPlayTest, TheSteepestThrowEndsInTheGutterAndTheBallIsRemoved) {
  for (float angle : {80.0f, 100.0f}) {
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
    Throw(angle, 2500.0f);
    ASSERT_TRUE(bowling()->hasThrow);
    engine::Ref<engine::GameObject> ball = bowling()->ball();
    game_.RunSeconds(4.0f);
    ASSERT_TRUE(ball);
    EXPECT_GT(std::abs(ball->transform().position().x), 3.5f) << "not in a gutter";
    game_.RunSeconds(1.1f);
    EXPECT_FALSE(ball) << "the ball outlived its life";
    EXPECT_FALSE(bowling()->isBallExist);
    EXPECT_EQ(CountThrow(), 0);
  }
}

// ---- whole games ----

/// The standard rules, apart from the game's own calculator: frame totals from the pins per ball.
std::vector<int> StandardFrameTotals(const std::vector<int>& rolls) {
  std::vector<int> totals;
  size_t i = 0;
  int sum = 0;
  for (int frame = 0; frame < 10 && i < rolls.size(); ++frame) {
    auto at = [&](size_t k) { return k < rolls.size() ? rolls[k] : 0; };
    bool known;
    if (rolls[i] == 10) {
      known = i + 2 < rolls.size();
      sum += 10 + at(i + 1) + at(i + 2);
      i += 1;
    } else if (at(i) + at(i + 1) == 10) {
      known = i + 2 < rolls.size();
      sum += 10 + at(i + 2);
      i += 2;
    } else {
      known = i + 1 < rolls.size();
      sum += at(i) + at(i + 1);
      i += 2;
    }
    if (!known) break;
    totals.push_back(sum);
  }
  return totals;
}

class AutoplayGames : public MatchPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayGames, ReachTheEndWithStandardTables) {
  const int games = kSanitized ? 1 : 10;
  for (int g = 0; g < games; ++g) {
    uint32_t seed = static_cast<uint32_t>(GetParam() * 100 + g);
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine().random().Seed(seed);
    bool two = seed % 7 == 3;  // now and then a two-player game, through tap-to-play
    manager().GetScoreCalc().SetPlayerMode(two ? ScoreCalc::TwoPlayerMode : ScoreCalc::SingleMode);
    LoadMatch();
    engine::GameObject* playerObj = engine().CreateObject("AutoPlayer");
    auto* autoplayer = playerObj->AddComponent<AutoPlayer>();
    autoplayer->invalidRate = 0.25f;

    // Pins felled per ball and player, as the rack counted them: standing before minus standing after.
    std::map<std::string, std::vector<int>> rolls;
    std::map<std::string, int> standing;
    int gameOver = 0, resultShown = 0;
    float gameOverAt = -1.0f, resultDelay = -1.0f;
    int listener = engine().signals().Subscribe([&](const std::string& name) {
      if (name == "throw-counted" && bowling() && bowling()->currentPlayer) {
        const ScoreCalc::playerClass& p = *bowling()->currentPlayer;
        auto [it, fresh] = standing.try_emplace(p.playerName, 10);
        rolls[p.playerName].push_back(it->second - bowling()->lastPinsStanding);
        // A finished frame (or a tenth-frame strike or spare) brings a full rack for the next ball.
        it->second = p.needNewFrame ? 10 : bowling()->lastPinsStanding;
      }
      if (name == "game-over") {
        ++gameOver;
        gameOverAt = engine().time().time();
      }
      if (name == "result-shown") {
        ++resultShown;
        resultDelay = engine().time().time() - gameOverAt;
      }
    });
    bool ended = RunUntil([&] { return resultShown > 0; }, two ? 1500.0f : 800.0f);
    engine().signals().Unsubscribe(listener);
    ASSERT_TRUE(ended) << "the game got stuck";
    EXPECT_EQ(gameOver, 1);
    // Without fireworks the end screen follows as soon as the last table and banner have finished.
    EXPECT_GE(resultDelay, 1.0f);
    EXPECT_LE(resultDelay, 8.1f);
    EXPECT_GT(autoplayer->invalidMade, 0);

    ScoreCalc& calc = manager().GetScoreCalc();
    for (const ScoreCalc::PlayerRef& p : {calc.GetPlayer1(), two ? calc.GetPlayer2() : nullptr}) {
      if (!p) continue;
      const std::vector<int>& r = rolls[p->playerName];
      ASSERT_FALSE(r.empty());
      EXPECT_TRUE(p->isEndGame);
      ScoreCells cells = FillScoreCells(calc, *p);
      std::vector<int> want = StandardFrameTotals(r);
      ASSERT_EQ(want.size(), 10u);
      for (int f = 0; f < 10; ++f)
        EXPECT_EQ(cells["total_" + std::to_string(f + 1)], std::to_string(want[f])) << "frame " << f + 1;
      EXPECT_EQ(p->totalScore, want[9]);
      // Exactly the balls the rules allow: 12 for a perfect game, 11 to 21.
      EXPECT_GE(r.size(), 11u);
      EXPECT_LE(r.size(), 21u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayGames, ::testing::Range(1, 21));

}  // namespace
}  // namespace match_test
