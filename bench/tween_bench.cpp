// The tweens' budget, measured headless on the virtual clock:
//   Advance/Moves/1000  Tweens::Advance with 1,000 running moves, one per object (goal: 100 us or less);
//   Advance/Mixed/1000  the same with a third moves, a third scales and a third smooth path moves that
//                       face along their paths with a look time (the dearest kind);
//   Frame/1000          a whole RunFrame of 1,000 objects with a move each, for comparison with
//   FrameIdle/1000      the same frame with no tweens running.
// Advance is called on its own, between frames, so the clock stands still across iterations; a
// tween does the same work whether its clock moved or not (the easing, the position, the write).
//
// Run: tenpin_tween_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <glm/vec3.hpp>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/tween/Tweens.h"

namespace {

using bench::ScratchDir;

constexpr float kForever = 1e6f;  // seconds: no tween ends while it is measured

using bench::MakeEngine;

std::vector<engine::GameObject*> MakeObjects(engine::Engine& e, int count) {
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = e.CreateObject("Obj" + std::to_string(i));
    o->transform().SetLocalPosition(glm::vec3(static_cast<float>(i % 10), 0, static_cast<float>(-i / 10)));
    out.push_back(o);
  }
  return out;
}

void StartMoves(engine::Engine& e, const std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* o : objects)
    e.tweens().MoveTo(o, o->transform().position() + glm::vec3(0, 1, -5), {.time = kForever});
}

void BM_AdvanceMoves(benchmark::State& state) {
  ScratchDir dir;
  auto e = MakeEngine(dir);
  auto objects = MakeObjects(*e, static_cast<int>(state.range(0)));
  StartMoves(*e, objects);
  e->RunFrame();  // tweens count from the frame after the one they were started in
  for (auto _ : state) e->tweens().Advance();
  if (e->tweens().count() != objects.size()) state.SkipWithError("a tween ended");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(objects[0]->transform().localPosition());
}
BENCHMARK(BM_AdvanceMoves)->Name("Advance/Moves")->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceMixed(benchmark::State& state) {
  ScratchDir dir;
  auto e = MakeEngine(dir);
  auto objects = MakeObjects(*e, static_cast<int>(state.range(0)));
  for (size_t i = 0; i < objects.size(); ++i) {
    engine::GameObject* o = objects[i];
    glm::vec3 p = o->transform().position();
    switch (i % 3) {
      case 0: e->tweens().MoveTo(o, p + glm::vec3(0, 1, -5), {.time = kForever}); break;
      case 1: e->tweens().ScaleTo(o, glm::vec3(2.0f), {.time = kForever, .easing = engine::Ease::OutElastic}); break;
      default:
        e->tweens().MoveAlongPath(o, {p, p + glm::vec3(5, 0, -5), p + glm::vec3(0, 2, -10), p + glm::vec3(-5, 0, -15)},
                                  {.time = kForever, .easing = engine::Ease::Linear, .orientToPath = true,
                                   .lookTime = 1.0f});
    }
  }
  e->RunFrame();
  for (auto _ : state) e->tweens().Advance();
  if (e->tweens().count() != objects.size()) state.SkipWithError("a tween ended");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(objects[0]->transform().localPosition());
}
BENCHMARK(BM_AdvanceMixed)->Name("Advance/Mixed")->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
  ScratchDir dir;
  auto e = MakeEngine(dir);
  auto objects = MakeObjects(*e, static_cast<int>(state.range(0)));
  StartMoves(*e, objects);
  e->RunFrame();
  for (auto _ : state) e->RunFrame();
  if (e->tweens().count() != objects.size()) state.SkipWithError("a tween ended");
  benchmark::DoNotOptimize(objects[0]->transform().localPosition());
}
BENCHMARK(BM_Frame)->Name("Frame")->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameIdle(benchmark::State& state) {
  ScratchDir dir;
  auto e = MakeEngine(dir);
  auto objects = MakeObjects(*e, static_cast<int>(state.range(0)));
  e->RunFrame();
  for (auto _ : state) e->RunFrame();
  benchmark::DoNotOptimize(objects[0]->transform().localPosition());
}
BENCHMARK(BM_FrameIdle)->Name("FrameIdle")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
