// What the player waits for: the showcase lane's frame time at 540 x 960 on this machine's
// renderer, the time from starting the program to its first frame on screen, and the program's
// peak memory while showing the lane.
//
// Frames are drawn on SDL's offscreen driver unless TENPIN_BENCH_VIDEO=window, which opens a real
// window (run under Xvfb: xvfb-run -a build/bench/tenpin_render_bench).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GameComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"


namespace {

bool WindowMode() {
  const char* v = std::getenv("TENPIN_BENCH_VIDEO");
  return v && std::string(v) == "window";
}

std::unique_ptr<engine::Engine> ShowcaseEngine(const bench::ScratchDir& dir) {
  engine::Log::SetVerbose(false);
  engine::EngineConfig config;
  config.headless = true;  // the virtual clock: no frame limiter between the frames we time
  config.video = WindowMode() ? engine::Video::Window : engine::Video::Offscreen;
  config.paths = engine::Paths::Under(dir.path() / "data");
  auto e = std::make_unique<engine::Engine>(config);
  RegisterGame(*e);
  return e;
}

void BM_ShowcaseFrame(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = ShowcaseEngine(dir);
  if (!engine->videoError().empty()) {
    state.SkipWithError(engine->videoError().c_str());
    return;
  }
  if (auto err = engine->scenes().LoadNow("Showcase")) {
    state.SkipWithError(err->c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) engine->RunFrame();  // textures and meshes reach the GPU
  engine->renderer().Finish();
  for (auto _ : state) {
    engine->RunFrame();
    engine->renderer().Finish();
  }
  state.counters["draws"] = engine->renderer().stats().drawCalls;
  state.counters["triangles"] = engine->renderer().stats().triangles;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Runs the game program on the showcase; returns seconds from the spawn to the "first frame
// presented" line (0 when it never came) and the child's peak resident memory in MB.
bench::ProgramRun RunProgram(long frames) {
  bench::ScratchDir dir;
  if (!WindowMode()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return bench::RunProgramUntil({TENPIN_BENCH_BINARY, "--scene", "Showcase", "--frames", std::to_string(frames),
                                 "--data-dir", (dir.path() / "data").string(), "--seed", "1"},
                                "first frame presented");
}

void BM_StartToFirstFrame(benchmark::State& state) {
  double last = 0;
  for (auto _ : state) {
    bench::ProgramRun run = RunProgram(1);
    if (!run.ok) {
      state.SkipWithError("the program did not present a frame");
      return;
    }
    state.SetIterationTime(run.markerSeconds);
    last = run.markerSeconds;
  }
  state.counters["first_frame_ms"] = last * 1000.0;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShowcasePeakMemory(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    bench::ProgramRun run = RunProgram(300);
    if (!run.ok) {
      state.SkipWithError("the program did not run the showcase");
      return;
    }
    peak = std::max(peak, run.peakMb);
  }
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_ShowcasePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
