// What the catalogue window's pictures cost on the beach at 540 x 960, drawn on SDL's offscreen
// driver: the frame that first opens the ball view (every ball style dressed and drawn into its
// picture), then the frame that first opens the pin view, beside a frame of the open window once
// its pictures are made. pictures_ms is the time spent making all the pictures (goal: at most 150 ms),
// their materials' textures, drawing and reading back included.
//
//   build/bench/tenpin_catalogue_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "BenchSupport.h"
#include "app/GameComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/Renderer.h"

namespace {

std::unique_ptr<engine::Engine> BeachEngine(const bench::ScratchDir& dir) {
  engine::Log::SetVerbose(false);
  engine::EngineConfig config;
  config.headless = true;
  config.video = engine::Video::Offscreen;
  config.paths = engine::Paths::Under(dir.path() / "data");
  auto e = std::make_unique<engine::Engine>(config);
  RegisterGame(*e);
  return e;
}

// The beach with the catalogue window under its HUD, closed, a few frames in; nullptr (and the
// benchmark skipped) when there is no picture or scene.
engine::GameObject* BeachWithWindow(benchmark::State& state, engine::Engine& e) {
  std::string problem = e.videoError();
  if (problem.empty())
    if (auto err = e.scenes().LoadNow("Bowling_beach")) problem = *err;
  engine::GameObject* hud = problem.empty() ? e.Find("Match/HUD") : nullptr;
  engine::GameObject* window = nullptr;
  if (hud) {
    engine::Transform* included = hud->transform().Find("PinBallSelectionWindow");
    window = included ? &included->gameObject()
                      : e.Instantiate("catalogue_window", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &hud->transform());
  }
  if (!window && problem.empty()) problem = "no HUD or no catalogue window";
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return nullptr;
  }
  window->SetActive(false);
  for (int i = 0; i < 5; ++i) e.RunFrame();
  e.renderer().Finish();
  return window;
}

// Opens one view of the window, as the pause menu does, and draws the frame; its wall time, s.
double OpenView(engine::Engine& e, engine::GameObject& window, bool balls) {
  auto start = std::chrono::steady_clock::now();
  window.SetActive(true);
  window.transform().Find("BallView")->gameObject().SetActive(balls);
  window.transform().Find("PinView")->gameObject().SetActive(!balls);
  e.RunFrame();
  e.renderer().Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double SteadyFrame(engine::Engine& e) {
  double best = 1e9;
  for (int i = 0; i < 10; ++i) {
    auto start = std::chrono::steady_clock::now();
    e.RunFrame();
    e.renderer().Finish();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_CataloguePictures(benchmark::State& state) {
  double ballOpen = 0, pinOpen = 0, steady = 0, making = 0;
  int pictures = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchDir dir;
    auto e = BeachEngine(dir);
    engine::GameObject* window = BeachWithWindow(state, *e);
    if (!window) return;
    const int before = e->previews().drawn();
    state.ResumeTiming();
    ballOpen += OpenView(*e, *window, true);
    const double ballSteady = SteadyFrame(*e);
    pinOpen += OpenView(*e, *window, false);
    steady += 0.5 * (ballSteady + SteadyFrame(*e));
    state.PauseTiming();
    pictures += e->previews().drawn() - before;
    making += e->previews().makeSeconds();
    ++runs;
    e.reset();
    state.ResumeTiming();
  }
  state.counters["ball_view_opening_ms"] = 1000.0 * ballOpen / runs;
  state.counters["pin_view_opening_ms"] = 1000.0 * pinOpen / runs;
  state.counters["open_frame_ms"] = 1000.0 * steady / runs;
  state.counters["pictures_ms"] = 1000.0 * making / runs;
  state.counters["pictures"] = static_cast<double>(pictures) / runs;
}
BENCHMARK(BM_CataloguePictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
