// Why a swipe threw nothing, as the throw gesture itself decided it: the reason a refused swipe
// leaves behind for the HUD, over real swipes on the real lane.

#include "match/MatchFixture.h"

namespace match_test {
namespace {

using Refusal = BowlingScript::ThrowRefusal;

class ThrowRefusalTest : public MatchTest {
 protected:
  void SetUp() override {
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
  }
};

TEST_F(ThrowRefusalTest, EachRefusedSwipeGivesItsReasonAndAThrowGivesNone) {
  struct Case {
    const char* what;
    glm::vec2 offset;  // release point from the ball, pixels
    float seconds;
    Refusal why;  // None: it throws
  };
  const Case cases[] = {
      {"240 px/s: too slow", {0, 300}, 1.25f, Refusal::TooSlow},
      {"40 px up: too short", {0, 40}, 0.1f, Refusal::TooShort},
      {"40 px down: too short", {0, -40}, 0.1f, Refusal::TooShort},
      {"a short sideways drag slides the ball", {200, 20}, 0.2f, Refusal::Slid},
      {"flat to the right", {400, 100}, 0.2f, Refusal::TooFlat},
      {"sideways to the left", {-500, 60}, 0.2f, Refusal::TooFlat},
      {"downward", {0, -200}, 0.2f, Refusal::TooFlat},
      {"down and to the left", {-60, -200}, 0.2f, Refusal::TooFlat},
      {"slow and flat: the aim is judged first", {400, 100}, 3.0f, Refusal::TooFlat},
      {"straight up at 600 px/s: thrown", {0, 300}, 0.5f, Refusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadMatch();
    WaitForBall();
    int before = bowling()->refusalCount;
    glm::vec2 from = BallPoint();
    Swipe(from, from + c.offset, c.seconds);
    EXPECT_EQ(bowling()->hasThrow, c.why == Refusal::None);
    EXPECT_EQ(bowling()->lastRefusal, c.why);
    EXPECT_EQ(bowling()->refusalCount, before + (c.why == Refusal::None ? 0 : 1));
  }
}

TEST_F(ThrowRefusalTest, ARefusalIsClearedByTheNextThrowAndEveryRefusalIsCounted) {
  glm::vec2 from = BallPoint();
  Swipe(from, from + glm::vec2(0, 30), 0.1f);
  Swipe(from, from + glm::vec2(0, 30), 0.1f);
  EXPECT_EQ(bowling()->refusalCount, 2) << "the same reason twice is two refusals";
  EXPECT_EQ(bowling()->lastRefusal, Refusal::TooShort);
  Throw();
  ASSERT_TRUE(bowling()->hasThrow);
  EXPECT_EQ(bowling()->lastRefusal, Refusal::None);
  EXPECT_EQ(bowling()->refusalCount, 2);
}

}  // namespace
}  // namespace match_test
