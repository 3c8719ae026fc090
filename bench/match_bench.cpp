// What a match costs: a whole single-player game on the beach played by the built-in player,
// headless on the virtual clock (goal: at most 1 s of wall time, 250 times real time or better),
// the beach's frame time while a ball waits and while it rolls into the rack, at 540 x 960, what
// the HUD adds at 1080 x 1920 (goal: at most 2 ms), in separate runs and in interleaved pairs, and
// what the end-of-game fireworks at their busiest add to the lane's frame (goal: at most 3 ms).
//
// Frames are drawn on SDL's offscreen driver unless TENPIN_BENCH_VIDEO=window, which opens a real
// window (run under Xvfb: TENPIN_BENCH_VIDEO=window xvfb-run -a build/bench/tenpin_match_bench).
// TENPIN_BENCH_ASSETS=DIR reads the scenes from another asset folder, to weigh a change of scene data.
// TENPIN_BENCH_HUD=table|banner|rest animates only the table, only the banner, or nothing in the
// HUD benchmarks, to see what each part costs; the paired one also reports how much of the cost is
// the main thread's (laying out and handing over triangles) rather than the rasteriser's.
// BM_HudPixels1080 counts the interface's pixels over the same cycle, a figure free of the machine's
// noise (TENPIN_BENCH_WIDGETS=1 adds a counter per widget name).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GameComponents.h"
#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "hud/InGameMenu.h"
#include "hud/StrikeSpareScript.h"
#include "match/AutoPlayer.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"

namespace {

bool WindowMode() {
  const char* v = std::getenv("TENPIN_BENCH_VIDEO");
  return v && std::string(v) == "window";
}

std::unique_ptr<engine::Engine> BeachEngine(const bench::ScratchDir& dir, engine::Video video, uint32_t seed,
                                            int width = 540, int height = 960) {
  engine::Log::SetVerbose(false);
  engine::EngineConfig config;
  config.headless = true;
  config.video = video;
  config.seed = seed;
  config.window.width = width;
  config.window.height = height;
  config.paths = engine::Paths::Under(dir.path() / "data");
  if (const char* assets = std::getenv("TENPIN_BENCH_ASSETS")) config.assetDir = assets;  // to try scene changes
  auto e = std::make_unique<engine::Engine>(config);
  RegisterGame(*e);
  return e;
}

// Loads the beach; false (and the benchmark skipped with the reason) when there is no picture or scene.
bool OpenBeach(benchmark::State& state, engine::Engine& engine) {
  std::string problem = engine.videoError();
  if (problem.empty())
    if (auto err = engine.scenes().LoadNow("Bowling_beach")) problem = *err;
  if (!problem.empty()) state.SkipWithError(problem.c_str());
  return problem.empty();
}

void BM_WholeGameHeadless(benchmark::State& state) {
  uint32_t seed = 1;
  double gameSeconds = 0, wallSeconds = 0;
  int games = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchDir dir;
    auto engine = BeachEngine(dir, engine::Video::None, seed++);
    if (!OpenBeach(state, *engine)) return;
    engine::GameObject* player = engine->CreateObject("AutoPlayer");
    player->AddComponent<AutoPlayer>();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    while (engine->signals().Count("result-shown") == 0 && engine->time().frameCount() < 200000) engine->RunFrame();
    auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    gameSeconds += engine->time().time();
    wallSeconds += std::chrono::duration<double>(end - start).count();
    ++games;
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["game_s"] = gameSeconds / games;
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_WholeGameHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// From one swipe to the next ball on the spot, in game seconds, over a single game on the beach
// played by the built-in player (seed 1): the median of every ball but the last. Arg 0 waits out the
// count-down, 1 taps the lane as soon as a tap counts, 2 plays with the quick count on (goal for 1
// and 2: at most 6 s). count_median_s is the part up to the result, after_count_median_s the rest
// (the table, the banners, the second ball's wait or the new rack), quicker after an early count.
void BM_SwipeToNextBall(benchmark::State& state) {
  const int rule = static_cast<int>(state.range(0));
  std::vector<double> waits, counts, afterCounts;
  for (auto _ : state) {
    waits.clear();
    counts.clear();
    afterCounts.clear();
    bench::ScratchDir dir;
    auto engine = BeachEngine(dir, engine::Video::None, 1);
    Manager::Instance().SetQuickCount(rule == 2);
    if (!OpenBeach(state, *engine)) return;
    engine->CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    const glm::vec2 lane(engine->screen().width * 0.5f, engine->screen().height * 0.45f);
    bool wasThrown = false, tapping = false;
    double thrownAt = -1.0, countedAt = -1.0;
    int ready = engine->signals().Count("ball-ready"), counted = engine->signals().Count("throw-counted");
    while (engine->signals().Count("result-shown") == 0 && engine->time().frameCount() < 200000) {
      if (tapping) {
        engine->input().PushRelease(lane);
        tapping = false;
      } else if (rule == 1 && thrownAt >= 0.0) {
        BowlingScript* bowling = Utils::getBowlingScript();
        BowlingSetScript* rack = bowling ? bowling->bowlingSet.get() : nullptr;
        if (rack && rack->ArePinsAtRest()) {
          engine->input().PushPress(lane);
          tapping = true;
        }
      }
      engine->RunFrame();
      BowlingScript* bowling = Utils::getBowlingScript();
      const bool thrown = bowling && bowling->hasThrow;
      if (thrown && !wasThrown) thrownAt = engine->time().time() - engine->time().deltaTime();
      wasThrown = thrown;
      const int nowReady = engine->signals().Count("ball-ready");
      if (nowReady > ready && thrownAt >= 0.0) {
        waits.push_back(engine->time().time() - thrownAt);
        if (countedAt >= 0.0) afterCounts.push_back(engine->time().time() - countedAt);
        thrownAt = -1.0;
        countedAt = -1.0;
      }
      ready = nowReady;
      const int nowCounted = engine->signals().Count("throw-counted");
      if (nowCounted > counted && thrownAt >= 0.0) {
        counts.push_back(engine->time().time() - thrownAt);
        countedAt = engine->time().time();
      }
      counted = nowCounted;
    }
    engine.reset();
  }
  if (waits.empty()) {
    state.SkipWithError("no ball followed a throw");
    return;
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  };
  state.counters["median_s"] = median(waits);
  state.counters["count_median_s"] = median(counts);  // from the swipe to the result
  state.counters["after_count_median_s"] = median(afterCounts);  // from the result to the next ball
  state.counters["balls"] = static_cast<double>(waits.size());
  state.SetLabel(rule == 0 ? "count-down" : rule == 1 ? "tap-to-count" : "quick count");
}
BENCHMARK(BM_SwipeToNextBall)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The beach drawn at 540 x 960: `rolling` 0 times frames with the ball waiting, 1 frames of a ball
// rolling into the rack (the throw is repeated as the cycle allows).
void BM_BeachFrame(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, WindowMode() ? engine::Video::Window : engine::Video::Offscreen, 3);
  if (!OpenBeach(state, *engine)) return;
  bool rolling = state.range(0) == 1;
  if (rolling) engine->CreateObject("AutoPlayer")->AddComponent<AutoPlayer>()->maxThinkTime = 0.35f;
  // Until the first ball waits: the rack is in and every texture is made.
  for (int i = 0; i < 400; ++i) engine->RunFrame();
  engine->renderer().Finish();
  for (auto _ : state) {
    engine->RunFrame();
    engine->renderer().Finish();
  }
  state.counters["draws"] = engine->renderer().stats().drawCalls;
  state.counters["triangles"] = engine->renderer().stats().triangles;
}
BENCHMARK(BM_BeachFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The HUD benchmarks' cycle: the score table slides in with the strike banner at frame 0 and out
// at frame 100, every kHudCycle frames (three seconds).
constexpr int kHudCycle = 180;

void AnimateHud(InGameMenu& menu, int frameInCycle) {
  static const std::string part = std::getenv("TENPIN_BENCH_HUD") ? std::getenv("TENPIN_BENCH_HUD") : "";
  const bool table = part.empty() || part == "table", banner = part.empty() || part == "banner";
  if (frameInCycle == 0) {
    if (table) menu.hideScoreTable(false, true);
    if (StrikeSpareScript* strike = menu.strikeScript.get(); strike && banner) strike->OnShow();
  }
  if (frameInCycle == 100 && table) menu.hideScoreTable(true, true);
}

/// Opens the beach and runs it until the first ball waits; its HUD, or none (and the benchmark
/// skipped with the reason).
InGameMenu* OpenBeachHud(benchmark::State& state, engine::Engine& engine) {
  if (!OpenBeach(state, engine)) return nullptr;
  for (int i = 0; i < 400; ++i) engine.RunFrame();
  auto* menu = engine.scene().FindObjectOfType<InGameMenu>();
  if (!menu) state.SkipWithError("no HUD in the beach scene");
  return menu;
}

// What the HUD adds to the beach at 1080 x 1920 while the score table slides in and out and the
// strike banner pops every three seconds: `hud` 0 times the lane with the HUD switched off, 1 with it.
void BM_HudFrame1080(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, WindowMode() ? engine::Video::Window : engine::Video::Offscreen, 3, 1080, 1920);
  InGameMenu* menu = OpenBeachHud(state, *engine);
  if (!menu) return;
  bool hud = state.range(0) == 1;
  if (!hud) menu->gameObject().SetActive(false);
  engine->renderer().Finish();
  long frame = 0;
  for (auto _ : state) {
    if (hud) AnimateHud(*menu, frame % kHudCycle);
    engine->RunFrame();
    engine->renderer().Finish();
    ++frame;
  }
  state.counters["draws"] = engine->renderer().stats().drawCalls;
}
BENCHMARK(BM_HudFrame1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same cost measured in pairs, for a busy machine whose speed drifts more over a run than the HUD
// costs: one engine alternates 180 frames with the HUD (the table sliding in and out, the strike
// banner popping) and 180 frames with it switched off, ten times (TENPIN_BENCH_PAIRS=N); each pair
// gives the difference of its halves' median frames, and hud_cost_ms is the median difference (low
// and high the extremes). The benchmark's own time is meaningless here.
void BM_HudCostPaired1080(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, WindowMode() ? engine::Video::Window : engine::Video::Offscreen, 3, 1080, 1920);
  InGameMenu* menu = OpenBeachHud(state, *engine);
  if (!menu) return;
  constexpr int kBlock = kHudCycle;
  const char* pairsEnv = std::getenv("TENPIN_BENCH_PAIRS");
  const int pairs = pairsEnv && std::atoi(pairsEnv) > 0 ? std::atoi(pairsEnv) : 10;
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> all[2], allCpu[2], costs, cpuCosts;
  engine->renderer().Finish();
  for (auto _ : state) {
    for (int pair = 0; pair < pairs; ++pair) {
      std::vector<double> wall[2], cpu[2];
      // Every other pair starts with the HUD off, so a machine slowly speeding up or slowing down
      // favours neither half.
      for (int half = 0; half < 2; ++half) {
        const bool hud = (half == 0) == (pair % 2 == 0);
        menu->gameObject().SetActive(hud);
        for (int inBlock = 0; inBlock < kBlock; ++inBlock) {
          if (hud) AnimateHud(*menu, inBlock);
          auto start = std::chrono::steady_clock::now();
          const double cpuStart = threadMs();
          engine->RunFrame();
          engine->renderer().Finish();
          wall[hud].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          cpu[hud].push_back(threadMs() - cpuStart);
        }
      }
      costs.push_back(median(wall[1]) - median(wall[0]));
      cpuCosts.push_back(median(cpu[1]) - median(cpu[0]));
      for (int h = 0; h < 2; ++h) {
        all[h].insert(all[h].end(), wall[h].begin(), wall[h].end());
        allCpu[h].insert(allCpu[h].end(), cpu[h].begin(), cpu[h].end());
      }
    }
  }
  state.counters["hud_on_ms"] = median(all[1]);
  state.counters["hud_off_ms"] = median(all[0]);
  state.counters["hud_cost_ms"] = median(costs);  // the median of the pairs' differences
  state.counters["hud_cost_low_ms"] = *std::min_element(costs.begin(), costs.end());
  state.counters["hud_cost_high_ms"] = *std::max_element(costs.begin(), costs.end());
  state.counters["main_thread_cost_ms"] = median(cpuCosts);
}
BENCHMARK(BM_HudCostPaired1080)->Unit(benchmark::kSecond)->Iterations(1);

// ---- the end-of-game fireworks ----

/// Ends the beach's game as the controller does with player 1 on `score`: the HUD hidden, the show on.
bool StartShow(engine::Engine& engine, int score) {
  auto* bs = engine.scene().FindObjectOfType<BowlingScript>();
  if (!bs || !bs->scoreCalc || !bs->scoreCalc->GetPlayer1()) return false;
  bs->scoreCalc->GetPlayer1()->totalScore = score;
  if (InGameMenu* hud = bs->inGameMenuScript.get()) hud->HideAll();
  if (engine::GameObject* ball = bs->ball()) engine.Destroy(ball);  // a finished game has no ball left
  bs->StartFirewworks();
  return bs->fireworkAll && bs->fireworkAll->activeSelf();
}

int LiveParticles(engine::Engine& engine) {
  int n = 0;
  for (engine::ParticleSystem* p : engine.scene().FindObjectsOfType<engine::ParticleSystem>()) n += p->particleCount();
  return n;
}

constexpr int kShowScore = 300;   // the richest show: every template, the biggest display, 13 s of bursts
constexpr int kShowBlock = 120;   // frames measured per half of a pair (2 s)

/// When, in seconds after the show starts, the kShowBlock frames with the most live particles begin,
/// found headless on the same seed (the show plays the same with or without pictures).
float BusiestShowMoment(uint32_t seed, double* meanParticles) {
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, engine::Video::None, seed);
  if (engine->scenes().LoadNow("Bowling_beach")) return 0.0f;
  for (int i = 0; i < 400; ++i) engine->RunFrame();
  if (!StartShow(*engine, kShowScore)) return 0.0f;
  std::vector<int> counts;
  for (int i = 0; i < 20 * 60; ++i) {
    engine->RunFrame();
    counts.push_back(LiveParticles(*engine));
  }
  long best = -1, sum = 0;
  size_t bestStart = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    sum += counts[i];
    if (i >= kShowBlock) sum -= counts[i - kShowBlock];
    if (i + 1 >= kShowBlock && sum > best) best = sum, bestStart = i + 1 - kShowBlock;
  }
  if (meanParticles) *meanParticles = static_cast<double>(best) / kShowBlock;
  return static_cast<float>(bestStart + 1) / 60.0f;
}

// What the fireworks at their busiest add to the beach's frame at 540 x 960 (goal: at most 3 ms),
// in pairs: each pair loads the beach, times kShowBlock frames of the lane with a ball waiting, then
// starts the richest show and times kShowBlock frames from its busiest moment (the two seconds with
// the most live particles, found beforehand). fireworks_cost_ms is the median of the pairs'
// differences of median frames (low and high the extremes); TENPIN_BENCH_PAIRS=N sets the pairs (8),
// TENPIN_BENCH_SHOT=FILE.png keeps a picture of the first pair's last timed frame.
// The benchmark's own time is meaningless here.
void BM_FireworksCostPaired(benchmark::State& state) {
  const uint32_t seed = 3;
  double busiestParticles = 0;
  const float busiest = BusiestShowMoment(seed, &busiestParticles);
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, WindowMode() ? engine::Video::Window : engine::Video::Offscreen, seed);
  if (!OpenBeach(state, *engine)) return;
  const char* pairsEnv = std::getenv("TENPIN_BENCH_PAIRS");
  const int pairs = pairsEnv && std::atoi(pairsEnv) > 0 ? std::atoi(pairsEnv) : 8;
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  auto timeBlock = [&](std::vector<double>& out) {
    for (int i = 0; i < kShowBlock; ++i) {
      auto start = std::chrono::steady_clock::now();
      engine->RunFrame();
      engine->renderer().Finish();
      out.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  };
  std::vector<double> allLane, allShow, costs;
  double particles = 0;
  for (auto _ : state) {
    for (int pair = 0; pair < pairs; ++pair) {
      if (pair > 0 && engine->scenes().LoadNow("Bowling_beach")) break;
      for (int i = 0; i < 400; ++i) engine->RunFrame();  // the rack is in and a ball waits
      std::vector<double> lane, show;
      timeBlock(lane);
      if (!StartShow(*engine, kShowScore)) {
        state.SkipWithError("the beach has no show");
        return;
      }
      const float shownAt = engine->time().time();
      while (engine->time().time() - shownAt < busiest) engine->RunFrame();
      timeBlock(show);
      if (const char* shot = std::getenv("TENPIN_BENCH_SHOT"); shot && pair == 0) engine->SaveScreenshot(shot);
      particles += LiveParticles(*engine);
      costs.push_back(median(show) - median(lane));
      allLane.insert(allLane.end(), lane.begin(), lane.end());
      allShow.insert(allShow.end(), show.begin(), show.end());
    }
  }
  state.counters["lane_ms"] = median(allLane);
  state.counters["fireworks_ms"] = median(allShow);
  state.counters["fireworks_cost_ms"] = median(costs);
  state.counters["fireworks_cost_low_ms"] = *std::min_element(costs.begin(), costs.end());
  state.counters["fireworks_cost_high_ms"] = *std::max_element(costs.begin(), costs.end());
  state.counters["busiest_at_s"] = busiest;
  state.counters["busiest_particles"] = busiestParticles;
  state.counters["particles_at_end"] = particles / static_cast<double>(costs.size());
}
BENCHMARK(BM_FireworksCostPaired)->Unit(benchmark::kSecond)->Iterations(1);

// Screen pixels covered by triangles given in world space, clipped to the screen (a pixel under two
// triangles counts twice: this is what the rasteriser fills).
double CoveredPixels(const std::vector<engine::ColorVertex>& v, const glm::mat4& viewProj, int width, int height) {
  double total = 0;
  std::vector<glm::vec2> poly, next;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    poly.clear();
    for (size_t k = 0; k < 3; ++k) {
      glm::vec4 c = viewProj * glm::vec4(v[i + k].position, 1.0f);
      poly.push_back({(c.x / c.w + 1.0f) * 0.5f * width, (c.y / c.w + 1.0f) * 0.5f * height});
    }
    // Clip by the four sides of the screen, one after another.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
      auto inside = [&](glm::vec2 p) {
        switch (side) {
          case 0: return p.x >= 0.0f;
          case 1: return p.x <= static_cast<float>(width);
          case 2: return p.y >= 0.0f;
          default: return p.y <= static_cast<float>(height);
        }
      };
      auto cross = [&](glm::vec2 a, glm::vec2 b) {
        float t = side < 2 ? ((side == 0 ? 0.0f : static_cast<float>(width)) - a.x) / (b.x - a.x)
                           : ((side == 2 ? 0.0f : static_cast<float>(height)) - a.y) / (b.y - a.y);
        return a + (b - a) * t;
      };
      next.clear();
      for (size_t k = 0; k < poly.size(); ++k) {
        glm::vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
        if (inside(a)) next.push_back(a);
        if (inside(a) != inside(b)) next.push_back(cross(a, b));
      }
      poly.swap(next);
    }
    double area = 0;
    for (size_t k = 0; k < poly.size(); ++k) {
      glm::vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    total += std::fabs(area) * 0.5;
  }
  return total;
}

// The interface's pixels at 1080 x 1920 over the HUD benchmarks' cycle, counted from the triangles
// the widgets and the interface's particles hand the renderer: a figure that does not wander with
// the machine's load. `ui_kpx` is the mean per frame in thousands, `ui_peak_kpx` the frame with the
// most; the other counters split the mean by the HUD's parts (the object under the interface's root).
void BM_HudPixels1080(benchmark::State& state) {
  bench::ScratchDir dir;
  auto engine = BeachEngine(dir, engine::Video::Offscreen, 3, 1080, 1920);
  InGameMenu* menu = OpenBeachHud(state, *engine);
  if (!menu) return;
  const int width = 1080, height = 1920;
  std::map<std::string, double> byPart;
  double total = 0, peak = 0;
  int frames = 0;
  auto partOf = [](engine::GameObject& o) {
    // The object just under the interface's root (the first object without a parent's parent).
    engine::Transform* t = &o.transform();
    std::string name = o.name();
    while (t->parent() && t->parent()->parent()) {
      name = t->gameObject().name();
      t = t->parent();
    }
    return name;
  };
  for (auto _ : state) {
    for (int frame = 0; frame < kHudCycle; ++frame) {
      AnimateHud(*menu, frame);
      engine->RunFrame();
      double inFrame = 0;
      for (engine::Camera* camera : engine->scene().FindObjectsOfType<engine::Camera>()) {
        if (!camera->isActiveAndEnabled() || !camera->orthographic) continue;
        const glm::mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
        engine::UiDrawList list;
        for (engine::UiDrawable* d : engine::UiDrawablesInOrder(*engine)) {
          if (!camera->DrawsLayer(d->gameObject().layer())) continue;
          list.Clear(viewProj);
          d->AppendUi(list);
          double px = 0;
          for (const engine::UiBatch& b : list.batches()) px += CoveredPixels(b.vertices, viewProj, width, height);
          byPart[partOf(d->gameObject())] += px;
          if (std::getenv("TENPIN_BENCH_WIDGETS")) byPart["w_" + d->gameObject().name()] += px;
          inFrame += px;
        }
        const glm::mat4 inverseView = glm::inverse(camera->ViewMatrix());
        const glm::vec3 right = glm::normalize(glm::vec3(inverseView[0])), up = glm::normalize(glm::vec3(inverseView[1]));
        for (engine::ParticleSystem* p : engine->scene().FindObjectsOfType<engine::ParticleSystem>()) {
          if (!p->isActiveAndEnabled() || !camera->DrawsLayer(p->gameObject().layer())) continue;
          std::vector<engine::ColorVertex> quads;
          p->AppendBillboards(right, up, quads);
          double px = CoveredPixels(quads, viewProj, width, height);
          byPart[partOf(p->gameObject()) + "_sparks"] += px;
          inFrame += px;
        }
      }
      total += inFrame;
      peak = std::max(peak, inFrame);
      ++frames;
    }
  }
  state.counters["ui_kpx"] = total / frames / 1e3;
  state.counters["ui_peak_kpx"] = peak / 1e3;
  for (const auto& [part, px] : byPart)
    if (px / frames >= 1e3) state.counters[part + "_kpx"] = px / frames / 1e3;
}
BENCHMARK(BM_HudPixels1080)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
