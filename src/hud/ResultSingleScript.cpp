#include "hud/ResultSingleScript.h"

#include <string>

#include "app/Manager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "hud/ResultScreen.h"
#include "scoring/ScoreCalc.h"

using result_screen::SetText;

void ResultSingleScript::setupDetails(Manager& m) {
  manager = &m;
  ScoreCalc::PlayerRef player = m.GetScoreCalc().GetPlayer1();
  const int total = player ? player->totalScore : 0;
  const int strikes = player ? player->totalStrike : 0;
  SetText(strikeText, std::to_string(strikes));
  SetText(spareText, std::to_string(player ? player->totalSpare : 0));
  SetText(gutterBallText, std::to_string(player ? player->totalGutterBall : 0));
  SetText(totalText, std::to_string(total));
  // The best as it stood before this game: a new record shows the one it beat.
  SetText(highestText, std::to_string(manager->GetHighestScoreCurrentLevel()));
  manager->SubmitScore(total);
  manager->SubmitAchievement(strikes);
  manager->SaveBowlingScore(total);
}

void ResultSingleScript::OnReplayButton() { result_screen::Replay(engine(), loadingLabel); }

void ResultSingleScript::OnMenuButton() { result_screen::BackToMenu(engine(), loadingLabel); }

void ResultSingleScript::OnShareButton() {
  if (manager) manager->MediaPost();
}

void RegisterResultSingleScript(engine::ComponentRegistry& r) {
  r.Add<ResultSingleScript>("ResultSingleScript")
      .TENPIN_FIELD(ResultSingleScript, loadingLabel)
      .TENPIN_FIELD(ResultSingleScript, strikeText)
      .TENPIN_FIELD(ResultSingleScript, spareText)
      .TENPIN_FIELD(ResultSingleScript, gutterBallText)
      .TENPIN_FIELD(ResultSingleScript, totalText)
      .TENPIN_FIELD(ResultSingleScript, highestText)
      .TENPIN_OP(ResultSingleScript, OnReplayButton)
      .TENPIN_OP(ResultSingleScript, OnMenuButton)
      .TENPIN_OP(ResultSingleScript, OnShareButton);
}
