// How strong the computer opponent is: 30 seeded games on the beach against each strength, with
// the built-in player as the human, headless on the virtual clock. Reports the computer's mean
// score, strike rate (strikes per ball thrown at a full rack) and spare rate (second balls that
// clear what the first left), the human's mean score for comparison, and the counts behind the
// rates (cpu_total, strikes, full_racks, spares, leaves) so that runs over several seed ranges add
// up. Easy comes out far below the other two. Challenging and HardToWin differ in the targets of
// their tables, which alone leave HardToWin about a pin a game below (see cpu_leave_bench for the
// leaves where they part), and in the aim: HardToWin's sideways error is half Challenging's, which
// puts it well above (over 300 games from seed 3000 about 95, 168 and 184 pins a game).
//
// TENPIN_BENCH_ASSETS=DIR reads the scenes from another asset folder, to weigh a change of lane data;
// TENPIN_BENCH_GAMES=N and TENPIN_BENCH_SEED=S play N games from seed S (default 30 from 1000).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/GameComponents.h"
#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "match/AutoPlayer.h"
#include "match/BowlingScript.h"

namespace {

constexpr int kGames = 30;  // TENPIN_BENCH_GAMES=N plays N instead, to see how much the figures wander
constexpr long kFrameLimit = 400000;  // a stuck game ends here and is reported

struct GameFigures {
  bool ended = false;
  int cpuScore = 0, humanScore = 0;
  int cpuStrikes = 0, cpuFullRacks = 0;
  int cpuSpares = 0, cpuLeaves = 0;  ///< second balls that cleared what the first left, and all such balls
  std::string error;  ///< the scene did not load
};

GameFigures PlayOneGame(int strength, uint32_t seed) {
  GameFigures f;
  bench::ScratchDir dir;
  engine::Log::SetVerbose(false);
  engine::EngineConfig config;
  config.headless = true;
  config.video = engine::Video::None;
  config.seed = seed;
  config.paths = engine::Paths::Under(dir.path() / "data");
  if (const char* assets = std::getenv("TENPIN_BENCH_ASSETS")) config.assetDir = assets;
  auto e = std::make_unique<engine::Engine>(config);
  RegisterGame(*e);
  // As the game-mode screen would leave it: one player against the computer of this strength.
  Manager& manager = Manager::Instance();
  manager.GetScoreCalc().SetPlayerMode(ScoreCalc::CPUMode);
  manager.setCPUMode(strength);
  if (auto err = e->scenes().LoadNow("Bowling_beach")) {
    f.error = *err;
    return f;
  }
  e->CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();

  // Pins standing before each ball, per player: a full rack after a finished frame.
  std::map<std::string, int> standing;
  int listener = e->signals().Subscribe([&](const std::string& name) {
    BowlingScript* b = Utils::getBowlingScript();
    if (name != "throw-counted" || !b || !b->currentPlayer) return;
    const ScoreCalc::playerClass& p = *b->currentPlayer;
    auto [it, fresh] = standing.try_emplace(p.playerName, 10);
    if (p.playerName == manager.GetScoreCalc().GetPlayerCPUName() && it->second == 10) {
      ++f.cpuFullRacks;
      if (b->lastPinsStanding == 0) ++f.cpuStrikes;
    } else if (p.playerName == manager.GetScoreCalc().GetPlayerCPUName()) {
      ++f.cpuLeaves;
      if (b->lastPinsStanding == 0) ++f.cpuSpares;
    }
    it->second = p.needNewFrame ? 10 : b->lastPinsStanding;
  });
  while (e->signals().Count("result-shown") == 0 && e->time().frameCount() < kFrameLimit) e->RunFrame();
  e->signals().Unsubscribe(listener);
  f.ended = e->signals().Count("result-shown") > 0;
  ScoreCalc& calc = manager.GetScoreCalc();
  if (auto cpu = calc.GetPlayerCPU()) f.cpuScore = cpu->totalScore;
  if (auto human = calc.GetPlayer1()) f.humanScore = human->totalScore;
  return f;
}

void BM_CpuStrength(benchmark::State& state) {
  const int strength = static_cast<int>(state.range(0));
  double cpuTotal = 0, humanTotal = 0;
  int spares = 0, leaves = 0;
  const char* gamesVar = std::getenv("TENPIN_BENCH_GAMES");
  const int gamesWanted = gamesVar && std::atoi(gamesVar) > 0 ? std::atoi(gamesVar) : kGames;
  const char* seedVar = std::getenv("TENPIN_BENCH_SEED");  // first seed; the games take the following ones
  const uint32_t firstSeed = seedVar ? static_cast<uint32_t>(std::strtoul(seedVar, nullptr, 10)) : 1000u;
  int strikes = 0, racks = 0, games = 0, stuck = 0, cpuMin = 300, cpuMax = 0, cpuWins = 0;
  for (auto _ : state) {
    for (int g = 0; g < gamesWanted; ++g) {
      GameFigures f = PlayOneGame(strength, firstSeed + static_cast<uint32_t>(g));
      if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
      }
      if (!f.ended) {
        ++stuck;
        continue;
      }
      ++games;
      cpuTotal += f.cpuScore;
      humanTotal += f.humanScore;
      strikes += f.cpuStrikes;
      racks += f.cpuFullRacks;
      spares += f.cpuSpares;
      leaves += f.cpuLeaves;
      cpuMin = std::min(cpuMin, f.cpuScore);
      cpuMax = std::max(cpuMax, f.cpuScore);
      if (f.cpuScore > f.humanScore) ++cpuWins;
    }
  }
  if (games == 0) {
    state.SkipWithError("no game reached the result screen");
    return;
  }
  state.counters["games"] = games;
  state.counters["stuck"] = stuck;
  state.counters["mean_score"] = cpuTotal / games;
  state.counters["strike_rate"] = racks ? static_cast<double>(strikes) / racks : 0.0;
  state.counters["spare_rate"] = leaves ? static_cast<double>(spares) / leaves : 0.0;
  // The counts behind the rates, so that runs over several seed ranges can be added up.
  state.counters["strikes"] = strikes;
  state.counters["full_racks"] = racks;
  state.counters["spares"] = spares;
  state.counters["leaves"] = leaves;
  state.counters["cpu_total"] = cpuTotal;
  state.counters["min_score"] = cpuMin;
  state.counters["max_score"] = cpuMax;
  state.counters["cpu_win_share"] = static_cast<double>(cpuWins) / games;
  state.counters["human_mean_score"] = humanTotal / games;
  state.SetLabel(strength == Manager::Easy ? "Easy" : strength == Manager::Challenging ? "Challenging" : "HardToWin");
}
BENCHMARK(BM_CpuStrength)
    ->ArgName("strength")
    ->Arg(Manager::Easy)
    ->Arg(Manager::Challenging)
    ->Arg(Manager::HardToWin)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
