// The engine core's two budgets, measured headless on the virtual clock:
//   Frame/1000      one RunFrame of 1,000 objects whose one component moves its transform a little
//                   (goal: 50 us or less);
//   LoadScene/1000  SceneManager::LoadNow of a 1,000-object scene file from disk, unloading the copy
//                   loaded before it (goal: 20 ms or less).
//
// Run: tenpin_core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/Paths.h"

namespace {

using bench::ScratchDir;

/// Moves its object a little every frame: the smallest piece of real per-frame game work.
class Drifter : public engine::Component {
 public:
  float speed = 1.0f;                  ///< units per second, usually 0.1..10
  glm::vec3 direction{1.0f, 0, 0};     ///< unit length
  std::string label;
  int count = 0;

  void Update() override { transform().Translate(direction * (speed * engine().time().deltaTime())); }
};

/// A headless engine whose preferences and assets live in `dir`, with Drifter registered.
std::unique_ptr<engine::Engine> MakeDrifterEngine(const ScratchDir& dir) {
  auto e = bench::MakeEngine(dir);
  e->registry()
      .Add<Drifter>("Drifter")
      .TENPIN_FIELD(Drifter, speed)
      .TENPIN_FIELD(Drifter, direction)
      .TENPIN_FIELD(Drifter, label)
      .TENPIN_FIELD(Drifter, count);
  return e;
}

/// Writes assets/scenes/NAME.json: `objects` roots, each with a transform and one Drifter.
void WriteScene(const ScratchDir& dir, const std::string& name, int objects) {
  std::filesystem::create_directories(dir.path() / "assets/scenes");
  std::ofstream out(dir.path() / "assets/scenes" / (name + ".json"));
  out << "{\"objects\": [\n";
  for (int i = 0; i < objects; ++i) {
    out << "  {\"name\": \"Obj" << i << "\", \"tag\": \"Pin\", \"transform\": {\"position\": [" << i % 10 << ", 0, "
        << -i / 10 << "], \"rotation\": [0, " << (i * 7) % 360 << ", 0], \"scale\": 1.5},\n"
        << "   \"components\": [{\"type\": \"Drifter\", \"speed\": " << 0.5 + i % 4 << ", \"direction\": [0, 0, -1],"
        << " \"label\": \"obj" << i << "\", \"count\": " << i << "}]}" << (i + 1 < objects ? ",\n" : "\n");
  }
  out << "]}\n";
}

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  ScratchDir dir;
  auto e = MakeDrifterEngine(dir);
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* o = e->CreateObject("Obj" + std::to_string(i));
    o->transform().SetLocalPosition(glm::vec3(static_cast<float>(i % 10), 0, static_cast<float>(-i / 10)));
    o->AddComponent<Drifter>();
  }
  e->RunFrame();  // every Start runs in the first frame
  for (auto _ : state) e->RunFrame();
  state.SetItemsProcessed(state.iterations() * objects);
  benchmark::DoNotOptimize(e->Find("Obj0")->transform().localPosition());
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  ScratchDir dir;
  WriteScene(dir, "Big", objects);
  auto e = MakeDrifterEngine(dir);
  if (auto err = e->scenes().LoadNow("Big")) {
    state.SkipWithError(err->c_str());
    return;
  }
  for (auto _ : state) {
    // Each load unloads the copy before it: 1,000 destroys, then 1,000 objects built and woken.
    if (auto err = e->scenes().LoadNow("Big")) {
      state.SkipWithError(err->c_str());
      break;
    }
  }
  if (e->scene().objectCount() != static_cast<size_t>(objects)) state.SkipWithError("wrong object count");
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
