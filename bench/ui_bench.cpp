// What the interface costs a frame: a HUD-like screen of 100 widgets, 60 of them labels (a score
// table with four players, a banner, buttons with icons, toggles, panels), with four of the
// table's labels changing their text every frame as scores do. The goal is 2 ms a frame or less.
//
// - BM_HudWidgets: the widgets' own work on the processor, headless: a frame's updates (input
//   routing, layers, toggles) and every widget appending its triangles, as the renderer asks.
// - BM_HudFrame: whole frames at 540 x 960 on SDL's offscreen driver, the HUD over a cleared
//   world camera; BM_EmptyFrame is the same frame without the HUD, so the difference is the
//   interface's share.
//
// TENPIN_BENCH_SHOT=path.png saves a picture of the HUD (to look at the screen being measured).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRoot.h"

namespace {

using namespace engine;

glm::vec3 Px(float x, float y) { return {x / UiRoot::kPixelsPerUnit, y / UiRoot::kPixelsPerUnit, 0.0f}; }

template <class T>
T* Add(Engine& e, Transform* parent, const std::string& name, float x, float y, float w, float h) {
  GameObject* o = e.scene().CreateObject(name, parent);
  o->transform().SetLocalPosition(Px(x, y));
  T* t = o->AddComponent<T>();
  t->size = {w, h};
  return t;
}

Label* AddLabel(Engine& e, Transform* parent, const std::string& name, float x, float y, const std::string& text,
                float fontSize, const char* alignment = "center") {
  Label* l = Add<Label>(e, parent, name, x, y, 0, 0);
  l->SetText(text);
  l->fontSize = fontSize;
  l->alignment = alignment;
  return l;
}

struct Hud {
  std::vector<std::vector<Label*>> frames;  // [player][frame]
  int widgets = 0, labels = 0;
};

// The screen measured: 100 widgets, 60 labels.
Hud BuildHud(Engine& e) {
  Hud hud;
  auto* cam = e.CreateObject("World")->AddComponent<Camera>();
  cam->clearFlags = "color";
  cam->backgroundColor = {0.1f, 0.25f, 0.2f, 1.0f};
  GameObject* rootObject = e.CreateObject("HUD");
  rootObject->AddComponent<UiRoot>();
  Transform* root = &rootObject->transform();

  // Top bar: a panel and four icon buttons (9 widgets).
  auto* bar = Add<Sprite>(e, root, "Bar", 0, 570, 720, 140);
  bar->color = {0.0f, 0.0f, 0.0f, 0.45f};
  const char* icons[] = {"pause", "gear", "sound", "share"};
  for (int i = 0; i < 4; ++i) {
    auto* b = Add<Button>(e, root, std::string("Button_") + icons[i], -270.0f + 180.0f * static_cast<float>(i), 570, 96, 96);
    b->cornerRadius = 24;
    b->borderWidth = 4;
    b->color = {0.15f, 0.45f, 0.85f, 1.0f};
    b->borderColor = {1.0f, 1.0f, 1.0f, 0.9f};
    auto* icon = Add<Sprite>(e, &b->transform(), "Icon", 0, 0, 64, 64);
    icon->icon = icons[i];
  }

  // The score table: a panel, a header of 11 labels in a grid, four rows of a backdrop, a name,
  // ten frames and a total (1 + 11 + 4 * 13 = 64 widgets, 59 labels).
  auto* table = Add<Sprite>(e, root, "Table", 0, 250, 700, 440);
  table->color = {0.05f, 0.07f, 0.12f, 0.8f};
  table->cornerRadius = 28;
  table->borderWidth = 3;
  table->borderColor = {1.0f, 0.85f, 0.3f, 1.0f};
  GameObject* header = e.scene().CreateObject("Header", &table->transform());
  header->transform().SetLocalPosition(Px(-290, 180));
  AddLabel(e, &header->transform(), "Player", 0, 0, "Player", 26);
  for (int f = 1; f <= 10; ++f) AddLabel(e, &header->transform(), "F" + std::to_string(f), 0, 0, std::to_string(f), 26);
  auto* grid = header->AddComponent<Grid>();
  grid->cellWidth = 54;
  grid->Reposition();
  const char* names[] = {"Ann", "Bob", "Cyd", "Dee"};
  for (int p = 0; p < 4; ++p) {
    float y = 110.0f - 85.0f * static_cast<float>(p);
    auto* row = Add<Sprite>(e, &table->transform(), std::string("Row") + names[p], 0, y, 670, 74);
    row->color = p % 2 ? glm::vec4(1, 1, 1, 0.08f) : glm::vec4(1, 1, 1, 0.16f);
    row->cornerRadius = 14;
    AddLabel(e, &row->transform(), "Name", -300, 0, names[p], 30, "left");
    hud.frames.emplace_back();
    for (int f = 0; f < 10; ++f)
      hud.frames.back().push_back(
          AddLabel(e, &row->transform(), "Frame" + std::to_string(f), -200.0f + 46.0f * static_cast<float>(f), 0, "-", 28));
    Label* total = AddLabel(e, &row->transform(), "Total", 300, 0, "0", 34, "right");
    total->bold = true;
  }

  // A banner with an outlined title (2 widgets, 1 label).
  auto* banner = Add<Sprite>(e, root, "Banner", 0, -80, 600, 150);
  banner->color = {0.8f, 0.1f, 0.2f, 0.9f};
  banner->cornerRadius = 40;
  banner->borderWidth = 6;
  banner->borderColor = {1, 1, 1, 1};
  Label* title = AddLabel(e, &banner->transform(), "Title", 0, 0, "STRIKE!", 90);
  title->bold = true;
  title->outline = true;
  title->outlineWidth = 4;

  // Two toggles with check marks, a power bar, ten standing-pin icons and nine ball dots (25).
  for (int t = 0; t < 2; ++t) {
    auto* toggle = Add<Toggle>(e, root, "Toggle" + std::to_string(t), -300.0f + 120.0f * static_cast<float>(t), -300, 80, 80);
    toggle->cornerRadius = 16;
    toggle->group = "control";
    auto* mark = Add<Sprite>(e, &toggle->transform(), "Checkmark", 0, 0, 60, 60);
    mark->icon = "check";
    mark->color = {0.2f, 1.0f, 0.3f, 1.0f};
    toggle->Set(t == 0, false);
  }
  auto* power = Add<Sprite>(e, root, "Power", 120, -300, 360, 40);
  power->cornerRadius = 20;
  power->color = {0, 0, 0, 0.5f};
  auto* fill = Add<Sprite>(e, &power->transform(), "Fill", -60, 0, 240, 32);
  fill->cornerRadius = 16;
  fill->color = {1.0f, 0.7f, 0.1f, 1.0f};
  for (int i = 0; i < 10; ++i) {
    auto* pin = Add<Sprite>(e, root, "Pin" + std::to_string(i), -300.0f + 40.0f * static_cast<float>(i), -450, 40, 60);
    pin->icon = "pin";
  }
  for (int i = 0; i < 9; ++i) {
    auto* dot = Add<Sprite>(e, root, "Dot" + std::to_string(i), 120.0f + 26.0f * static_cast<float>(i), -450, 20, 20);
    dot->cornerRadius = 10;
    dot->color = {0.9f, 0.9f, 1.0f, 1.0f};
  }

  for (UiDrawable* d : UiDrawablesInOrder(e)) {
    ++hud.widgets;
    if (dynamic_cast<Label*>(d)) ++hud.labels;
  }
  return hud;
}

// Four scores change a frame, one in each player's row, as a game's table does.
void ChangeScores(Hud& hud, long frame) {
  for (size_t p = 0; p < hud.frames.size(); ++p) {
    Label* l = hud.frames[p][static_cast<size_t>(frame) % 10];
    l->SetText(std::to_string((frame * 7 + static_cast<long>(p) * 13) % 301));
  }
}

void BM_HudWidgets(benchmark::State& state) {
  bench::ScratchDir dir;
  auto e = bench::MakeEngine(dir);
  Hud hud = BuildHud(*e);
  UiDrawList list;
  long frame = 0;
  size_t vertices = 0;
  for (int i = 0; i < 30; ++i) e->RunFrame();
  for (auto _ : state) {
    ChangeScores(hud, frame++);
    e->RunFrame();
    list.Clear();
    for (UiDrawable* d : UiDrawablesInOrder(*e)) d->AppendUi(list);
    vertices = list.vertexCount();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["widgets"] = hud.widgets;
  state.counters["labels"] = hud.labels;
  state.counters["triangles"] = static_cast<double>(vertices / 3);
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_HudWidgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::unique_ptr<Engine> OffscreenEngine(const bench::ScratchDir& dir) {
  Log::SetVerbose(false);
  EngineConfig config;
  config.headless = true;  // the virtual clock: no frame limiter between the frames we time
  config.video = Video::Offscreen;
  config.window.width = 540;
  config.window.height = 960;
  config.paths = Paths::Under(dir.path() / "data");
  config.assetDir = (dir.path() / "assets").string();
  return std::make_unique<Engine>(config);
}

void Frames(benchmark::State& state, bool withHud) {
  bench::ScratchDir dir;
  auto e = OffscreenEngine(dir);
  if (!e->videoError().empty()) {
    state.SkipWithError(e->videoError().c_str());
    return;
  }
  Hud hud;
  if (withHud) {
    hud = BuildHud(*e);
  } else {
    auto* cam = e->CreateObject("World")->AddComponent<Camera>();
    cam->clearFlags = "color";
  }
  for (int i = 0; i < 30; ++i) e->RunFrame();  // glyphs, icons and textures reach the GPU
  e->renderer().Finish();
  if (const char* shot = std::getenv("TENPIN_BENCH_SHOT"); shot && withHud) {
    if (auto err = e->SaveScreenshot(shot)) state.SkipWithError(err->c_str());
  }
  long frame = 0;
  for (auto _ : state) {
    if (withHud) ChangeScores(hud, frame++);
    e->RunFrame();
    e->renderer().Finish();
  }
  state.counters["draws"] = e->renderer().stats().drawCalls;
  state.counters["triangles"] = e->renderer().stats().triangles;
}

void BM_HudFrame(benchmark::State& state) { Frames(state, true); }
void BM_EmptyFrame(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
