// The computer opponent on the real match template: which pin it aims at for the standing pins
// and its strength, the aim and force it makes, the "Target pin: " line, that its ball is placed
// and thrown in one frame, and that nothing steers it.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Signals.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "hud/InGameMenu.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

constexpr float kPi = 3.14159265358979f;

std::array<int, 10> Standing(std::initializer_list<int> pins) {
  std::array<int, 10> a{};
  for (int n : pins) a[n - 1] = 1;
  return a;
}

std::array<int, 10> FullRack() {
  std::array<int, 10> a{};
  a.fill(1);
  return a;
}

struct CountCase {
  const char* pattern;
  std::array<int, 10> pins;
  int count;
};

TEST(CpuPatternTest, CountMatchedSearchesThePatternTextForEveryStandingPin) {
  std::array<int, 10> notOne{};
  notOne[0] = 2;  // only an entry of exactly 1 is a standing pin
  const CountCase cases[] = {
      {"1,3,6", Standing({1, 3, 6}), 3},
      {"1,3,6", Standing({2, 4, 5}), 0},
      {"10", Standing({1}), 1},  // "10" holds "1"
      {"10", Standing({10}), 1},
      {"3,10", Standing({1, 3}), 2},
      {"1,2", Standing({}), 0},
      {"7,8", FullRack(), 2},
      {"1,2,3,4,5,6,7,8,9", FullRack(), 9},
      {"1", notOne, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    BowlingScript::CPUmatchedPattern p(c.pattern, 4);
    EXPECT_EQ(p.countMatched(c.pins), c.count);
    EXPECT_EQ(p.getHitPin(), 4);
  }
}

class CpuOpponentTest : public MatchTest {
 protected:
  void SetUp() override {
    sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override { engine::Log::RemoveSink(sink_); }

  /// A match against the computer of `strength`, run until the first rack stands on its spots.
  void StartCpuMatch(int strength) {
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::CPUMode);
    manager().setCPUMode(strength);
    LoadMatch();
    ASSERT_TRUE(RunUntil([this] { return rack() && rack()->start_movePinsToDest; }, 10.0f));
    game_.RunSeconds(2.5f);
  }

  /// The human bowls gutter balls through tap-to-play until the turn passes to the computer (the
  /// human's frame ends, so the computer's turn starts with a new rack on its way).
  void HumanGuttersUntilTheComputersTurn() {
    InGameMenu* hud = bowling()->inGameMenuScript.get();
    ASSERT_TRUE(hud);
    ScoreCalc& calc = manager().GetScoreCalc();
    for (int ball = 0; ball < 2 && bowling()->currentPlayer != calc.GetPlayerCPU(); ++ball) {
      hud->OnTapToPlay();
      WaitForBall();
      ASSERT_EQ(bowling()->currentPlayer, calc.GetPlayer1());
      Throw(bowling()->limitMinAngle, 2500.0f);
      ASSERT_TRUE(bowling()->hasThrow);
      ASSERT_TRUE(RunUntil([&] { return hud->tapToPlayShowing(); }, 30.0f));
    }
    ASSERT_EQ(bowling()->currentPlayer, calc.GetPlayerCPU());
  }

  /// Leaves only `pins` standing in the rack's books, hands the turn to the computer and has it
  /// place and throw a ball; returns false when no ball was thrown within a frame.
  bool CpuThrowsAt(const std::array<int, 10>& pins) {
    BowlingScript* b = bowling();
    for (int i = 0; i < 10; ++i) rack()->Pins[i].isExist = pins[i] == 1;
    b->currentPlayer = manager().GetScoreCalc().GetPlayerCPU();
    // The previous case's ball is taken off the lane, with the camera that followed it.
    if (b->destCamera) b->destCamera->gameObject().SetActive(false);
    if (b->mainCamera) b->mainCamera->gameObject().SetActive(true);
    b->isBallExist = false;
    b->needCreateBall = true;
    lines_.clear();
    game_.RunFrames(1);
    return b->isBallExist && b->hasThrow && b->ball();
  }

  /// The pins of the "Target pin: N" lines logged since the last throw.
  std::vector<int> Targets() const {
    std::vector<int> targets;
    const std::string prefix = "Target pin: ";
    for (const std::string& line : lines_)
      if (line.rfind(prefix, 0) == 0) targets.push_back(std::stoi(line.substr(prefix.size())));
    return targets;
  }

  /// The sideways error (lane units) an aim at `pin` with the thrown angle implies; the computer
  /// draws it from [-1, 1]. `lead` is the moving base's correction in degrees.
  float ImpliedError(int pin, float lead = 0.0f) {
    glm::vec3 s = bowling()->startObject->transform().position();
    glm::vec3 p = rack()->getPinLoc(pin);
    float a = 90.0f - bowling()->angle + lead;  // the angle before the lead was taken off
    return p.x - s.x - (p.z - s.z) * std::tan(a * kPi / 180.0f);
  }

  /// The launch is the human's: the direction follows the angle, the force is a whole number in range.
  void ExpectLaunchFromAngle() {
    const BowlingScript& b = *bowling();
    EXPECT_NEAR(b.vectorForce.x, std::cos((180.0f - b.angle) * kPi / 180.0f), 1e-5f);
    EXPECT_NEAR(b.vectorForce.y, b.ySign * std::sin(b.vertAngle * kPi / 180.0f), 1e-5f);
    EXPECT_NEAR(b.vectorForce.z, -std::cos(b.vertAngle * kPi / 180.0f), 1e-5f);
    EXPECT_GE(b.totalForce, 7800.0f);
    EXPECT_LT(b.totalForce, 9200.0f);
    EXPECT_EQ(b.totalForce, std::floor(b.totalForce));
  }

  std::vector<std::string> lines_;
  int sink_ = -1;
};

struct AimCase {
  const char* what;
  int strength;
  std::array<int, 10> pins;
  int target;
};

TEST_F(CpuOpponentTest, TheComputerAimsAtThePinItsTableChoosesForTheStandingPins) {
  const AimCase cases[] = {
      {"challenging, full rack", Manager::Challenging, FullRack(), 1},
      {"challenging, 1 and 2: the first pattern counting two", Manager::Challenging, Standing({1, 2}), 2},
      {"challenging, 1 alone: \"10\" counts too but comes later", Manager::Challenging, Standing({1}), 1},
      {"challenging, 7 and 10: nothing counts two, the first single wins", Manager::Challenging, Standing({7, 10}), 7},
      {"challenging, 1 and 3: \"3,10\" holds both texts", Manager::Challenging, Standing({1, 3}), 6},
      {"challenging, 3, 6, 9 and 10", Manager::Challenging, Standing({3, 6, 9, 10}), 3},
      {"challenging, all but 10", Manager::Challenging, Standing({1, 2, 3, 4, 5, 6, 7, 8, 9}), 2},
      {"challenging, 10 alone", Manager::Challenging, Standing({10}), 10},
      {"hard, full rack", Manager::HardToWin, FullRack(), 1},
      {"hard, 7 and 10", Manager::HardToWin, Standing({7, 10}), 4},
      {"hard, 3 and 7", Manager::HardToWin, Standing({3, 7}), 6},
      {"hard, 1 and 2: a gap, not a pin", Manager::HardToWin, Standing({1, 2}), 8},
      {"hard, 1 alone", Manager::HardToWin, Standing({1}), 1},
      {"hard, 1 and 3: \"3,10\" before \"1,3\"", Manager::HardToWin, Standing({1, 3}), 6},
      {"hard, 3, 6, 9 and 10", Manager::HardToWin, Standing({3, 6, 9, 10}), 6},
      {"hard, 8 and 9", Manager::HardToWin, Standing({8, 9}), 2},
      {"hard, all but 1", Manager::HardToWin, Standing({2, 3, 4, 5, 6, 7, 8, 9, 10}), 1},
  };
  int loaded = 0;
  std::vector<float> errors;
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.strength != loaded) {
      StartCpuMatch(c.strength);
      loaded = c.strength;
    }
    ASSERT_TRUE(CpuThrowsAt(c.pins));
    EXPECT_EQ(Targets(), std::vector<int>{c.target});
    EXPECT_EQ(bowling()->cpu_pins_left, c.pins) << "the standing pins are read afresh for every ball";
    float error = ImpliedError(c.target);
    EXPECT_LE(std::abs(error), 1.0f + 1e-3f) << "angle " << bowling()->angle;
    errors.push_back(error);
    ExpectLaunchFromAngle();
  }
  // The sideways error is drawn afresh for every ball.
  float spread = *std::max_element(errors.begin(), errors.end()) - *std::min_element(errors.begin(), errors.end());
  EXPECT_GT(spread, 0.2f);
}

TEST_F(CpuOpponentTest, HardToWinAimsWithHalfTheSidewaysErrorOfChallenging) {
  struct SteadyCase {
    const char* what;
    int strength;
    std::array<int, 10> pins;
    int target;
    float error;  // the widest sideways error of the aim at the target's spot
  };
  const SteadyCase cases[] = {
      {"challenging, full rack", Manager::Challenging, FullRack(), 1, 1.0f},
      {"challenging, 3, 6, 9 and 10", Manager::Challenging, Standing({3, 6, 9, 10}), 3, 1.0f},
      {"hard, full rack", Manager::HardToWin, FullRack(), 1, 0.5f},
      {"hard, 7 and 10: the gap at pin 4's spot", Manager::HardToWin, Standing({7, 10}), 4, 0.5f},
  };
  int loaded = 0;
  for (const SteadyCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.strength != loaded) {
      StartCpuMatch(c.strength);
      loaded = c.strength;
    }
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(CpuThrowsAt(c.pins));
      EXPECT_EQ(Targets(), std::vector<int>{c.target});
      float error = ImpliedError(c.target);
      EXPECT_LE(std::abs(error), c.error + 1e-3f) << "angle " << bowling()->angle;
      lo = std::min(lo, error);
      hi = std::max(hi, error);
    }
    // Drawn afresh for every ball, over most of its range.
    EXPECT_GT(hi - lo, 1.2f * c.error);
  }
  EXPECT_EQ(BowlingScript::AimError(Manager::HardToWin), 0.5f * BowlingScript::AimError(Manager::Challenging));
}

TEST_F(CpuOpponentTest, TheTableIsBuiltOnlyAgainstTheComputerAndEasyBuildsTheHardOne) {
  struct TableCase {
    ScoreCalc::PlayerMode mode;
    int strength;
    size_t rows;  // 13 common rows, then 5 (Challenging) or 28 (the others)
  };
  const TableCase cases[] = {{ScoreCalc::SingleMode, Manager::HardToWin, 0},
                             {ScoreCalc::TwoPlayerMode, Manager::HardToWin, 0},
                             {ScoreCalc::CPUMode, Manager::Easy, 41},
                             {ScoreCalc::CPUMode, Manager::Challenging, 18},
                             {ScoreCalc::CPUMode, Manager::HardToWin, 41}};
  for (const TableCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " / " + std::to_string(c.strength));
    manager().GetScoreCalc().SetPlayerMode(c.mode);
    manager().setCPUMode(c.strength);
    LoadMatch();
    ASSERT_EQ(bowling()->cpuPattern.size(), c.rows);
    if (c.rows == 0) continue;
    EXPECT_EQ(bowling()->cpuPattern.front().pattern, "1");
    EXPECT_EQ(bowling()->cpuPattern[12].pattern, "4,6");
    EXPECT_EQ(bowling()->cpuPattern.back().pattern, c.rows == 18 ? "1,2,3,4,5,6" : "1,2,3,4,5,6,7,8,9");
  }
}

TEST_F(CpuOpponentTest, OnAMovingBaseTheAimLeadsTheRackByTwoAndAHalfDegrees) {
  StartCpuMatch(Manager::HardToWin);
  bowling()->isMovingBase = true;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(CpuThrowsAt(Standing({6, 9, 10})));
    EXPECT_EQ(Targets(), std::vector<int>{6});
    EXPECT_LE(std::abs(ImpliedError(6, 2.5f)), 1.0f + 1e-3f) << "angle " << bowling()->angle;
    // Without the lead the same angle would lie outside the error the computer allows itself.
    EXPECT_GT(std::abs(ImpliedError(6)), 1.0f) << "angle " << bowling()->angle;
  }
}

TEST_F(CpuOpponentTest, EasyThrowsAWholeAngleAndARandomForceWithoutLookingAtThePins) {
  StartCpuMatch(Manager::Easy);
  std::vector<float> angles, forces;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(CpuThrowsAt(i % 2 ? Standing({7, 10}) : FullRack()));
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(bowling()->cpu_pins_left, Standing({})) << "Easy never reads the rack";
    float a = bowling()->angle;
    EXPECT_GE(a, 87.0f);
    EXPECT_LE(a, 92.0f);
    EXPECT_EQ(a, std::floor(a));
    ExpectLaunchFromAngle();
    angles.push_back(a);
    forces.push_back(bowling()->totalForce);
  }
  std::sort(angles.begin(), angles.end());
  std::sort(forces.begin(), forces.end());
  EXPECT_GE(std::unique(angles.begin(), angles.end()) - angles.begin(), 4) << "the angle varies";
  EXPECT_GE(std::unique(forces.begin(), forces.end()) - forces.begin(), 30) << "the force varies";
}

TEST_F(CpuOpponentTest, TheComputersBallIsPlacedAndThrownInOneFrameOnceTapToPlayIsTapped) {
  StartCpuMatch(Manager::HardToWin);
  InGameMenu* hud = bowling()->inGameMenuScript.get();
  ASSERT_TRUE(hud);
  ASSERT_NO_FATAL_FAILURE(HumanGuttersUntilTheComputersTurn());
  EXPECT_FALSE(RunUntil([this] { return bowling()->isBallExist; }, 3.0f)) << "the computer waits for the tap too";

  int ready = engine().signals().Count("ball-ready");
  lines_.clear();
  hud->OnTapToPlay();
  bool placedWaiting = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        placedWaiting = placedWaiting || BallWaiting();
        return bowling()->isBallExist;
      },
      5.0f));
  EXPECT_FALSE(placedWaiting);
  EXPECT_TRUE(bowling()->hasThrow) << "thrown in the frame it was placed";
  EXPECT_EQ(engine().signals().Count("ball-ready"), ready) << "nobody is asked to throw it";
  EXPECT_EQ(Targets(), std::vector<int>{1}) << "a full rack for the computer's first ball";
  EXPECT_LE(std::abs(ImpliedError(1)), 1.0f + 1e-3f);
}

TEST_F(CpuOpponentTest, AQuickTapHoldsTheComputersBallUntilTheNewRackStandsOnItsSpots) {
  StartCpuMatch(Manager::HardToWin);
  InGameMenu* hud = bowling()->inGameMenuScript.get();
  ASSERT_TRUE(hud);
  ASSERT_NO_FATAL_FAILURE(HumanGuttersUntilTheComputersTurn());
  ASSERT_FALSE(rack()->IsRackReady()) << "the tap must come while the new rack is still on its way";
  lines_.clear();
  hud->OnTapToPlay();
  bool placedEarly = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        placedEarly = placedEarly || (bowling()->isBallExist && !rack()->IsRackReady());
        return !Targets().empty();  // the computer has aimed and thrown
      },
      10.0f));
  EXPECT_FALSE(placedEarly);
  ASSERT_TRUE(bowling()->hasThrow);
  // Released where they stand: every pin on its spot, upright, and free to fall.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("pin " + std::to_string(i + 1));
    engine::GameObject* pin = rack()->PinRefs[i].get();
    ASSERT_TRUE(pin && pin->activeInHierarchy());
    EXPECT_LT(glm::length(pin->transform().position() - rack()->Pins[i].loc), 0.02f);
    EXPECT_FALSE(pin->GetComponent<engine::Rigidbody>()->isKinematic());
  }
  // And they are still standing when the ball arrives.
  ASSERT_TRUE(RunUntil([this] { return bowling()->ball() && bowling()->ball()->transform().position().z < -43.0f; }, 5.0f));
  for (int i = 0; i < 10; ++i)
    EXPECT_LT(glm::length(rack()->PinRefs[i]->transform().position() - rack()->Pins[i].loc), 0.05f) << "pin " << i + 1;
}

TEST_F(CpuOpponentTest, NeitherSwipesNorTiltSteerTheComputersBall) {
  manager().SetAllowedSwipe(true);
  manager().SetAllowedTilt(true);
  StartCpuMatch(Manager::Easy);
  bowling()->cpuMinAngle = bowling()->cpuMaxAngle = 90.0f;  // straight down the middle
  ASSERT_TRUE(CpuThrowsAt(FullRack()));
  engine::GameObject* ball = bowling()->ball();
  engine().input().PushTilt(0.5f);
  glm::vec2 p(270, 300);
  engine().input().PushPress(p);
  game_.RunFrames(1);
  for (int i = 1; i <= 20; ++i) {
    engine().input().PushMove(p + glm::vec2(15.0f * i, 0));
    game_.RunFrames(1);
  }
  engine().input().PushRelease(p + glm::vec2(300, 0));
  game_.RunSeconds(0.5f);
  engine().input().PushTilt(0.0f);
  ASSERT_EQ(bowling()->ball(), ball);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(ball->GetComponent<engine::Rigidbody>()->velocity().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace match_test
