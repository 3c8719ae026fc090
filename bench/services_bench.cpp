// What one finished game costs the game services: a report to a leaderboard, one transaction on
// the database in the data folder (goal: under 2 ms), through the services and on the bare engine
// database; and reading the top ten that the leaderboard screen shows, from 1000 entries.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "app/GameComponents.h"
#include "app/MyGameServicesScript.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Database.h"

namespace {

// A headless engine with the game registered, on an empty beach scene in `dir`.
std::unique_ptr<engine::Engine> Beach(const bench::ScratchDir& dir, benchmark::State& state) {
  std::filesystem::create_directories(dir.path() / "assets" / "scenes");
  std::ofstream(dir.path() / "assets" / "scenes" / "Bowling_beach.json") << R"({"objects": []})";
  auto e = bench::MakeEngine(dir);
  RegisterGame(*e);
  if (auto err = e->scenes().LoadNow("Bowling_beach")) state.SkipWithError(err->c_str());
  return e;
}

void BM_ReportScore(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = Beach(dir, state);
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  if (!services.IsInitialized()) {
    state.SkipWithError("the game services did not initialize");
    return;
  }
  int score = 0;
  for (auto _ : state) services.ReportScore("Beach Location", score++ % 301, "Player 1");
}
BENCHMARK(BM_ReportScore)->Unit(benchmark::kMicrosecond);

void BM_DatabaseInsertTransaction(benchmark::State& state) {
  bench::ScratchDir dir;
  std::string error;
  auto db = engine::Database::Open(dir.path() / "bench.db",
                                   {"CREATE TABLE entries (id INTEGER PRIMARY KEY, name TEXT, score INTEGER, date TEXT)"},
                                   &error);
  if (!db) {
    state.SkipWithError(error.c_str());
    return;
  }
  int64_t score = 0;
  for (auto _ : state) {
    engine::Database::Transaction tx(*db);
    db->Run("INSERT INTO entries (name, score, date) VALUES (?1, ?2, ?3)",
            {std::string("Beach Location"), score++, std::string("2026-12-25 23:00:00")}, &error);
    if (!tx.Commit(&error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_DatabaseInsertTransaction)->Unit(benchmark::kMicrosecond);

void BM_TopTenOfAThousand(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = Beach(dir, state);
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  for (int i = 0; i < 1000; ++i) services.ReportScore("Beach Location", (i * 37) % 301, "P" + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(services.TopScores("Beach Location"));
}
BENCHMARK(BM_TopTenOfAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
