/*
 * Plays lists of felled pins through ScoreCalc, turns the resulting record into named cells with
 * FillScoreCells and compares them with hand-written tables. Balls go through the calculator one
 * at a time, so a case may stop mid-frame and show what is still waiting for bonus balls.
 * FillScoreCells also writes the game total back into the record, so tests check both the cells
 * and totalScore. The last tests pass the cells on to FormatScoreTable and compare the printed
 * text exactly.
 */
#include "scoring/ScoreTableFill.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scoring/RackCount.h"
#include "scoring/ScoreCalc.h"

namespace {

using Player = ScoreCalc::playerClass;
using Cells = std::map<std::string, std::string>;


// A player's record after these balls, scored by the calculator.
Player Play(ScoreCalc& calc, const std::vector<int>& felled) {
  Player p;
  p.playerName = "Ann";
  // CalResult takes the pins left standing, not the pins felled, so the list is converted first.
  // The record p carries the game from ball to ball; fallen and name start afresh for each ball
  // and are not read here.
  for (int left : scoring_test::PinsLeftAfterEachBall(felled)) {
    int fallen = 0;
    std::string name;
    calc.CalResult(p, left, fallen, name);
  }
  return p;
}

// Parentheses pick the count-and-value constructor; braces would be read as a list of elements.
// Zeros(18) is nine gutter frames, which brings the next ball to the tenth frame.
std::vector<int> Zeros(int n) { return std::vector<int>(static_cast<size_t>(n), 0); }
std::vector<int> Then(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One game and the table expected from it. The name becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct FillCase {
  const char* name;
  std::vector<int> felled;
  Cells shown;  // every other cell must be blank
  // Expected totalScore after the fill. It is 0 where total_all stays blank, even when frame
  // totals of "0" are shown.
  int total;
};

// Frames 1-9 of gutter balls: "-" in both boxes and "0" under each.
Cells GutterFrames() {
  Cells c;
  for (int f = 1; f <= 9; ++f) {
    c["cell_" + std::to_string(f) + "_1"] = "-";
    c["cell_" + std::to_string(f) + "_2"] = "-";
    c["total_" + std::to_string(f)] = "0";
  }
  return c;
}
// Entries in more replace those in base. Nothing can be erased, so blanking a cell that base fills
// takes an explicit blank value.
Cells With(Cells base, const Cells& more) {
  for (const auto& [k, v] : more) base[k] = v;
  return base;
}

// Each strike in frames 1-9 leaves its second box out of the map, so that box must be blank.
// Totals rise by 30 a frame: 30, 60, up to 300.
Cells PerfectGame() {
  Cells c;
  for (int f = 1; f <= 9; ++f) c["cell_" + std::to_string(f) + "_1"] = "X";
  for (int f = 1; f <= 10; ++f) c["total_" + std::to_string(f)] = std::to_string(30 * f);
  return With(c, {{"cell_10_1", "X"}, {"cell_10_2", "X"}, {"cell_10_3", "X"}, {"total_all", "300"}});
}

// Totals are cumulative and appear once a frame's bonus balls are in. In {7, 3, 0, 10, 5} frame 1
// scores 7+3+0 = 10 and frame 2 scores 0+10+5 = 15, giving 25, while frame 3 has no total yet. In
// the tenth frame a gutter after a strike stays blank until the third ball, and a gutter before a
// spare reads "0", not the "-" of earlier frames. The ninth-frame strike case writes spaces into
// cell_9_2 to cover the dash from GutterFrames.
const FillCase kCases[] = {
    {"PerfectGame", std::vector<int>(12, 10), PerfectGame(), 300},
    {"OpenFramesShowDashes", {9, 0, 0, 9},
     {{"cell_1_1", "9"}, {"cell_1_2", "-"}, {"total_1", "9"}, {"cell_2_1", "-"}, {"cell_2_2", "9"}, {"total_2", "18"},
      {"total_all", "18"}},
     18},
    {"SparesAndTheFirstBallOfTheNextFrame", {7, 3, 0, 10, 5},
     {{"cell_1_1", "7"}, {"cell_1_2", "/"}, {"total_1", "10"}, {"cell_2_1", "-"}, {"cell_2_2", "/"},
      {"total_2", "25"}, {"cell_3_1", "5"}, {"total_all", "25"}},
     25},
    {"FirstBallOnlyShowsItsBoxAndNoTotal", {6}, {{"cell_1_1", "6"}}, 0},
    {"StrikeWaitsForTwoBalls", {1, 1, 1, 1, 10, 3},
     {{"cell_1_1", "1"}, {"cell_1_2", "1"}, {"total_1", "2"}, {"cell_2_1", "1"}, {"cell_2_2", "1"},
      {"total_2", "4"}, {"cell_3_1", "X"}, {"cell_4_1", "3"}, {"total_all", "4"}},
     4},
    {"StrikeScoredAfterTwoBalls", {1, 1, 1, 1, 10, 3, 4},
     {{"cell_1_1", "1"}, {"cell_1_2", "1"}, {"total_1", "2"}, {"cell_2_1", "1"}, {"cell_2_2", "1"},
      {"total_2", "4"}, {"cell_3_1", "X"}, {"total_3", "21"}, {"cell_4_1", "3"}, {"cell_4_2", "4"},
      {"total_4", "28"}, {"total_all", "28"}},
     28},
    {"TenthStrikeThenThreeAndFour", Then(Zeros(18), {10, 3, 4}),
     With(GutterFrames(), {{"cell_10_1", "X"}, {"cell_10_2", "3"}, {"cell_10_3", "4"}, {"total_10", "17"},
                           {"total_all", "17"}}),
     17},
    {"TenthStrikeThenOneBonusBall", Then(Zeros(18), {10, 3}),
     With(GutterFrames(), {{"cell_10_1", "X"}, {"cell_10_2", "3"}}), 0},
    {"TenthStrikeThenAGutterBonusWaits", Then(Zeros(18), {10, 0}), With(GutterFrames(), {{"cell_10_1", "X"}}), 0},
    {"TenthStrikeThenBonusSpareAfterAGutter", Then(Zeros(18), {10, 0, 10}),
     With(GutterFrames(), {{"cell_10_1", "X"}, {"cell_10_2", "-"}, {"cell_10_3", "/"}, {"total_10", "20"},
                           {"total_all", "20"}}),
     20},
    {"TenthSpareThenStrike", Then(Zeros(18), {3, 7, 10}),
     With(GutterFrames(), {{"cell_10_1", "3"}, {"cell_10_2", "/"}, {"cell_10_3", "X"}, {"total_10", "20"},
                           {"total_all", "20"}}),
     20},
    {"TenthSpareAfterAGutterReadsZero", Then(Zeros(18), {0, 10, 5}),
     With(GutterFrames(), {{"cell_10_1", "0"}, {"cell_10_2", "/"}, {"cell_10_3", "5"}, {"total_10", "15"},
                           {"total_all", "15"}}),
     15},
    {"TenthSpareBeforeItsBonusBall", Then(Zeros(18), {3, 7}),
     With(GutterFrames(), {{"cell_10_1", "3"}, {"cell_10_2", "/"}}), 0},
    {"OpenTenthFrame", Then(Zeros(18), {4, 5}),
     With(GutterFrames(), {{"cell_10_1", "4"}, {"cell_10_2", "5"}, {"total_10", "9"}, {"total_all", "9"}}), 9},
    {"TenthFrameFirstBallOnly", Then(Zeros(18), {4}), With(GutterFrames(), {{"cell_10_1", "4"}}), 0},
    {"NinthAndTenthStrikesThenAStrikeAndAGutter", Then(Zeros(16), {10, 10, 10, 0}),
     With(GutterFrames(), {{"cell_9_1", "X"}, {"cell_9_2", "   "}, {"total_9", "30"}, {"cell_10_1", "X"},
                           {"cell_10_2", "X"}, {"cell_10_3", "-"}, {"total_10", "50"}, {"total_all", "50"}}),
     50},
    {"AllGutterBalls", Zeros(20),
     With(GutterFrames(), {{"cell_10_1", "-"}, {"cell_10_2", "-"}, {"total_10", "0"}}), 0},
};

class ScoreTableFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ScoreTableFill, ShowsEveryCellAsTheTableWould) {
  const FillCase& c = GetParam();
  ScoreCalc calc;
  Player p = Play(calc, c.felled);
  p.totalScore = 999;  // a stale total is replaced
  ScoreCells cells = FillScoreCells(calc, p);
  // With the size fixed at 32, finding each of the 32 listed names below also proves that the map
  // holds no extra cells.
  ASSERT_EQ(cells.size(), 32u);
  for (const std::string& name : ScoreCellNames()) {
    // A cell the case does not list is expected to be blank, so a mark or total shown too early
    // fails as well.
    auto want = c.shown.count(name) ? c.shown.at(name) : std::string(kBlankCell);
    EXPECT_EQ(cells.at(name), want) << name;
  }
  EXPECT_EQ(p.totalScore, c.total);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreTableFill, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames 1-9 take two boxes each at indexes 0-17, the tenth takes three at 18-20, the frame totals
// follow at 21-30 and the game total is last at 31.
TEST(ScoreTableFillNames, AreTheTablesThirtyTwoCellsInOrder) {
  const auto& n = ScoreCellNames();
  ASSERT_EQ(n.size(), 32u);
  EXPECT_EQ(n.front(), "cell_1_1");
  EXPECT_EQ(n[1], "cell_1_2");
  EXPECT_EQ(n[17], "cell_9_2");
  EXPECT_EQ(n[18], "cell_10_1");
  EXPECT_EQ(n[20], "cell_10_3");
  EXPECT_EQ(n[21], "total_1");
  EXPECT_EQ(n[30], "total_10");
  EXPECT_EQ(n.back(), "total_all");
}

TEST(ScoreTableFillRecord, ADamagedFrameNumberReadsNoSlotOutsideTheSheet) {
  ScoreCalc calc;
  Player p = Play(calc, std::vector<int>(12, 10));
  // Only the frame number is changed, to a value far past the tenth frame. The balls of the
  // perfect game are untouched, so the total must still come to 300.
  p.frameNumber = 40;
  ScoreCells cells = FillScoreCells(calc, p);
  EXPECT_EQ(cells.at("total_all"), "300");
  EXPECT_EQ(p.totalScore, 300);
}

TEST(ScoreTableText, PrintsBoxesTotalsAndTheGameTotal) {
  ScoreCalc calc;
  // Covers strikes, spares, open frames and gutters in one game. Frame 1 scores 10+7+3 = 20, frame
  // 2 scores 7+3+9 = 19 for 39, frame 9 scores 10+10+8 = 28 for 148, and the tenth adds 10+8+1 =
  // 19 for 167.
  Player p = Play(calc, {10, 7, 3, 9, 0, 10, 0, 8, 8, 2, 0, 6, 10, 10, 10, 8, 1});
  const std::string text = FormatScoreTable("Ann", FillScoreCells(calc, p));
  // Columns are five characters wide between the bars, seven for the tenth frame's three boxes,
  // and totals are right-aligned so the bars line up.
  EXPECT_EQ(text,
            "Ann\n"
            "| X   | 7 / | 9 - | X   | - 8 | 8 / | - 6 | X   | X   | X 8 1 |\n"
            "|  20 |  39 |  48 |  66 |  74 |  84 |  90 | 120 | 148 |   167 |\n"
            "Total: 167\n");
  EXPECT_EQ(p.totalScore, 167);
}

TEST(ScoreTableText, ABlankTableKeepsItsShapeAndTotalsZero) {
  ScoreCalc calc;
  Player p;
  p.playerName = "Bo";
  const std::string blank = FormatScoreTable("Bo", FillScoreCells(calc, p));
  // The game total prints as 0 rather than blank, even for the empty map below, which has no
  // total_all cell.
  EXPECT_EQ(blank,
            "Bo\n"
            "|     |     |     |     |     |     |     |     |     |       |\n"
            "|     |     |     |     |     |     |     |     |     |       |\n"
            "Total: 0\n");
  // Cells the map lacks print as blanks too.
  EXPECT_EQ(FormatScoreTable("Bo", {}), blank);
}

}  // namespace
