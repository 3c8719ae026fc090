// The lane as the game loads it (assets/templates/lane.json, pin.json and ball.json), one fixed step of
// 0.02 s each (PhysicsWorld::Step and then DispatchContacts, as the engine runs them):
//   LaneImpactStep     the ball rolling into the pocket and ten awake pins: every timed step is one of
//                      the 0.8 s after the ball reaches the head pin (the scene is loaded again,
//                      untimed, after each 40 steps).
//   LaneSleepingRack   ten pins asleep on the deck, no ball.
//   LaneThrowOutcomes  not a timing: 50 seeded throws each (aim +-0.5 degrees, start +-0.2 units),
//                      made as the game makes them and judged 6 s later by the fixed-lane fall test;
//                      the counters give the strike rate and mean pins of the centred full-force throw
//                      and of the pocket throw (from x = +2.7 at 87 degrees), and the mean time to the
//                      first pin contact at force 8500.
//
// Run: tenpin_lane_physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "BenchSupport.h"
#include "LaneScene.h"
#include "support/LaneRack.h"
#include "app/GameComponents.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using lane_rack::Fallen;
using lane_rack::PinTouchFlag;
using lane_rack::RackSpots;

using bench::LaneScene;

constexpr float kStep = LaneScene::kStep;
constexpr int kImpactSteps = 40;
constexpr int kSeeds = 50;
constexpr float kBallRadius = 0.717f;

struct Outcome {
  int felled = 0;
  float firstContact = -1.0f;
};

/// One throw as the swipe makes it, from a fresh rack: launch x, aim angle (90 straight), force.
std::optional<Outcome> Roll(LaneScene& lane, float x, float angle, float force, uint32_t seed, std::string& error) {
  engine::Random random(seed);
  angle += random.Range(-0.5f, 0.5f);
  glm::vec3 start(x + random.Range(-0.2f, 0.2f), kBallRadius + 0.01f, 3.0f);
  if (!lane.Load(start, error)) return std::nullopt;
  for (int i = 0; i < 25; ++i) lane.Step();
  engine::GameObject* ball = lane.ball();
  auto* body = ball->GetComponent<engine::Rigidbody>();
  auto* flag = ball->GetComponent<PinTouchFlag>();
  flag->touched = false;
  body->AddTorque(glm::vec3(-1, 0, 0) * force / 7.0f);
  body->AddForce(glm::vec3(std::cos(glm::radians(180.0f - angle)), 0.0f, -1.0f) * force);
  Outcome out;
  for (int i = 1; i <= 300; ++i) {
    lane.Step();
    if (flag->touched && out.firstContact < 0.0f) out.firstContact = i * kStep;
  }
  std::vector<glm::vec3> spots = RackSpots();
  for (size_t i = 0; i < lane.pins().size(); ++i) out.felled += Fallen(*lane.pins()[i], spots[i]) ? 1 : 0;
  return out;
}

void BM_LaneImpactStep(benchmark::State& state) {
  LaneScene lane;
  std::string error;
  int step = kImpactSteps;
  double awake = 0.0;
  for (auto _ : state) {
    if (step == kImpactSteps) {
      state.PauseTiming();
      // Rolling without slipping at 20 units/s, about 0.48 right of the head pin: the pocket.
      if (!lane.Load(glm::vec3(-0.48f, kBallRadius, -46.0f + kBallRadius + 0.402f + 0.05f), error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      lane.Step();
      auto* body = lane.ball()->GetComponent<engine::Rigidbody>();
      body->SetVelocity({0, 0, -20});
      body->SetAngularVelocity({-20.0f / kBallRadius, 0, 0});
      step = 0;
      state.ResumeTiming();
    }
    lane.Step();
    ++step;
    awake += lane.world().awakeBodyCount();
  }
  state.counters["awake"] = awake / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaneImpactStep)->Unit(benchmark::kMicrosecond);

void BM_LaneSleepingRack(benchmark::State& state) {
  LaneScene lane;
  std::string error;
  if (!lane.Load(std::nullopt, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 250; ++i) lane.Step();  // 5 s: settled and asleep
  if (lane.world().awakeBodyCount() != 0) {
    state.SkipWithError("the rack did not fall asleep");
    return;
  }
  for (auto _ : state) lane.Step();
  if (lane.world().awakeBodyCount() != 0) state.SkipWithError("the rack woke up");
}
BENCHMARK(BM_LaneSleepingRack)->Unit(benchmark::kMicrosecond);

void BM_LaneThrowOutcomes(benchmark::State& state) {
  LaneScene lane;
  std::string error;
  for (auto _ : state) {
    struct Series {
      const char* name;
      float x, angle, force;
    };
    const Series series[] = {{"centred", 0.0f, 90.0f, 10900.0f}, {"pocket", 2.7f, 87.0f, 10900.0f}};
    for (const Series& s : series) {
      int strikes = 0, pins = 0;
      for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        auto o = Roll(lane, s.x, s.angle, s.force, seed, error);
        if (!o) {
          state.SkipWithError(error.c_str());
          return;
        }
        strikes += o->felled == 10 ? 1 : 0;
        pins += o->felled;
      }
      state.counters[std::string(s.name) + "_strike_pct"] = 100.0 * strikes / kSeeds;
      state.counters[std::string(s.name) + "_mean_pins"] = static_cast<double>(pins) / kSeeds;
    }
    double contact = 0.0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      auto o = Roll(lane, 0.0f, 90.0f, 8500.0f, seed, error);
      if (!o) {
        state.SkipWithError(error.c_str());
        return;
      }
      contact += o->firstContact;
    }
    state.counters["contact_8500_s"] = contact / kSeeds;
  }
}
BENCHMARK(BM_LaneThrowOutcomes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
