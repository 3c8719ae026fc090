#include "hud/ResultMultiScript.h"

#include <string>
#include <vector>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Label.h"
#include "hud/ResultScreen.h"
#include "scoring/ScoreCalc.h"

using result_screen::SetText;

namespace {

struct Row {
  std::string name;
  int total = 0;
};

int TotalOf(const ScoreCalc::PlayerRef& p) { return p ? p->totalScore : 0; }

// The players of the mode, in turn order, as the screen lists them. Records of an earlier match in
// another mode stay behind in the calculator and must not be listed.
std::vector<Row> RowsOf(const ScoreCalc& calc) {
  switch (calc.GetPlayerMode()) {
    case ScoreCalc::TwoPlayerMode:
      return {{calc.player_1_name, TotalOf(calc.player_1)}, {calc.player_2_name, TotalOf(calc.player_2)}};
    case ScoreCalc::CPUMode:
      return {{calc.player_1_name, TotalOf(calc.player_1)}, {calc.GetPlayerCPUName(), TotalOf(calc.player_cpu)}};
    case ScoreCalc::ThreePlayerMode:
      return {{calc.player_1_name, TotalOf(calc.player_1)},
              {calc.player_2_name, TotalOf(calc.player_2)},
              {calc.player_3_name, TotalOf(calc.player_3)}};
    case ScoreCalc::FourPlayerMode:
      return {{calc.player_1_name, TotalOf(calc.player_1)},
              {calc.player_2_name, TotalOf(calc.player_2)},
              {calc.player_3_name, TotalOf(calc.player_3)},
              {calc.player_4_name, TotalOf(calc.player_4)}};
    default:
      return {};
  }
}

}  // namespace

void ResultMultiScript::setupDetails(Manager& m) {
  manager = &m;
  const ScoreCalc& calc = m.GetScoreCalc();
  SetText(theWinnerName, " ");

  const engine::Ref<engine::Label>* names[] = {&player1Text, &player2Text, &player3Text, &player4Text};
  const engine::Ref<engine::Label>* totals[] = {&player1_total, &player2_total, &player3_total, &player4_total};
  const std::vector<Row> rows = RowsOf(calc);
  if (rows.empty()) return;  // not a multi-player mode: nothing to list
  for (size_t i = 0; i < 4; ++i) {
    if (i < rows.size()) {
      SetText(*names[i], rows[i].name);
      SetText(*totals[i], std::string(10, ' '));
      SetText(*totals[i], std::to_string(rows[i].total));
    } else {
      for (const engine::Ref<engine::Label>* label : {names[i], totals[i]})
        if (engine::Label* l = label->get()) l->gameObject().SetActive(false);
    }
  }

  // Only a total strictly above every other wins; a tie at the top has no winner.
  const Row* winner = nullptr;
  for (size_t i = 0; i < rows.size(); ++i) {
    bool above = true;
    for (size_t j = 0; j < rows.size(); ++j)
      if (j != i && rows[j].total >= rows[i].total) above = false;
    if (above) winner = &rows[i];
  }
  // "No winner" is also the key of its own text in the player's language.
  SetText(theWinnerName, winner ? winner->name : engine().localization().Get("No winner"));
}

void ResultMultiScript::replayButtonPressed() { result_screen::Replay(engine(), loadingLabel); }

void ResultMultiScript::menuButtonPressed() { result_screen::BackToMenu(engine(), loadingLabel); }

void RegisterResultMultiScript(engine::ComponentRegistry& r) {
  r.Add<ResultMultiScript>("ResultMultiScript")
      .TENPIN_FIELD(ResultMultiScript, loadingLabel)
      .TENPIN_FIELD(ResultMultiScript, player1Text)
      .TENPIN_FIELD(ResultMultiScript, player2Text)
      .TENPIN_FIELD(ResultMultiScript, player3Text)
      .TENPIN_FIELD(ResultMultiScript, player4Text)
      .TENPIN_FIELD(ResultMultiScript, player1_total)
      .TENPIN_FIELD(ResultMultiScript, player2_total)
      .TENPIN_FIELD(ResultMultiScript, player3_total)
      .TENPIN_FIELD(ResultMultiScript, player4_total)
      .TENPIN_FIELD(ResultMultiScript, theWinnerName)
      .TENPIN_OP(ResultMultiScript, replayButtonPressed)
      .TENPIN_OP(ResultMultiScript, menuButtonPressed);
}
