// One side of the frame comparison: opens the beach in a real window at the size asked, draws it
// uncapped (the engine's virtual clock, as the frame benches do, so no limiter sleeps between
// frames), and prints one line: the median interval between presented frames after a warm-up, the
// CPU time of all the process's threads per frame, and the peak memory.
//
// The same source is built against this tree and against an older one (frame_compare.sh), so
// it uses only engine calls both have; FRAME_RUNNER_COMPONENTS_ONLY marks a tree whose game is
// registered by its components alone.
//
// usage: tenpin_frame_runner [WIDTH HEIGHT [WARMUP FRAMES]]   (540 x 960, 60 and 300 by default)

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#if __has_include("engine/platform/Memory.h")
#include "engine/platform/Memory.h"
#define FRAME_RUNNER_HEAP_AS_THE_PROGRAM 1
#endif

namespace {

double CpuSeconds() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);  // every thread of the process: the rasteriser's too
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double PeakMb() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef FRAME_RUNNER_HEAP_AS_THE_PROGRAM
  engine::UseOneHeapArena();  // the heap kept as the program keeps it, so the peak memory compares
#endif
  if (argc == 2 || argc > 5) {
    std::fprintf(stderr, "usage: %s [WIDTH HEIGHT [WARMUP FRAMES]]\n", argv[0]);
    return 2;
  }
  const int width = argc > 2 ? std::atoi(argv[1]) : 540, height = argc > 2 ? std::atoi(argv[2]) : 960;
  const int warmup = argc > 3 ? std::atoi(argv[3]) : 60;
  const int frames = argc > 4 ? std::atoi(argv[4]) : 300;
  if (width <= 0 || height <= 0 || warmup < 0 || frames <= 0) {
    std::fprintf(stderr, "%s: sizes and frame counts must be positive\n", argv[0]);
    return 2;
  }
  std::string scratch = (std::filesystem::temp_directory_path() / "tenpin-frames-XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  int rc = 0;
  {
    engine::Log::SetVerbose(false);
    engine::EngineConfig config;
    config.headless = true;  // the virtual clock: uncapped
    config.video = engine::Video::Window;
    config.window.width = width;
    config.window.height = height;
    config.seed = 3;
#ifdef FRAME_RUNNER_HAS_ANTI_ALIASING
    // FRAME_RUNNER_NO_AA=1: the same frame with hard edges, to see what smoothing them costs.
    if (const char* off = std::getenv("FRAME_RUNNER_NO_AA"); off && std::string(off) == "1") config.window.antiAliasing = false;
#endif
    config.paths = engine::Paths::Under(std::filesystem::path(scratch) / "data");
    engine::Engine e(config);
#ifdef FRAME_RUNNER_COMPONENTS_ONLY
    RegisterGameComponents(e.registry());
#else
    RegisterGame(e);
#endif
    std::string problem = e.videoError();
    if (problem.empty())
      if (auto err = e.scenes().LoadNow("Bowling_beach")) problem = *err;
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
      rc = 1;
    } else {
      for (int i = 0; i < warmup; ++i) e.RunFrame();
      std::vector<double> intervals;
      intervals.reserve(static_cast<size_t>(frames));
      const double cpu0 = CpuSeconds();
      auto last = std::chrono::steady_clock::now();
      const auto start = last;
      for (int i = 0; i < frames; ++i) {
        e.RunFrame();
        auto now = std::chrono::steady_clock::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
      }
      const double cpuMs = (CpuSeconds() - cpu0) * 1000.0 / frames;
      const double meanMs = std::chrono::duration<double, std::milli>(last - start).count() / frames;
      std::nth_element(intervals.begin(), intervals.begin() + frames / 2, intervals.end());
      const engine::RenderStats& stats = e.renderer().stats();
      std::printf("frame_ms %.3f mean_ms %.3f cpu_ms %.3f peak_mb %.1f draws %d triangles %d\n",
                  intervals[static_cast<size_t>(frames / 2)], meanMs, cpuMs, PeakMb(), stats.drawCalls, stats.triangles);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return rc;
}
