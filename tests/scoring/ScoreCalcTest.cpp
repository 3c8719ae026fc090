/*
 * Checks the score calculator by feeding it balls as counts of pins left standing, then comparing
 * its records with hand-written tables and with a second count worked out here. Game data lists
 * pins felled; PinsLeftAfterEachBall turns it into the standing counts that CalResult takes. The
 * roster and turn tests set the mode, the turn key and the frame flags by hand and look at who is
 * given the next turn. The whole-match tests join the two halves: CalResult raises the flags on a
 * player's record, and GetNextPlayer reads them to move the turn. The mode has to be set before
 * SetupPlayer, because it decides which records are built.
 */
#include "scoring/ScoreCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "scoring/RackCount.h"

namespace {

using Player = ScoreCalc::playerClass;
using Mode = ScoreCalc::PlayerMode;
using scoring_test::PinsLeftAfterEachBall;
using scoring_test::Rack;
using scoring_test::RackBall;

// ---- helpers ----
// Helpers independent of the calculator: how the pin set counts standing pins, and the usual
// ten-pin count worked out over the list of balls.

// The game's sheet as the usual rules fill it: frames 1-10 in slots 0-9, the tenth frame's bonus
// balls in slots 10 and 11. Only slots 0-9 carry scores here.
struct RefSlot {
  // -1 means no score was worked out, which keeps an untouched slot apart from a frame of two
  // gutters, whose score is 0.
  int score = -1;
  bool strike = false;
  bool spare = false;
  // Stays 0 for a strike as well: a strike is told by its flag, not by a first ball of 10.
  int first = 0;
  int second = 0;
};

// Walks the balls once, with i at the first ball of the current frame. Strikes and spares are
// scored by looking ahead, so a frame gets its final score at once and no earlier slot is
// revisited.
std::vector<RefSlot> ReferenceSheet(const std::vector<int>& r) {
  // Reading past the last ball gives 0, so the look-ahead needs no bounds checks and a short list
  // counts as if gutters followed.
  auto at = [&r](std::size_t k) { return k < r.size() ? r[k] : 0; };
  std::vector<RefSlot> sheet(12);
  std::size_t i = 0;
  for (int frame = 0; frame < 10; ++frame) {
    RefSlot& s = sheet[static_cast<std::size_t>(frame)];
    // Tested before the spare, since a strike followed by a gutter also adds up to 10 over two
    // balls.
    if (at(i) == 10) {
      s.strike = true;
      // With 10, 10, 3, 4 from the ninth frame on, the ninth scores 10 + 10 + 3 = 23 and the tenth
      // 10 + 3 + 4 = 17.
      s.score = 10 + at(i + 1) + at(i + 2);
      // A strike uses one ball, so the two balls just added as its bonus are read again as part of
      // the frames that follow.
      i += 1;
    } else if (at(i) + at(i + 1) == 10) {
      s.spare = true;
      s.first = at(i);
      s.second = at(i + 1);
      // Only one ball is added here: in a game of fives each frame is 5 + 5 + 5 = 15.
      s.score = 10 + at(i + 2);
      i += 2;
    } else {
      s.first = at(i);
      s.second = at(i + 1);
      s.score = at(i) + at(i + 1);
      i += 2;
    }
  }
  // Bonus balls: after a tenth-frame strike, two balls (a strike racks fresh pins for the second);
  // after a tenth-frame spare, one ball.
  if (sheet[9].strike) {
    // After the loop, i points at the first bonus ball, whether the tenth frame took one ball or
    // two.
    if (at(i) == 10) {
      sheet[10].strike = true;
      if (at(i + 1) == 10) {
        sheet[11].strike = true;
      } else {
        // A strike fills slot 10 by itself, so the ball after it goes to slot 11. With 10, 10, 7
        // slot 10 is a strike and slot 11 has a first ball of 7.
        sheet[11].first = at(i + 1);
      }
    } else {
      sheet[10].first = at(i);
      sheet[10].second = at(i + 1);
      // Without a strike both bonus balls share slot 10, so 3 and 7 there make a spare of their
      // own, counted along with those of the ten frames.
      sheet[10].spare = at(i) + at(i + 1) == 10;
    }
  } else if (sheet[9].spare) {
    if (at(i) == 10) {
      sheet[10].strike = true;
    } else {
      sheet[10].first = at(i);
    }
  }
  // The bonus slots leave with score -1 because their pins are already part of the tenth frame's
  // score.
  return sheet;
}

// Strike-run name of each ball: a strike following one strike ball is a Double, two a Turkey,
// three or more an Excellent.
std::vector<std::string> ReferenceRunNames(const std::vector<int>& felled) {
  // Gives one entry per ball, an empty string where no name is due, so the result can be indexed
  // in step with the list of balls.
  std::vector<std::string> names;
  int run = 0;
  for (const RackBall& b : Rack(felled)) {
    // The fresh rack matters: a gutter followed by ten pins leaves none standing too, but that is
    // a spare and ends the run.
    run = (b.freshRack && b.left == 0) ? run + 1 : 0;
    // The first strike of a run gets no name. The run carries on through the tenth frame's bonus
    // balls, so a perfect game ends on "Excellent".
    names.push_back(run == 2 ? "Double" : run == 3 ? "Turkey" : run >= 4 ? "Excellent" : "");
  }
  return names;
}

// Builds a fresh single-player roster and returns player 1.
ScoreCalc::PlayerRef FreshSinglePlayer(ScoreCalc& calc) {
  // Must come before SetupPlayer: with no mode chosen nothing is built and GetPlayer1 would give
  // an empty reference.
  calc.SetPlayerMode(ScoreCalc::SingleMode);
  calc.SetupPlayer();
  return calc.GetPlayer1();
}

// Compares the sheet, the position in the game, the counters and the standing pins. The marks
// isGutter and isSpare, the name, pin_fallen and totalScore are left out, so a test that cares
// about those has to check them itself. Pass a copy taken earlier as one side; two references to
// the same live record would match whatever happened.
void ExpectSameRecord(const Player& a, const Player& b) {
  for (std::size_t k = 0; k < a.Scores.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    EXPECT_EQ(a.Scores[k].scores, b.Scores[k].scores);
    EXPECT_EQ(a.Scores[k].isStrike, b.Scores[k].isStrike);
    EXPECT_EQ(a.Scores[k].isSpare, b.Scores[k].isSpare);
    EXPECT_EQ(a.Scores[k].firstBall, b.Scores[k].firstBall);
    EXPECT_EQ(a.Scores[k].secondBall, b.Scores[k].secondBall);
  }
  EXPECT_EQ(a.frameNumber, b.frameNumber);
  EXPECT_EQ(a.isEndGame, b.isEndGame);
  EXPECT_EQ(a.isFirstBall, b.isFirstBall);
  EXPECT_EQ(a.needNewFrame, b.needNewFrame);
  EXPECT_EQ(a.totalStrike, b.totalStrike);
  EXPECT_EQ(a.totalSpare, b.totalSpare);
  EXPECT_EQ(a.totalGutterBall, b.totalGutterBall);
  EXPECT_EQ(a.totalSplitBalls, b.totalSplitBalls);
  EXPECT_EQ(a.prev_pinLeft, b.prev_pinLeft);
}

// Joins the unit so many times and then the tail: Repeat({0, 0}, 9, {10, 3, 4}) is eighteen
// gutters for nine frames and three balls for the tenth. In braces {10} is one ball of ten pins,
// whereas std::vector<int>(10, 30) in the table below is ten entries of 30.
std::vector<int> Repeat(std::vector<int> unit, int times, std::vector<int> tail = {}) {
  std::vector<int> out;
  for (int t = 0; t < times; ++t) out.insert(out.end(), unit.begin(), unit.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// ---- whole games ----

struct BonusSlot {
  int first = 0;
  int second = 0;
  // In the table a bonus slot has a score just when two balls land in it without making a spare,
  // as 3 and 4 give 7. A strike, a spare or a lone ball leaves it at -1.
  int score = -1;
  bool strike = false;
  bool spare = false;
};

// Filled by position in the table, so the order of the fields is part of the data: strikes, spares
// and gutters are neighbouring ints, and swapping two of them would still compile.
struct GameCase {
  const char* name;
  std::vector<int> felled;             // pins felled by each ball
  std::vector<int> frames;             // expected scores of frames 1-10
  // Totals over all balls, bonus balls included: twelve strikes in a perfect game, and ten gutters
  // for ten frames of nine and nothing.
  int strikes, spares, gutters;
  // The slot of the last ball, counted from 0: 9 for an open tenth frame, 10 when the last bonus
  // ball falls in slot 10, 11 when a strike in slot 10 sends it on to slot 11.
  int endFrame;
  // The value isFirstBall is left with. It is false after an open tenth or a lone bonus ball short
  // of a strike, and true after a bonus strike or a full pair in slot 10.
  bool endFirstBall;
  std::map<std::size_t, std::string> runNames;  // ball index -> name; every other ball ""
  bool checkBonus = false;
  BonusSlot bonus{};                   // slot 10 when checkBonus
};

// Names an unbroken run of strike balls by index, both ends included. Run(0, 11) gives ball 1
// "Double", ball 2 "Turkey" and balls 3 to 11 "Excellent"; ball 0 has no entry, as one strike has
// no name. The indexes are balls, not frames.
std::map<std::size_t, std::string> Run(std::size_t firstStrike, std::size_t lastStrike) {
  std::map<std::size_t, std::string> m;
  for (std::size_t i = firstStrike + 1; i <= lastStrike; ++i) {
    const std::size_t n = i - firstStrike + 1;
    m[i] = n == 2 ? "Double" : n == 3 ? "Turkey" : "Excellent";
  }
  return m;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and does not depend on the order in which globals are set up.
const std::vector<GameCase>& Games() {
  static const std::vector<GameCase> games = {
      {"PerfectGame", Repeat({10}, 12), std::vector<int>(10, 30), 12, 0, 0, 11, true, Run(0, 11),
       true, {0, 0, -1, true, false}},
      {"AllSparesOfFive", Repeat({5}, 21), std::vector<int>(10, 15), 0, 10, 0, 10, false, {},
       true, {5, 0, -1, false, false}},
      {"NinesAndGutters", Repeat({9, 0}, 10), std::vector<int>(10, 9), 0, 0, 10, 9, false, {}},
      {"AllGutters", Repeat({0}, 20), std::vector<int>(10, 0), 0, 0, 20, 9, false, {}},
      {"TenthStrikeThreeFour", Repeat({0, 0}, 9, {10, 3, 4}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 17}, 1, 0, 18,
       10, true, {}, true, {3, 4, 7, false, false}},
      {"TenthStrikeThreeSpare", Repeat({0, 0}, 9, {10, 3, 7}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 20}, 1, 1, 18,
       10, true, {}, true, {3, 7, -1, false, true}},
      {"TenthSpareStrike", Repeat({0, 0}, 9, {4, 6, 10}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 20}, 1, 1, 18, 10,
       true, {}, true, {0, 0, -1, true, false}},
      {"TenthStrikeStrikeSeven", Repeat({0, 0}, 9, {10, 10, 7}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 27}, 2, 0,
       18, 11, false, {{19, "Double"}}, true, {0, 0, -1, true, false}},
      {"TenthSpareGutter", Repeat({3, 4}, 9, {5, 5, 0}), {7, 7, 7, 7, 7, 7, 7, 7, 7, 10}, 0, 1, 1, 10,
       false, {}, true, {0, 0, -1, false, false}},
      {"TenthStrikeTwoGutters", Repeat({2, 3}, 9, {10, 0, 0}), {5, 5, 5, 5, 5, 5, 5, 5, 5, 10}, 1, 0, 2,
       10, true, {}, true, {0, 0, 0, false, false}},
      {"DoubleIntoTenth", Repeat({1, 1}, 8, {10, 10, 3, 4}), {2, 2, 2, 2, 2, 2, 2, 2, 23, 17}, 2, 0, 0,
       10, true, {{17, "Double"}}, true, {3, 4, 7, false, false}},
      {"ElevenStrikesThenNine", Repeat({10}, 11, {9}), {30, 30, 30, 30, 30, 30, 30, 30, 30, 29}, 11, 0,
       0, 11, false, Run(0, 10)},
      {"MixedOneSixtySeven", {10, 7, 3, 9, 0, 10, 0, 8, 8, 2, 0, 6, 10, 10, 10, 8, 1},
       {20, 19, 9, 18, 8, 10, 6, 30, 28, 19}, 5, 2, 3, 10, true, {{13, "Double"}, {14, "Turkey"}},
       true, {8, 1, 9, false, false}},
      {"MixedOpenTenthAfterStrike", {8, 2, 10, 10, 10, 10, 6, 3, 0, 10, 5, 4, 10, 7, 2},
       {20, 30, 30, 26, 19, 9, 15, 9, 19, 9}, 5, 2, 1, 9, false,
       {{3, "Double"}, {4, "Turkey"}, {5, "Excellent"}}},
  };
  return games;
}

// GoogleTest finds this overload through the type's namespace and prints the case name in its
// messages; without it a failing case would be shown as raw bytes.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

// Carries no state: each test builds its own calculator, so a game starts from an untouched
// record.
class WholeGame : public ::testing::TestWithParam<GameCase> {};

// Holds the calculator to the table. What one ball yields is checked inside the loop, because the
// next ball overwrites it; counters and the sheet are checked at the end, when the bonuses are in.
TEST_P(WholeGame, ScoresCountersAndRunNamesBallByBall) {
  const GameCase& g = GetParam();
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  ASSERT_TRUE(p);
  const auto left = PinsLeftAfterEachBall(g.felled);

  for (std::size_t i = 0; i < g.felled.size(); ++i) {
    SCOPED_TRACE("ball " + std::to_string(i));
    // Stops at the first ball thrown into a finished game, since CalResult ignores such balls and
    // the later checks would only add noise.
    ASSERT_FALSE(p->isEndGame) << "the game ended before its last ball";
    // Neither -1 nor "stale" is a possible result, so a ball for which CalResult left an output
    // unwritten would fail here.
    int fallen = -1;
    std::string name = "stale";
    calc.CalResult(*p, left[i], fallen, name);
    EXPECT_EQ(fallen, g.felled[i]);
    const auto it = g.runNames.find(i);
    // Runs with no entry in the map expect an empty name, which also covers the first strike of a
    // run.
    EXPECT_EQ(name, it == g.runNames.end() ? std::string() : it->second);
    // The mark speaks of the latest ball alone; totalGutterBall is what adds up over the game.
    EXPECT_EQ(p->isGutter, g.felled[i] == 0);
  }
  EXPECT_TRUE(p->isEndGame);
  // The final ball has to raise this mark as well as the end mark, so the end of a game also
  // counts as a finished frame.
  EXPECT_TRUE(p->needNewFrame);
  EXPECT_EQ(p->frameNumber, g.endFrame);
  EXPECT_EQ(p->isFirstBall, g.endFirstBall);

  ASSERT_EQ(g.frames.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(p->Scores[k].scores, g.frames[k]) << "frame " << k + 1;
  // The second argument is the last slot to add, itself included, so 9 covers the ten frames and
  // leaves out the bonus slots.
  EXPECT_EQ(calc.SumScores(*p, 9), std::accumulate(g.frames.begin(), g.frames.end(), 0));

  EXPECT_EQ(p->totalStrike, g.strikes);
  // Despite its name this counter is expected to match the number of strikes in each game of the
  // table.
  EXPECT_EQ(p->totalSplitBalls, g.strikes);
  EXPECT_EQ(p->totalSpare, g.spares);
  EXPECT_EQ(p->totalGutterBall, g.gutters);
  EXPECT_EQ(p->totalScore, 0) << "the total belongs to the score table";

  if (g.checkBonus) {
    const auto& b = p->Scores[10];
    EXPECT_EQ(b.firstBall, g.bonus.first);
    EXPECT_EQ(b.secondBall, g.bonus.second);
    EXPECT_EQ(b.scores, g.bonus.score);
    EXPECT_EQ(b.isStrike, g.bonus.strike);
    EXPECT_EQ(b.isSpare, g.bonus.spare);
  }
  // Slot 11 gets no score of its own even in a perfect game, where its strike is counted in the
  // tenth frame's 30.
  EXPECT_EQ(p->Scores[11].scores, -1);
}

// Plays the same games against the count worked out from the balls. This reaches what the table
// does not spell out, such as the first and second ball of each frame and the marks in slot 11.
TEST_P(WholeGame, AgreesWithTheUsualTenPinCount) {
  const GameCase& g = GetParam();
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  const auto left = PinsLeftAfterEachBall(g.felled);
  const auto expectedNames = ReferenceRunNames(g.felled);
  for (std::size_t i = 0; i < g.felled.size(); ++i) {
    int fallen = 0;
    std::string name;
    calc.CalResult(*p, left[i], fallen, name);
    EXPECT_EQ(name, expectedNames[i]) << "ball " << i;
  }
  const auto ref = ReferenceSheet(g.felled);
  int strikes = 0;
  int spares = 0;
  for (std::size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    if (k < 10) {
      // Limited to the ten frames because the reference sheet has no scores for the bonus slots,
      // while the calculator may score slot 10, for example 7 for a 3 and a 4.
      EXPECT_EQ(p->Scores[k].scores, ref[k].score);
    }
    EXPECT_EQ(p->Scores[k].isStrike, ref[k].strike);
    EXPECT_EQ(p->Scores[k].isSpare, ref[k].spare);
    EXPECT_EQ(p->Scores[k].firstBall, ref[k].first);
    EXPECT_EQ(p->Scores[k].secondBall, ref[k].second);
    // Adding a bool adds 1 when it is true. All twelve slots are counted, so a spare thrown with
    // the bonus balls is in the total.
    strikes += ref[k].strike;
    spares += ref[k].spare;
  }
  EXPECT_EQ(p->totalStrike, strikes);
  EXPECT_EQ(p->totalSpare, spares);
  EXPECT_EQ(p->totalGutterBall, static_cast<int>(std::count(g.felled.begin(), g.felled.end(), 0)));
  // The table's own figures must agree with the usual count too, or the case itself is wrong.
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(g.frames[k], ref[k].score) << "table frame " << k + 1;
}

// A ball thrown after the end must still reset both outputs, to 0 and an empty name, yet leave the
// record as it was.
TEST_P(WholeGame, BallsAfterTheEndChangeNothing) {
  const GameCase& g = GetParam();
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  const auto left = PinsLeftAfterEachBall(g.felled);
  int fallen = 0;
  std::string name;
  for (int pins : left) calc.CalResult(*p, pins, fallen, name);
  ASSERT_TRUE(p->isEndGame);

  // A copy by value, since p keeps pointing at the record that the next balls could change.
  const Player before = *p;
  // A cleared rack, a partly felled one and a full one: each would do something different to a
  // game still in play.
  for (int pins : {0, 3, 10}) {
    fallen = -1;
    name = "stale";
    calc.CalResult(*p, pins, fallen, name);
    EXPECT_EQ(fallen, 0);
    EXPECT_EQ(name, "");
  }
  ExpectSameRecord(*p, before);
}

// The case name becomes part of the test name, so names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Games, WholeGame, ::testing::ValuesIn(Games()),
                         [](const ::testing::TestParamInfo<GameCase>& info) { return info.param.name; });

// ---- single balls and bad counts ----

TEST(ScoreCalcBall, GutterBallsAreCountedAndLogged) {
  // The message carries the running total, so each gutter has its own text and can be looked for
  // exactly once.
  engine::LogCapture log;
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  int fallen = 0;
  std::string name;
  calc.CalResult(*p, 10, fallen, name);  // first ball: nothing
  calc.CalResult(*p, 4, fallen, name);   // second ball: six
  calc.CalResult(*p, 7, fallen, name);   // next frame: three
  calc.CalResult(*p, 7, fallen, name);   // nothing
  EXPECT_EQ(p->totalGutterBall, 2);
  EXPECT_TRUE(p->isGutter);
  EXPECT_EQ(log.Count("GutterBall 1"), 1);
  EXPECT_EQ(log.Count("GutterBall 2"), 1);
  EXPECT_FALSE(log.Contains("GutterBall 3"));
  EXPECT_EQ(p->Scores[0].scores, 6);
  EXPECT_EQ(p->Scores[1].scores, 3);
}

// The pins felled are the previous count less the new one: 10 - 3 = 7, then 3 - 5 = -2, which is
// held at 0. The second ball still counts as thrown, so the frame closes open with 7.
TEST(ScoreCalcBall, MorePinsStandingThanBeforeFellsNone) {
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  int fallen = -1;
  std::string name;
  calc.CalResult(*p, 3, fallen, name);  // seven down
  EXPECT_EQ(fallen, 7);
  calc.CalResult(*p, 5, fallen, name);  // the count went up: a miscount, not negative pins
  EXPECT_EQ(fallen, 0);
  EXPECT_EQ(p->Scores[0].secondBall, 0);
  EXPECT_EQ(p->Scores[0].scores, 7);
  EXPECT_EQ(p->frameNumber, 1);
  EXPECT_TRUE(p->needNewFrame);
}

// A count of 15 is taken as 10 and one of -4 as 0, so the balls fell 0 and then 10. Ten pins on
// the second ball are a spare, not a strike.
TEST(ScoreCalcBall, CountsOutsideARackAreHeldToTheRack) {
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  int fallen = -1;
  std::string name;
  calc.CalResult(*p, 15, fallen, name);  // more than a rack standing: nothing felled
  EXPECT_EQ(fallen, 0);
  EXPECT_TRUE(p->isGutter);
  EXPECT_EQ(p->Scores[0].firstBall, 0);
  calc.CalResult(*p, -4, fallen, name);  // fewer than none: all felled
  EXPECT_EQ(fallen, 10);
  EXPECT_TRUE(p->Scores[0].isSpare);
  EXPECT_EQ(p->Scores[0].secondBall, 10);
}

// The sheet has slots 0 to 11, so 12 is the first number past its end. The outputs are cleared
// even though the ball is refused.
TEST(ScoreCalcBall, FrameOutsideTheSheetIsLeftAlone) {
  for (int frame : {-1, 12, 40}) {
    SCOPED_TRACE("frameNumber " + std::to_string(frame));
    ScoreCalc calc;
    auto p = FreshSinglePlayer(calc);
    p->frameNumber = frame;
    const Player before = *p;
    int fallen = -1;
    std::string name = "stale";
    calc.CalResult(*p, 0, fallen, name);
    EXPECT_EQ(fallen, 0);
    EXPECT_EQ(name, "");
    ExpectSameRecord(*p, before);
  }
}

// Follows prev_pinLeft, the count the next ball is measured against. Six left gives 4 felled, then
// none left gives 6 more and a spare, after which the count returns to 10. The strike that follows
// completes the spare at 10 + 10 = 20.
TEST(ScoreCalcBall, PinsAreRackedAfterEveryFinishedFrame) {
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  int fallen = 0;
  std::string name;
  calc.CalResult(*p, 6, fallen, name);
  EXPECT_FALSE(p->needNewFrame);
  EXPECT_EQ(p->prev_pinLeft, 6);
  // An unfinished frame keeps the six standing pins for the second ball; racking here would make
  // that ball count as ten.
  EXPECT_FALSE(p->isFirstBall);
  calc.CalResult(*p, 0, fallen, name);  // spare
  EXPECT_TRUE(p->needNewFrame);
  EXPECT_TRUE(p->isSpare);
  EXPECT_EQ(p->prev_pinLeft, 10);
  EXPECT_EQ(fallen, 6);
  calc.CalResult(*p, 0, fallen, name);  // strike clears the player's spare mark
  EXPECT_FALSE(p->isSpare);
  EXPECT_EQ(p->Scores[0].scores, 20);
  EXPECT_EQ(p->prev_pinLeft, 10);
  EXPECT_EQ(p->frameNumber, 2);
}

// The index is the last slot added: slots 0 to 4 of a perfect game give 5 x 30 = 150. An index
// below 0 gives 0, and one past the sheet gives the same as slot 11.
TEST(ScoreCalcSum, SumsKnownSlotsAndStaysInsideTheSheet) {
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  int fallen = 0;
  std::string name;
  for (int pins : PinsLeftAfterEachBall(Repeat({10}, 12))) calc.CalResult(*p, pins, fallen, name);
  EXPECT_EQ(calc.SumScores(*p, 0), 30);
  EXPECT_EQ(calc.SumScores(*p, 4), 150);
  EXPECT_EQ(calc.SumScores(*p, 9), 300);
  EXPECT_EQ(calc.SumScores(*p, -1), 0);
  EXPECT_EQ(calc.SumScores(*p, 50), calc.SumScores(*p, 11));
}

// ---- roster, names and mode ----

TEST(ScoreCalcRoster, StartsWithDefaultNamesNoModeAndNoRecords) {
  ScoreCalc calc;
  EXPECT_EQ(calc.GetPlayer1Name(), "Player 1");
  EXPECT_EQ(calc.GetPlayer2Name(), "Player 2");
  EXPECT_EQ(calc.GetPlayer3Name(), "Player 3");
  EXPECT_EQ(calc.GetPlayer4Name(), "Player 4");
  EXPECT_EQ(calc.GetPlayerCPUName(), "CPU");
  // 0 is none of the playable modes, which run from 1 to 5 in the tables below.
  EXPECT_EQ(static_cast<int>(calc.GetPlayerMode()), 0);
  calc.initialize();
  calc.SetupPlayer();  // mode 0 builds nothing
  EXPECT_FALSE(calc.GetPlayer1());
  EXPECT_FALSE(calc.GetPlayerCPU());
  EXPECT_FALSE(calc.isFirstFrame());
  // With no players the match does not count as over, so an empty roster cannot be taken for a
  // finished one.
  EXPECT_FALSE(calc.IsAllEnd());
  EXPECT_FALSE(calc.GetNextPlayer());
  EXPECT_EQ(calc.GetPromptPlayer(), "");
}

// An empty name is stored as given and not replaced by the default.
TEST(ScoreCalcRoster, SettersStoreWithoutAnOwner) {
  ScoreCalc calc;
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  calc.SetPlayer3Name("");
  calc.SetPlayer4Name("Dee");
  EXPECT_EQ(calc.GetPlayer1Name(), "Ann");
  EXPECT_EQ(calc.GetPlayer2Name(), "Bob");
  EXPECT_EQ(calc.GetPlayer3Name(), "");
  EXPECT_EQ(calc.GetPlayer4Name(), "Dee");
  calc.SetPlayerMode(ScoreCalc::CPUMode);
  EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::CPUMode);
  calc.SetPlayerMode(static_cast<Mode>(9));  // kept as is; the owner replaces it when saving
  EXPECT_EQ(static_cast<int>(calc.GetPlayerMode()), 9);
}

// Both calls clear the end mark, but only Reset gives the turn back to player 1; initialize keeps
// whoever had it.
TEST(ScoreCalcRoster, InitializeAndResetClearTheMatchEnd) {
  ScoreCalc calc;
  calc.playerSwitcher = {"player_cpu", true};
  calc.initialize();
  EXPECT_FALSE(calc.playerSwitcher.isAllEnd);
  EXPECT_EQ(calc.GetSwitchPlayerName(), "player_cpu");
  calc.playerSwitcher.isAllEnd = true;
  calc.Reset();
  EXPECT_FALSE(calc.playerSwitcher.isAllEnd);
  EXPECT_EQ(calc.GetSwitchPlayerName(), "player_1");
}

// The five flags tell which records must exist after SetupPlayer. The mode is an int so that
// values outside the enumeration, 0 and 9, can be listed too.
struct SetupCase {
  const char* name;
  int mode;
  bool p1, p2, p3, p4, cpu;
  const char* currentAfter;  // the turn was "player_3" before SetupPlayer
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupPerMode : public ::testing::TestWithParam<SetupCase> {};

// Checks that a mode builds its own players and no others, each under the name set beforehand, and
// whether the turn goes back to player 1.
TEST_P(SetupPerMode, BuildsTheModesFreshRecords) {
  const SetupCase& c = GetParam();
  ScoreCalc calc;
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  calc.SetPlayer3Name("Cid");
  calc.SetPlayer4Name("Dee");
  calc.SetPlayerMode(static_cast<Mode>(c.mode));
  // Neither the starting turn nor the one a reset gives, so it is plain whether SetupPlayer
  // touched it.
  calc.playerSwitcher.currentPlayerName = "player_3";
  calc.SetupPlayer();

  EXPECT_EQ(static_cast<bool>(calc.GetPlayer1()), c.p1);
  EXPECT_EQ(static_cast<bool>(calc.GetPlayer2()), c.p2);
  EXPECT_EQ(static_cast<bool>(calc.GetPlayer3()), c.p3);
  EXPECT_EQ(static_cast<bool>(calc.GetPlayer4()), c.p4);
  EXPECT_EQ(static_cast<bool>(calc.GetPlayerCPU()), c.cpu);
  EXPECT_EQ(calc.GetSwitchPlayerName(), c.currentAfter);
  // The guards keep the name checks from reaching through an empty reference in modes without that
  // player.
  if (c.p1) {
    EXPECT_EQ(calc.GetPlayer1()->playerName, "Ann");
  }
  if (c.p2) {
    EXPECT_EQ(calc.GetPlayer2()->playerName, "Bob");
  }
  if (c.p3) {
    EXPECT_EQ(calc.GetPlayer3()->playerName, "Cid");
  }
  if (c.p4) {
    EXPECT_EQ(calc.GetPlayer4()->playerName, "Dee");
  }
  if (c.cpu) {
    EXPECT_EQ(calc.GetPlayerCPU()->playerName, "CPU");
  }
  EXPECT_EQ(calc.isFirstFrame(), c.p1);
}

// Modes 2 to 5 return the turn to player 1. Single mode and the modes that build nobody leave it
// at player_3, so code that needs a known turn there has to call Reset.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetupPerMode,
    ::testing::Values(SetupCase{"Single", 1, true, false, false, false, false, "player_3"},
                      SetupCase{"TwoPlayers", 2, true, true, false, false, false, "player_1"},
                      SetupCase{"Computer", 3, true, false, false, false, true, "player_1"},
                      SetupCase{"ThreePlayers", 4, true, true, true, false, false, "player_1"},
                      SetupCase{"FourPlayers", 5, true, true, true, true, false, "player_1"},
                      SetupCase{"NoModeYet", 0, false, false, false, false, false, "player_3"},
                      SetupCase{"UnknownMode", 9, false, false, false, false, false, "player_3"}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

// These are the values the first ball relies on: ten standing pins to subtract from, slot 0 and
// the first-ball mark.
TEST(ScoreCalcRoster, FreshRecordHasTheStartingValues) {
  ScoreCalc calc;
  auto p = FreshSinglePlayer(calc);
  ASSERT_TRUE(p);
  for (const auto& s : p->Scores) {
    EXPECT_EQ(s.scores, -1);
    EXPECT_FALSE(s.isStrike);
    EXPECT_FALSE(s.isSpare);
    EXPECT_EQ(s.firstBall, 0);
    EXPECT_EQ(s.secondBall, 0);
  }
  EXPECT_EQ(p->frameNumber, 0);
  EXPECT_TRUE(p->isFirstBall);
  EXPECT_FALSE(p->isEndGame || p->isSpare || p->needNewFrame || p->isGutter);
  EXPECT_EQ(p->prev_pinLeft, 10);
  // Six counters checked in one go through their sum, which is 0 when all of them are 0.
  EXPECT_EQ(p->pin_fallen + p->totalScore + p->totalStrike + p->totalSpare + p->totalGutterBall +
                p->totalSplitBalls,
            0);
}

// SetupPlayer puts a new record in place instead of clearing the old one, so a holder of the old
// reference can go on reading it. A changed name reaches a record only through such a rebuild.
TEST(ScoreCalcRoster, RebuildGivesFreshRecordsAndKeepsOldReferencesValid) {
  ScoreCalc calc;
  auto old = FreshSinglePlayer(calc);
  int fallen = 0;
  std::string name;
  calc.CalResult(*old, 0, fallen, name);
  // One strike finishes frame 1, so the player is past the first frame before the rebuild puts it
  // back.
  ASSERT_FALSE(calc.isFirstFrame());

  calc.SetPlayer1Name("Ann");
  calc.SetupPlayer();
  auto fresh = calc.GetPlayer1();
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->playerName, "Ann");
  EXPECT_EQ(fresh->totalStrike, 0);
  EXPECT_TRUE(calc.isFirstFrame());
  // The controller's old reference still reads its finished frame.
  EXPECT_EQ(old->playerName, "Player 1");
  EXPECT_EQ(old->totalStrike, 1);
}

// ---- turn order ----

ScoreCalc::PlayerRef Record(const ScoreCalc& calc, const std::string& key) {
  if (key == ScoreCalc::PLAYER_1) return calc.GetPlayer1();
  if (key == ScoreCalc::PLAYER_2) return calc.GetPlayer2();
  if (key == ScoreCalc::PLAYER_3) return calc.GetPlayer3();
  if (key == ScoreCalc::PLAYER_4) return calc.GetPlayer4();
  if (key == ScoreCalc::PLAYER_CPU) return calc.GetPlayerCPU();
  return nullptr;
}

// Order matters: names and mode go in before SetupPlayer, which reads both. Reset puts the turn at
// player 1 and is needed because SetupPlayer leaves the turn alone in some modes.
void Build(ScoreCalc& calc, Mode mode) {
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  calc.SetPlayer3Name("Cid");
  calc.SetPlayer4Name("Dee");
  calc.SetPlayerMode(mode);
  calc.Reset();
  calc.SetupPlayer();
}

TEST(ScoreCalcTurns, TheSeatsAreThePlayersOfTheCurrentModeInTurnOrder) {
  struct SeatCase {
    int mode;
    std::vector<std::string> keys;
    std::vector<std::string> names;
  };
  const SeatCase cases[] = {
      {1, {"player_1"}, {"Ann"}},
      {2, {"player_1", "player_2"}, {"Ann", "Bob"}},
      {3, {"player_1", "player_cpu"}, {"Ann", "CPU"}},
      {4, {"player_1", "player_2", "player_3"}, {"Ann", "Bob", "Cid"}},
      {5, {"player_1", "player_2", "player_3", "player_4"}, {"Ann", "Bob", "Cid", "Dee"}},
      {0, {}, {}},
      {9, {}, {}},
  };
  for (const SeatCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // Every mode after a four-player match and a computer match, whose records stay behind.
    ScoreCalc calc;
    Build(calc, ScoreCalc::FourPlayerMode);
    Build(calc, ScoreCalc::CPUMode);
    Build(calc, static_cast<Mode>(c.mode));
    const std::vector<const char*> keys = ScoreCalc::SeatKeys(static_cast<Mode>(c.mode));
    // Copied into strings first, because comparing const char* values would compare addresses and
    // not text.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), c.keys);
    const std::vector<ScoreCalc::PlayerRef> seats = calc.Seats();
    ASSERT_EQ(seats.size(), c.keys.size());
    for (std::size_t s = 0; s < seats.size(); ++s) {
      // Compares identity, not contents: a seat has to be the very record that the getter hands
      // out.
      EXPECT_EQ(seats[s], Record(calc, c.keys[s]));
      ASSERT_TRUE(seats[s]);
      EXPECT_EQ(seats[s]->playerName, c.names[s]);
    }
  }
  ScoreCalc unbuilt;  // a mode is chosen but its players are not built yet
  unbuilt.SetPlayerMode(ScoreCalc::TwoPlayerMode);
  // The number of seats follows from the mode alone, so before SetupPlayer there are two empty
  // references. Callers must allow for null seats.
  EXPECT_EQ(unbuilt.Seats(), std::vector<ScoreCalc::PlayerRef>(2));
}

// The keys name whose frame has just finished, who has already ended, and who must get the turn.
// All of them need a record in the given mode, as the test writes to their flags.
struct TurnCase {
  const char* name;
  Mode mode;
  std::string from;
  std::vector<std::string> ended;
  std::string expected;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnOrder : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnOrder, PassesToTheNextPlayerStillPlaying) {
  const TurnCase& c = GetParam();
  ScoreCalc calc;
  Build(calc, c.mode);
  calc.playerSwitcher.currentPlayerName = c.from;
  // Marks the frame as finished; without this mark GetNextPlayer would leave the turn where it is.
  Record(calc, c.from)->needNewFrame = true;
  for (const auto& key : c.ended) {
    Record(calc, key)->isEndGame = true;
    // A finished game carries both marks, as CalResult leaves them after the last ball.
    Record(calc, key)->needNewFrame = true;
  }
  // The call also moves the stored turn, so it is made once and its result kept; a second call
  // could go on from the new player.
  auto next = calc.GetNextPlayer();
  EXPECT_EQ(next, Record(calc, c.expected));
  EXPECT_EQ(calc.GetSwitchPlayerName(), c.expected);
  EXPECT_EQ(calc.GetPromptPlayer(), Record(calc, c.expected)->playerName);
}

const char* const P1 = ScoreCalc::PLAYER_1;
const char* const P2 = ScoreCalc::PLAYER_2;
const char* const P3 = ScoreCalc::PLAYER_3;
const char* const P4 = ScoreCalc::PLAYER_4;
const char* const CPU = ScoreCalc::PLAYER_CPU;

// The search goes upwards from the current seat and wraps round. In FourFrom2Skips3And4 seats 3
// and 4 are passed over and player 1 is next; when all others have ended, the turn returns to the
// player who had it.
INSTANTIATE_TEST_SUITE_P(
    Modes, TurnOrder,
    ::testing::Values(
        TurnCase{"TwoFrom1", ScoreCalc::TwoPlayerMode, P1, {}, P2},
        TurnCase{"TwoFrom2", ScoreCalc::TwoPlayerMode, P2, {}, P1},
        TurnCase{"TwoFrom1Player2Ended", ScoreCalc::TwoPlayerMode, P1, {P2}, P1},
        TurnCase{"TwoFrom2Player1Ended", ScoreCalc::TwoPlayerMode, P2, {P1}, P2},
        TurnCase{"CpuFrom1", ScoreCalc::CPUMode, P1, {}, CPU},
        TurnCase{"CpuFromCpu", ScoreCalc::CPUMode, CPU, {}, P1},
        TurnCase{"CpuFromCpuPlayer1Ended", ScoreCalc::CPUMode, CPU, {P1}, CPU},
        TurnCase{"CpuFrom1CpuEnded", ScoreCalc::CPUMode, P1, {CPU}, P1},
        TurnCase{"ThreeFrom1", ScoreCalc::ThreePlayerMode, P1, {}, P2},
        TurnCase{"ThreeFrom2", ScoreCalc::ThreePlayerMode, P2, {}, P3},
        TurnCase{"ThreeFrom3", ScoreCalc::ThreePlayerMode, P3, {}, P1},
        TurnCase{"ThreeFrom1Skips2", ScoreCalc::ThreePlayerMode, P1, {P2}, P3},
        TurnCase{"ThreeFrom2Skips3", ScoreCalc::ThreePlayerMode, P2, {P3}, P1},
        TurnCase{"ThreeFrom3Skips1", ScoreCalc::ThreePlayerMode, P3, {P1}, P2},
        TurnCase{"ThreeFrom3OthersEndedKeepsTurn", ScoreCalc::ThreePlayerMode, P3, {P1, P2}, P3},
        TurnCase{"FourFrom1", ScoreCalc::FourPlayerMode, P1, {}, P2},
        TurnCase{"FourFrom2", ScoreCalc::FourPlayerMode, P2, {}, P3},
        TurnCase{"FourFrom3", ScoreCalc::FourPlayerMode, P3, {}, P4},
        TurnCase{"FourFrom4", ScoreCalc::FourPlayerMode, P4, {}, P1},
        TurnCase{"FourFrom1Skips2And3", ScoreCalc::FourPlayerMode, P1, {P2, P3}, P4},
        TurnCase{"FourFrom2Skips3And4", ScoreCalc::FourPlayerMode, P2, {P3, P4}, P1},
        TurnCase{"FourFrom3Skips4", ScoreCalc::FourPlayerMode, P3, {P4}, P1},
        TurnCase{"FourFrom4Skips1And2", ScoreCalc::FourPlayerMode, P4, {P1, P2}, P3},
        TurnCase{"FourFrom1OthersEndedKeepsTurn", ScoreCalc::FourPlayerMode, P1, {P2, P3, P4}, P1},
        TurnCase{"FourFrom4OthersEndedKeepsTurn", ScoreCalc::FourPlayerMode, P4, {P1, P2, P3}, P4}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

// No frame is finished right after the build, so the first call hands out player 1 without moving
// the turn.
TEST(ScoreCalcTurns, FirstTurnAfterSetupIsPlayerOne) {
  for (Mode mode : {ScoreCalc::TwoPlayerMode, ScoreCalc::CPUMode, ScoreCalc::ThreePlayerMode,
                    ScoreCalc::FourPlayerMode}) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
    ScoreCalc calc;
    Build(calc, mode);
    EXPECT_EQ(calc.GetNextPlayer(), calc.GetPlayer1());
    EXPECT_EQ(calc.GetSwitchPlayerName(), "player_1");
    EXPECT_EQ(calc.GetPromptPlayer(), "Ann");
  }
}

// The returned player and the stored turn can differ: between player 2's balls the call gives
// player 1 while the turn stays with player 2. A caller should therefore ask for the next player
// only after a finished frame.
TEST(ScoreCalcTurns, UnfinishedFrameOrUnknownKeyGivesPlayerOneAndKeepsTheTurn) {
  ScoreCalc calc;
  Build(calc, ScoreCalc::TwoPlayerMode);
  calc.playerSwitcher.currentPlayerName = P2;  // player 2 is between balls
  EXPECT_EQ(calc.GetNextPlayer(), calc.GetPlayer1());
  EXPECT_EQ(calc.GetSwitchPlayerName(), P2);

  calc.playerSwitcher.currentPlayerName = CPU;  // no computer in this mode
  EXPECT_EQ(calc.GetNextPlayer(), calc.GetPlayer1());
  EXPECT_EQ(calc.GetSwitchPlayerName(), CPU);
  EXPECT_EQ(calc.GetPromptPlayer(), "Ann");
}

// Record 3 still exists from the earlier match and the stored turn points at it, so this shows
// that the mode, not the presence of a record, decides who plays.
TEST(ScoreCalcTurns, SingleModeIgnoresTheStoredTurn) {
  ScoreCalc calc;
  calc.SetPlayerMode(ScoreCalc::FourPlayerMode);
  calc.SetupPlayer();  // leaves records 2-4 behind from an earlier four-player match
  calc.SetPlayerMode(ScoreCalc::SingleMode);
  calc.playerSwitcher.currentPlayerName = P3;
  calc.SetupPlayer();
  EXPECT_EQ(calc.GetSwitchPlayerName(), P3);
  calc.GetPlayer1()->needNewFrame = true;
  EXPECT_EQ(calc.GetNextPlayer(), calc.GetPlayer1());
  EXPECT_EQ(calc.GetSwitchPlayerName(), P3);
  EXPECT_EQ(calc.GetPromptPlayer(), "Player 1");
}

// A key that matches no player, the empty one included, falls back to player 1's name.
TEST(ScoreCalcTurns, PromptNamesThePlayerWhoseTurnItIs) {
  ScoreCalc calc;
  Build(calc, ScoreCalc::FourPlayerMode);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {P1, "Ann"}, {P2, "Bob"}, {P3, "Cid"}, {P4, "Dee"}, {"nobody", "Ann"}, {"", "Ann"}};
  for (const auto& [key, shown] : cases) {
    calc.playerSwitcher.currentPlayerName = key;
    EXPECT_EQ(calc.GetPromptPlayer(), shown) << "turn " << key;
  }
  ScoreCalc cpu;
  Build(cpu, ScoreCalc::CPUMode);
  cpu.playerSwitcher.currentPlayerName = CPU;
  EXPECT_EQ(cpu.GetPromptPlayer(), "CPU");
}

TEST(ScoreCalcTurns, MatchEndsWhenEveryPlayerOfTheModeHasEnded) {
  const std::vector<std::pair<Mode, std::vector<std::string>>> modes = {
      {ScoreCalc::SingleMode, {P1}},
      {ScoreCalc::TwoPlayerMode, {P1, P2}},
      {ScoreCalc::CPUMode, {P1, CPU}},
      {ScoreCalc::ThreePlayerMode, {P1, P2, P3}},
      {ScoreCalc::FourPlayerMode, {P1, P2, P3, P4}}};
  for (const auto& [mode, keys] : modes) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
    // Takes each player in turn as the last one playing, so a seat left out of the check for its
    // mode would show as a match that ends too early.
    for (const auto& stillPlaying : keys) {
      ScoreCalc calc;
      Build(calc, mode);
      for (const auto& key : keys) Record(calc, key)->isEndGame = key != stillPlaying;
      EXPECT_FALSE(calc.IsAllEnd()) << stillPlaying << " has not ended";
      Record(calc, stillPlaying)->isEndGame = true;
      EXPECT_TRUE(calc.IsAllEnd());
    }
  }
  // Four finished records are present, but mode 9 has no players, so the match is not reported as
  // over.
  ScoreCalc unknown;
  Build(unknown, ScoreCalc::FourPlayerMode);
  for (const auto& key : {P1, P2, P3, P4}) Record(unknown, key)->isEndGame = true;
  unknown.SetPlayerMode(static_cast<Mode>(9));
  EXPECT_FALSE(unknown.IsAllEnd());
}

// ---- whole matches, driven the way the match controller drives them ----

struct MatchCase {
  const char* name;
  Mode mode;
  // The seat index is the position in this list, and it must follow the mode's turn order. Player
  // 2 and the computer both take seat 1, as no mode has both.
  std::vector<std::vector<int>> games;  // pins felled per ball, by seat: player 1, then 2/CPU, 3, 4
  // Two entries for an open tenth frame and three for one with a strike or spare. {0, 0, 0, 1, 1}
  // has seat 0 throw all three before seat 1 begins.
  std::vector<std::size_t> tenth;       // the seat of every ball of the tenth frames, fill balls included
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class WholeMatch : public ::testing::TestWithParam<MatchCase> {};

// Plays a match through the calculator's own turn order, giving each bowler the next ball of their
// own list. A turn handed to the wrong player shows as a wrong seat, a ball too many or a ball
// left over.
TEST_P(WholeMatch, EveryPlayerThrowsExactlyTheirOwnGame) {
  const MatchCase& m = GetParam();
  ScoreCalc calc;
  Build(calc, m.mode);
  // Put together from the getters and not from Seats(), so the expected order does not rest on the
  // code under test.
  std::vector<ScoreCalc::PlayerRef> seats = {calc.GetPlayer1()};
  if (m.mode == ScoreCalc::CPUMode) seats.push_back(calc.GetPlayerCPU());
  // Relies on the order of the mode values: the three- and four-player modes come after the
  // computer mode, which must not add player 2.
  if (m.mode == ScoreCalc::TwoPlayerMode || m.mode >= ScoreCalc::ThreePlayerMode) seats.push_back(calc.GetPlayer2());
  if (m.mode >= ScoreCalc::ThreePlayerMode) seats.push_back(calc.GetPlayer3());
  if (m.mode == ScoreCalc::FourPlayerMode) seats.push_back(calc.GetPlayer4());
  ASSERT_EQ(seats.size(), m.games.size());

  std::vector<std::vector<int>> left;
  for (const auto& g : m.games) left.push_back(PinsLeftAfterEachBall(g));
  // The next ball of each seat. Turns alternate between seats, so each needs its own position in
  // its list.
  std::vector<std::size_t> thrown(seats.size(), 0);
  // Finds a seat by record identity. A reference that belongs to no seat gives seats.size(), which
  // the assertion on the result catches.
  auto seatOf = [&seats](const ScoreCalc::PlayerRef& p) {
    for (std::size_t s = 0; s < seats.size(); ++s)
      if (seats[s] == p) return s;
    return seats.size();
  };

  std::vector<std::size_t> tenth;
  auto current = calc.GetNextPlayer();
  ASSERT_EQ(current, seats[0]);
  for (int balls = 0;; ++balls) {
    // Four games of at most 21 balls make 84, so a sound match stays well below 200 while a turn
    // order that loops still stops.
    ASSERT_LT(balls, 200) << "the match never ends";
    const std::size_t s = seatOf(current);
    ASSERT_LT(s, seats.size());
    ASSERT_FALSE(current->isEndGame) << "seat " << s << " was given a turn after its game ended";
    ASSERT_LT(thrown[s], left[s].size()) << "seat " << s << " threw more balls than its game";
    // Read before the ball is scored, as scoring can move the frame number on. Slot 9 is the tenth
    // frame, slots 10 and 11 its fill balls.
    if (current->frameNumber >= 9) tenth.push_back(s);
    int fallen = 0;
    std::string name;
    calc.CalResult(*current, left[s][thrown[s]], fallen, name);
    EXPECT_EQ(fallen, m.games[s][thrown[s]]);
    ++thrown[s];
    // In the middle of a frame the same player throws again without a call to GetNextPlayer, which
    // would hand out player 1 here.
    if (!current->needNewFrame && !current->isEndGame) continue;
    // Checked before the turn is passed, because once all have ended there is nobody left to pass
    // it to.
    if (calc.IsAllEnd()) break;

    // The turn stays for the tenth frame's fill balls; otherwise it goes round to the next seat still
    // playing, or stays when every other seat is done.
    std::size_t expected = s;
    // A strike or spare in the tenth moves the frame number to 10 with the game still open,
    // whereas finishing the ninth frame gives 9 and lets the turn go on.
    const bool fillBallDue = !current->isEndGame && current->frameNumber >= 10;
    for (std::size_t step = 1; step < seats.size() && !fillBallDue; ++step) {
      // The remainder wraps past the last seat: with four seats, seat 3 and step 1 give seat 0.
      // Step 0 is left out, as s is already the answer when no other seat is playing.
      const std::size_t c = (s + step) % seats.size();
      if (!seats[c]->isEndGame) {
        expected = c;
        break;
      }
    }
    current = calc.GetNextPlayer();
    ASSERT_EQ(seatOf(current), expected) << "after seat " << s;
    EXPECT_EQ(calc.GetPromptPlayer(), current->playerName);
  }

  for (std::size_t s = 0; s < seats.size(); ++s) {
    SCOPED_TRACE("seat " + std::to_string(s));
    // The loop stops as soon as the match is over, so this catches a game that was cut short with
    // balls still to throw.
    EXPECT_EQ(thrown[s], m.games[s].size());
    EXPECT_TRUE(seats[s]->isEndGame);
    const auto ref = ReferenceSheet(m.games[s]);
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(seats[s]->Scores[k].scores, ref[k].score) << "frame " << k + 1;
  }
  EXPECT_EQ(tenth, m.tenth) << "each bowler completes the tenth frame before the next one starts it";
}

// Games shared by several matches. They differ in length, with 12, 15 and 17 balls, and in the
// tenth frame: a strike-out, an open 7 and 2, and a strike followed by 8 and 1.
const std::vector<int> kPerfect = Repeat({10}, 12);
const std::vector<int> kOpenTenth = {8, 2, 10, 10, 10, 10, 6, 3, 0, 10, 5, 4, 10, 7, 2};
const std::vector<int> kStrikeTenth = {10, 7, 3, 9, 0, 10, 0, 8, 8, 2, 0, 6, 10, 10, 10, 8, 1};

// Each list of tenth-frame seats can be read off the games. In the computer match the fives give
// three balls for seat 0, and the strike with 8 and 1 gives three for seat 1, hence {0, 0, 0, 1,
// 1, 1}.
INSTANTIATE_TEST_SUITE_P(
    Matches, WholeMatch,
    ::testing::Values(
        // A strike-out: player 1 throws the tenth frame's three balls before player 2 starts it.
        MatchCase{"TwoPlayers", ScoreCalc::TwoPlayerMode, {kPerfect, kOpenTenth}, {0, 0, 0, 1, 1}},
        MatchCase{"Computer", ScoreCalc::CPUMode, {Repeat({5}, 21), kStrikeTenth}, {0, 0, 0, 1, 1, 1}},
        MatchCase{"ThreePlayersStrikesSpareInTheTenth", ScoreCalc::ThreePlayerMode,
                  {Repeat({10}, 11, {9}), Repeat({9, 0}, 10), Repeat({0}, 20)}, {0, 0, 0, 1, 1, 2, 2}},
        MatchCase{"FourPlayersFillBallsInTurn", ScoreCalc::FourPlayerMode,
                  {Repeat({0, 0}, 9, {10, 10, 7}), kOpenTenth, Repeat({5}, 21), kPerfect},
                  {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3}},
        // Players 1-3 finish in the tenth; player 4, last to start it, strikes out.
        MatchCase{"FourPlayersLastOneStrikesOut", ScoreCalc::FourPlayerMode,
                  {kOpenTenth, Repeat({9, 0}, 10), Repeat({3, 4}, 10), kPerfect}, {0, 0, 1, 1, 2, 2, 3, 3, 3}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

}  // namespace
