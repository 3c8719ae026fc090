#pragma once
// The score table's contents for one player: the marks of every ball box, the running totals and
// the game total, worked out from the player's record. This is also where the player's game total
// `totalScore` is computed; the result screens, the best scores and the fireworks read what it
// leaves. The match controller writes the cells into the HUD; --print-score prints them as text.

#include <map>
#include <string>
#include <vector>

#include "scoring/ScoreCalc.h"

/// Cell name ("cell_3_1", "total_10", "total_all") to the text the table shows in it.
using ScoreCells = std::map<std::string, std::string>;

/// What a cleared cell holds: three spaces.
inline constexpr const char* kBlankCell = "   ";

/// The 32 cells ("cell_1_1".."cell_9_2", "cell_10_1".."cell_10_3", "total_1".."total_10",
/// "total_all") as the fill leaves them, cleared ones "   " (three spaces); recomputes player.totalScore.
/// Marks: "X" strike, "/" spare, "-" a ball that felled nothing, else the pins felled.
ScoreCells FillScoreCells(const ScoreCalc& calc, ScoreCalc::playerClass& player);

/// Cell names in table order (frames' boxes, then totals, then total_all).
const std::vector<std::string>& ScoreCellNames();

/// A plain-text table for --print-score: the player's name, a line of the ball boxes per frame
/// ("| X   | 7 / | ... | X X X |"), a line of running totals under them, and "Total: N". Blank
/// cells print as spaces; a blank game total (nothing scored) prints as "Total: 0".
std::string FormatScoreTable(const std::string& playerName, const ScoreCells& cells);
