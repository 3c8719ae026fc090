// Where the computer's two aiming strengths part: not a timing. On the game's lane (the lane, pin
// and ball templates, stepped as the engine steps them) the computer's own throws are replayed:
//   CpuFirstBallLeaves   N seeded first balls at a full rack (aim at the head pin's spot with the
//                        computer's sideways error of up to one unit, its force range); every leave
//                        is then thrown at M times with the target of each table (the same seeds for
//                        both). Counters: the first ball's strike rate and mean pins, the share of
//                        second balls whose target differs between the tables, and per table the
//                        spare rate and mean pins of the second ball.
//   CpuSplitTargets      every leave of two or three pins where the tables aim at different pins,
//                        thrown at M times with each target; counters: the pins each table fells in
//                        all, and on how many leaves each table's target fells more.
// The tables are the game's (BowlingScript::PatternTable, PickTarget); the aim is getAngle's for
// Challenging, used with both tables so that only the targets differ (HardToWin's own steadier aim
// and pocket shot are weighed by cpu_strength_bench).
//
// TENPIN_BENCH_BALLS=N first balls (default 300), TENPIN_BENCH_THROWS=M throws per leave and table
// (default 4 for the first, 10 for the second), TENPIN_BENCH_ASSETS=DIR reads the templates from
// another asset folder, TENPIN_BENCH_FORCE=MIN,MAX throws with another force range than the
// computer's 7800 to 9200.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "LaneScene.h"
#include "app/Manager.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "match/BowlingScript.h"
#include "support/LaneRack.h"

namespace {

using bench::LaneScene;
using Table = std::vector<BowlingScript::CPUmatchedPattern>;

const glm::vec3 kLaunchSpot(0.0f, 0.722f, 3.0f);  // the match's StartObject
constexpr int kJudgeSteps = 300;                   // the pins are judged 6 s after the throw

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

/// The throw force range, upper bound excluded.
std::pair<int, int> ForceRange() {
  const char* v = std::getenv("TENPIN_BENCH_FORCE");
  int lo = 7800, hi = 9200;
  if (v && (std::sscanf(v, "%d,%d", &lo, &hi) != 2 || lo <= 0 || hi <= lo)) lo = 7800, hi = 9200;
  return {lo, hi};
}

std::string AssetDir() {
  const char* v = std::getenv("TENPIN_BENCH_ASSETS");
  return v ? v : TENPIN_ASSET_DIR;
}

std::array<int, 10> AsFlags(const std::vector<int>& standing) {
  std::array<int, 10> flags{};
  for (int n : standing) flags[n - 1] = 1;
  return flags;
}

/// Challenging's table, then HardToWin's.
std::array<Table, 2> StrengthTables() {
  return {BowlingScript::PatternTable(Manager::Challenging), BowlingScript::PatternTable(Manager::HardToWin)};
}

/// The pin each table aims at for `standing`.
std::array<int, 2> Targets(const std::array<Table, 2>& tables, const std::vector<int>& standing) {
  return {BowlingScript::PickTarget(tables[0], AsFlags(standing)), BowlingScript::PickTarget(tables[1], AsFlags(standing))};
}

/// The computer's throw at `target` with only `standing` on the deck; returns the pins still
/// standing 6 s later, or nothing when the scene did not load.
std::optional<std::vector<int>> Throw(LaneScene& lane, const std::vector<int>& standing, int target, uint32_t seed,
                                      std::string& error) {
  engine::Random random(seed);
  if (!lane.Load(standing, kLaunchSpot, error)) return std::nullopt;
  // As getAngle: the aim line starts up to one unit beside the launch spot.
  const glm::vec3 p = lane_rack::RackSpots()[target - 1];
  const float r = random.Range(-1.0f, 1.0f);
  const float angle = 90.0f - glm::degrees(std::atan((p.x - (kLaunchSpot.x + r)) / (p.z - kLaunchSpot.z)));
  static const std::pair<int, int> range = ForceRange();
  const float force = static_cast<float>(random.Range(range.first, range.second));
  auto* body = lane.ball()->GetComponent<engine::Rigidbody>();
  body->AddTorque(glm::vec3(-1.0f, 0.0f, 0.0f) * force / 7.0f);
  body->AddForce(glm::vec3(std::cos(glm::radians(180.0f - angle)), 0.0f, -1.0f) * force);
  for (int i = 0; i < kJudgeSteps; ++i) lane.Step();
  std::vector<int> left;
  for (size_t i = 0; i < standing.size(); ++i)
    if (!lane_rack::Fallen(*lane.pins()[i], lane_rack::RackSpots()[standing[i] - 1])) left.push_back(standing[i]);
  return left;
}

void BM_CpuFirstBallLeaves(benchmark::State& state) {
  const int balls = EnvInt("TENPIN_BENCH_BALLS", 300);
  const int throws = EnvInt("TENPIN_BENCH_THROWS", 4);
  const std::array<Table, 2> tables = StrengthTables();
  LaneScene lane(AssetDir());
  std::string error;
  for (auto _ : state) {
    int strikes = 0, firstPins = 0, second = 0, differ = 0;
    int spares[2] = {0, 0}, pins[2] = {0, 0};
    for (int ball = 1; ball <= balls; ++ball) {
      auto left = Throw(lane, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, static_cast<uint32_t>(ball), error);
      if (!left) {
        state.SkipWithError(error.c_str());
        return;
      }
      firstPins += 10 - static_cast<int>(left->size());
      if (left->empty()) {
        ++strikes;
        continue;
      }
      const std::array<int, 2> target = Targets(tables, *left);
      for (int j = 0; j < throws; ++j) {
        const uint32_t seed = 1000000u + static_cast<uint32_t>(ball * 64 + j);
        ++second;
        differ += target[0] != target[1] ? 1 : 0;
        std::optional<std::vector<int>> after[2];
        after[0] = Throw(lane, *left, target[0], seed, error);
        // The same target from the same seed gives the same throw: play it once.
        after[1] = target[1] == target[0] ? after[0] : Throw(lane, *left, target[1], seed, error);
        if (!after[0] || !after[1]) {
          state.SkipWithError(error.c_str());
          return;
        }
        for (int t = 0; t < 2; ++t) {
          spares[t] += after[t]->empty() ? 1 : 0;
          pins[t] += static_cast<int>(left->size() - after[t]->size());
        }
      }
    }
    state.counters["first_strike_rate"] = static_cast<double>(strikes) / balls;
    state.counters["first_mean_pins"] = static_cast<double>(firstPins) / balls;
    state.counters["second_balls"] = second;
    state.counters["target_differs_share"] = second ? static_cast<double>(differ) / second : 0.0;
    state.counters["challenging_spare_rate"] = second ? static_cast<double>(spares[0]) / second : 0.0;
    state.counters["hardtowin_spare_rate"] = second ? static_cast<double>(spares[1]) / second : 0.0;
    state.counters["challenging_second_pins"] = second ? static_cast<double>(pins[0]) / second : 0.0;
    state.counters["hardtowin_second_pins"] = second ? static_cast<double>(pins[1]) / second : 0.0;
  }
}
BENCHMARK(BM_CpuFirstBallLeaves)->Unit(benchmark::kSecond)->Iterations(1);

void BM_CpuSplitTargets(benchmark::State& state) {
  const int throws = EnvInt("TENPIN_BENCH_THROWS", 10);
  const std::array<Table, 2> tables = StrengthTables();
  LaneScene lane(AssetDir());
  std::string error;
  for (auto _ : state) {
    int leaves = 0, pins[2] = {0, 0}, better[2] = {0, 0};
    for (int mask = 0; mask < (1 << 10); ++mask) {
      std::vector<int> standing;
      for (int n = 1; n <= 10; ++n)
        if (mask & (1 << (n - 1))) standing.push_back(n);
      if (standing.size() < 2 || standing.size() > 3) continue;
      const std::array<int, 2> target = Targets(tables, standing);
      if (target[0] == target[1]) continue;
      ++leaves;
      int felled[2] = {0, 0};
      for (int j = 0; j < throws; ++j)
        for (int t = 0; t < 2; ++t) {
          auto after = Throw(lane, standing, target[t], 2000000u + static_cast<uint32_t>(mask * 64 + j), error);
          if (!after) {
            state.SkipWithError(error.c_str());
            return;
          }
          felled[t] += static_cast<int>(standing.size() - after->size());
        }
      for (int t = 0; t < 2; ++t) pins[t] += felled[t];
      if (felled[0] != felled[1]) ++better[felled[1] > felled[0] ? 1 : 0];
    }
    state.counters["leaves"] = leaves;
    state.counters["challenging_pins"] = pins[0];
    state.counters["hardtowin_pins"] = pins[1];
    state.counters["challenging_fells_more"] = better[0];
    state.counters["hardtowin_fells_more"] = better[1];
  }
}
BENCHMARK(BM_CpuSplitTargets)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
