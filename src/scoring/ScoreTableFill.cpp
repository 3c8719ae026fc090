#include "scoring/ScoreTableFill.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kFrames = 10;
constexpr int kTenthFrame = 9;   // slot of the tenth frame
constexpr int kFirstBonus = 10;  // slot of the tenth frame's first bonus ball
constexpr int kLastBonus = 11;   // slot of the ball after two bonus strikes

std::string Box(int frame, int ball) { return "cell_" + std::to_string(frame) + "_" + std::to_string(ball); }
std::string Total(int frame) { return "total_" + std::to_string(frame); }

// A ball's count as a box shows it: a ball that felled nothing is a dash.
std::string Count(int pins) { return pins == 0 ? "-" : std::to_string(pins); }

// The text of a cell without its padding; a cell the map lacks reads as blank.
std::string Mark(const ScoreCells& cells, const std::string& name) {
  auto it = cells.find(name);
  if (it == cells.end()) return "";
  const std::string& s = it->second;
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string PadLeft(const std::string& s, size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

}  // namespace

const std::vector<std::string>& ScoreCellNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int frame = 1; frame < kFrames; ++frame) {
      n.push_back(Box(frame, 1));
      n.push_back(Box(frame, 2));
    }
    for (int ball = 1; ball <= 3; ++ball) n.push_back(Box(kFrames, ball));
    for (int frame = 1; frame <= kFrames; ++frame) n.push_back(Total(frame));
    n.push_back("total_all");
    return n;
  }();
  return names;
}

ScoreCells FillScoreCells(const ScoreCalc& calc, ScoreCalc::playerClass& player) {
  ScoreCells cells;
  for (const std::string& name : ScoreCellNames()) cells[name] = kBlankCell;

  const auto& S = player.Scores;
  auto slot = [&S](int k) -> const ScoreCalc::score_struct& { return S[static_cast<size_t>(k)]; };
  // The record keeps the frame in play within its twelve slots; a damaged one must not read past them.
  const int last = std::min(player.frameNumber, kLastBonus);

  player.totalScore = 0;
  for (int i = 0; i <= last; ++i) {
    const auto& s = slot(i);
    if (i < kTenthFrame) {
      const int n = i + 1;
      const bool notBegun = s.scores == -1 && player.isFirstBall && !s.isSpare && !s.isStrike;
      if (!notBegun) {
        if (s.isStrike) {
          cells[Box(n, 1)] = "X";
        } else {
          cells[Box(n, 1)] = Count(s.firstBall);
          // Only the first ball of the frame in play has been thrown: its second box waits.
          const bool firstBallOnly = !player.isFirstBall && s.scores == -1;
          if (!firstBallOnly) cells[Box(n, 2)] = s.isSpare ? "/" : Count(s.secondBall);
        }
      }
      if (s.scores != -1) cells[Total(n)] = std::to_string(calc.SumScores(player, i));
    } else if (i == kTenthFrame) {
      if (s.isStrike) {
        cells["cell_10_1"] = "X";
      } else if (s.isSpare) {
        cells["cell_10_1"] = std::to_string(s.firstBall);  // a spare after a gutter ball reads "0 /"
        cells["cell_10_2"] = "/";
      } else if (!player.isFirstBall) {
        cells["cell_10_1"] = Count(s.firstBall);
        if (s.scores != -1) cells["cell_10_2"] = Count(s.secondBall);
      }
      if (s.scores != -1) cells["total_10"] = std::to_string(calc.SumScores(player, kTenthFrame));
    } else if (i == kFirstBonus) {
      const auto& tenth = slot(kTenthFrame);
      if (tenth.isStrike) {
        if (s.isStrike) {
          cells["cell_10_2"] = "X";
        } else if (s.isSpare) {
          cells["cell_10_2"] = Count(s.firstBall);
          cells["cell_10_3"] = "/";
        } else if (s.scores == -1 && s.firstBall > 0) {
          cells["cell_10_2"] = std::to_string(s.firstBall);
        } else if (s.scores != -1) {
          cells["cell_10_2"] = Count(s.firstBall);
          cells["cell_10_3"] = Count(s.secondBall);
        }
      } else if (tenth.isSpare) {
        if (s.isStrike) {
          cells["cell_10_3"] = "X";
        } else if (!player.isFirstBall) {
          cells["cell_10_3"] = Count(s.firstBall);
        }
      }
    } else {  // kLastBonus
      if (s.isStrike) {
        cells["cell_10_3"] = "X";
      } else if (!player.isFirstBall) {
        cells["cell_10_3"] = Count(s.firstBall);
      }
    }
    // The bonus balls count towards the tenth frame's score, never on their own.
    if (i <= kTenthFrame && s.scores != -1) player.totalScore += s.scores;
  }
  if (player.totalScore > 0) cells["total_all"] = std::to_string(player.totalScore);
  return cells;
}

std::string FormatScoreTable(const std::string& playerName, const ScoreCells& cells) {
  auto box = [&cells](int frame, int ball) {
    std::string m = Mark(cells, Box(frame, ball));
    return m.empty() ? std::string(" ") : m;
  };
  std::string balls, totals;
  for (int frame = 1; frame < kFrames; ++frame) {
    balls += "| " + box(frame, 1) + " " + box(frame, 2) + " ";
    totals += "| " + PadLeft(Mark(cells, Total(frame)), 3) + " ";
  }
  balls += "| " + box(kFrames, 1) + " " + box(kFrames, 2) + " " + box(kFrames, 3) + " |";
  totals += "| " + PadLeft(Mark(cells, Total(kFrames)), 5) + " |";
  std::string total = Mark(cells, "total_all");
  return playerName + "\n" + balls + "\n" + totals + "\nTotal: " + (total.empty() ? "0" : total) + "\n";
}
