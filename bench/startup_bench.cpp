// How long the player waits: from starting the game to the main menu's first frame, and from
// picking a location in the menu to the location's first frame.
//
// Each start is one repetition, so the median, min and max are over separate starts (N is the
// repetition count, TENPIN_BENCH_STARTS, default 10). Two ways to time the start:
//   InProcess  from before the engine is made (window and GL context, the game's registration, the
//              "Startup" scene, which loads "MainMenu") to the end of the first frame that shows
//              "MainMenu", seen through the engine's "scene-shown:MainMenu" signal;
//   Program    the tenpin program spawned with a fresh --data-dir, from the spawn to its log line
//              "scene shown: MainMenu" on stderr, written right after that frame is presented.
// Location timings go from the load request, made between two frames of the running main menu as a
// button would make it, to the end of the location's first frame ("scene-shown:<location>").
//
// Frames are drawn on SDL's offscreen driver unless TENPIN_BENCH_VIDEO=window, which opens a real
// window (run under Xvfb: TENPIN_BENCH_VIDEO=window xvfb-run -a build/bench/tenpin_startup_bench).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Constants.h"
#include "app/GameComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool WindowMode() {
  const char* v = std::getenv("TENPIN_BENCH_VIDEO");
  return v && std::string(v) == "window";
}

int StartCount() {
  const char* v = std::getenv("TENPIN_BENCH_STARTS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 10;
}

const char* ModeName() { return WindowMode() ? "window (Xvfb)" : "offscreen"; }

// The video the program gets in each mode; the virtual clock keeps the frame limiter out of the
// frames we time, and no sound card is opened (the program opens it after the first frame anyway).
engine::EngineConfig StartConfig(const bench::ScratchDir& dir) {
  engine::EngineConfig config;
  config.headless = true;
  config.video = WindowMode() ? engine::Video::Window : engine::Video::Offscreen;
  config.paths = engine::Paths::Under(dir.path() / "data");
  return config;
}

// Runs frames until the signal `name` is raised, at most `maxFrames`; the moment that frame's
// drawing was done, or nothing when it never came (or the run failed).
std::optional<Clock::time_point> RunUntilSignal(engine::Engine& e, const std::string& name, int maxFrames) {
  std::optional<Clock::time_point> seen;
  int id = e.signals().Subscribe([&](const std::string& s) {
    if (s != name || seen) return;
    e.renderer().Finish();
    seen = Clock::now();
  });
  for (int i = 0; i < maxFrames && !seen && !e.quitRequested(); ++i) e.RunFrame();
  e.signals().Unsubscribe(id);
  return seen;
}

void AddMode(benchmark::State& state) { state.SetLabel(ModeName()); }

// The engine as the program makes it, with the game registered and the start-up scene loaded; null
// (and the benchmark skipped with the reason) when the video or the scene fails.
std::unique_ptr<engine::Engine> StartGame(const bench::ScratchDir& dir, benchmark::State& state) {
  auto e = std::make_unique<engine::Engine>(StartConfig(dir));
  if (!e->videoError().empty()) {
    state.SkipWithError(e->videoError().c_str());
    return nullptr;
  }
  RegisterGame(*e);
  if (auto err = e->scenes().LoadNow(std::string(App::Constants::StartupScene))) {
    state.SkipWithError(err->c_str());
    return nullptr;
  }
  return e;
}

void BM_StartToMenuInProcess(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  const std::string shown = "scene-shown:" + std::string(App::Constants::MainMenuScene);
  for (auto _ : state) {
    bench::ScratchDir dir;
    auto start = Clock::now();
    auto e = StartGame(dir, state);
    if (!e) return;
    auto seen = RunUntilSignal(*e, shown, 60);
    if (!seen) {
      state.SkipWithError("the main menu was never shown");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(*seen - start).count());
    e.reset();  // manual time: the ending engine is not part of the start
  }
  AddMode(state);
}

// Seconds from spawning the program to its "scene shown: MainMenu" line, or nothing.
std::optional<double> ProgramStart() {
  bench::ScratchDir dir;
  const std::string menu(App::Constants::MainMenuScene);
  if (!WindowMode()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the sound card is opened after the first frame: not timed
  bench::ProgramRun run = bench::RunProgramUntil({TENPIN_BENCH_BINARY, "--data-dir", (dir.path() / "data").string(),
                                                  "--until-signal", "scene-shown:" + menu, "--seed", "1"},
                                                 "scene shown: " + menu + "\n");
  if (!run.ok) return {};
  return run.markerSeconds;
}

void BM_StartToMenuProgram(benchmark::State& state) {
  for (auto _ : state) {
    auto seconds = ProgramStart();
    if (!seconds) {
      state.SkipWithError("the program did not show the main menu");
      return;
    }
    state.SetIterationTime(*seconds);
  }
  AddMode(state);
}

// From a load request made while the main menu runs to the end of the location's first frame.
void BM_MenuToLocation(benchmark::State& state, const std::string& location) {
  engine::Log::SetVerbose(false);
  const std::string menuShown = "scene-shown:" + std::string(App::Constants::MainMenuScene);
  for (auto _ : state) {
    bench::ScratchDir dir;
    auto e = StartGame(dir, state);
    if (!e) return;
    if (!RunUntilSignal(*e, menuShown, 60)) {
      state.SkipWithError("the main menu was never shown");
      return;
    }
    for (int i = 0; i < 10; ++i) e->RunFrame();  // the menu settles, as it has before anyone taps
    e->renderer().Finish();
    auto start = Clock::now();
    e->scenes().LoadScene(location);
    auto seen = RunUntilSignal(*e, "scene-shown:" + location, 10);
    if (!seen) {
      state.SkipWithError(("the location " + location + " was never shown").c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(*seen - start).count());
    e.reset();
  }
  AddMode(state);
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// One start per repetition; the aggregates (median, min, max) are over the starts.
void PerStart(benchmark::internal::Benchmark* b) {
  b->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(StartCount())
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", Min)
      ->ComputeStatistics("max", Max);
}

}  // namespace

BENCHMARK(BM_StartToMenuInProcess)->Apply(PerStart);
BENCHMARK(BM_StartToMenuProgram)->Apply(PerStart);
BENCHMARK_CAPTURE(BM_MenuToLocation, Bowling_beach, std::string("Bowling_beach"))->Apply(PerStart);
BENCHMARK_CAPTURE(BM_MenuToLocation, Bowling_space, std::string("Bowling_space"))->Apply(PerStart);

BENCHMARK_MAIN();
