#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <typeinfo>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Device.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Lines.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/PreviewRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"

namespace engine {
namespace {

Engine* g_current = nullptr;  // the engine whose game is running
Engine* g_newest = nullptr;   // the newest engine alive, the end of the chain of older_ links

constexpr double kVirtualFrame = 1.0 / 60.0;  // seconds per headless frame
constexpr double kMaxFrameDelta = 1.0 / 3.0;  // a stalled frame counts as at most this long
constexpr double kStepTolerance = 1e-9;       // 1/60 frames add up to 0.02 steps exactly, not in binary

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The active labels under `o` in the order UiDrawablesInOrder hands them to the renderer (before
// its sort), and the active cameras: a frame that is not drawn looks for them every frame, and an
// exact type check costs a fraction of the cast to each widget base.
void CollectLabelsAndCameras(GameObject& o, std::vector<Label*>& labels, std::vector<Camera*>& cameras) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (typeid(*c) == typeid(Label)) labels.push_back(static_cast<Label*>(c.get()));
    else if (typeid(*c) == typeid(Camera)) cameras.push_back(static_cast<Camera*>(c.get()));
  }
  for (Transform* child : o.transform().children()) CollectLabelsAndCameras(child->gameObject(), labels, cameras);
}

}  // namespace

Engine* Engine::Current() { return g_current; }

// The services are made in the order of their members. The sound card, the window and the renderer
// come later (OpenVideo, the first frame); physics, input and tweens are made before the scene,
// which unhooks its bodies and tweens from them when it goes.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      older_(g_newest),
      time_(std::make_unique<Time>()),
      random_(std::make_unique<Random>(config_.seed)),
      timers_(std::make_shared<TimerQueue>()),
      registry_(std::make_unique<ComponentRegistry>()),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      prefs_(std::make_unique<PreferenceStore>(config_.paths.PreferencesFile())),
      device_(std::make_unique<Device>()),
      urls_(std::make_unique<UrlOpener>(config_.headless)),
      screen_(std::make_unique<Screen>()),
      localization_(std::make_unique<Localization>()),
      mixer_(std::make_unique<SoundMixer>()),
      fonts_(std::make_unique<FontLibrary>()),
      textures_(std::make_unique<TextureLibrary>()),
      icons_(std::make_unique<IconLibrary>()),
      meshes_(std::make_unique<MeshLibrary>()),
      materials_(std::make_unique<MaterialLibrary>(*textures_)),
      lines_(std::make_unique<Lines>()),
      signals_(std::make_unique<Signals>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      input_(std::make_unique<Input>(*this)),
      tweens_(std::make_unique<Tweens>(*this)),
      scene_(std::make_unique<Scene>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      overlay_(std::make_unique<DebugOverlay>(*this)) {
  time_->virtual_ = config_.headless || config_.video != Video::Window;
  OpenVideo();
  RegisterEngineComponents(*registry_);
  // Read when the first material is asked for: the definitions name textures the game registers
  // into this engine after it is made.
  materials_->LoadDefinitionsLater(config_.assetDir + "/materials.json");
  if (auto err = localization_->Load(config_.assetDir + "/localization.json")) Log::Error(*err);
  if (older_) older_->newer_ = this;
  g_newest = this;
  g_current = this;
}

void Engine::OpenVideo() {
  if (config_.video != Video::None) {
    WindowOptions options = config_.window;
    options.offscreen = config_.video == Video::Offscreen;
    // The virtual clock's frames are not shown as they come, so nothing waits for the display.
    options.vsync = !time_->virtual_ && FramePacer::WantsVsync(config_.fps);
    window_ = Window::Open(options, videoError_);
    if (window_) {
      renderer_ = MakeGlRenderer(videoError_, options.antiAliasing);
      if (!renderer_) window_.reset();
    }
    if (window_) {
      screen_->Resize(window_->drawableWidth(), window_->drawableHeight());
      screen_->dpi = 96.0f * window_->pixelsPerPoint();
    } else {
      Log::Error("no picture can be drawn: " + videoError_);
    }
  }
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  if (!time_->virtual_) {
    pacer_ = std::make_unique<FramePacer>(config_.fps, window_ && window_->vsync(), window_ ? window_->refreshRate() : 0);
    Log::Info(pacer_->Describe());
  }
}

PreviewRenderer& Engine::previews() {
  // Made at the first ask, not at start-up: most runs never show a preview.
  if (!previews_ && window_) {
    std::string error;
    previews_ = MakeGlPreviewRenderer(error);
    if (!previews_) Log::Warning("no previews can be drawn: " + error);
  }
  if (!previews_) previews_ = std::make_unique<NullPreviewRenderer>();
  return *previews_;
}

void Engine::Draw() {
  renderer_->SetOverlay(overlay_->drawList());
  const double renderStart = SteadySeconds();
  renderer_->Render(*this);
  const double presentStart = SteadySeconds();
  frameStats_.NoteRender(presentStart - renderStart, renderer_->stats().drawCalls, renderer_->stats().triangles);
  ++framesDrawn_;
  lastDrawnFrame_ = time_->frameCount_;
  if (window_) {
    window_->Present();
    frameStats_.current().present = SteadySeconds() - presentStart;
    if (framesDrawn_ == 1) Log::Info("first frame presented");
  }
}

// Text laid out for the first time adds its glyphs to the fonts' shared atlas, and where a glyph
// lands there depends on the order texts were first shown in (a neighbour's edge can show at a
// glyph's border). A frame that is not drawn still lays out the labels the renderer's cameras would
// draw, in the renderer's order, so the frame that is drawn finds the atlas as a drawn run leaves it.
// Labels are the only widgets whose drawing leaves anything behind; the rest is left undone.
void Engine::LayOutUndrawnInterface() {
  std::vector<Label*> labels;
  std::vector<Camera*> cameras;
  for (GameObject* root : scene_->Roots()) CollectLabelsAndCameras(*root, labels, cameras);
  if (labels.empty() || cameras.empty()) return;
  std::stable_sort(labels.begin(), labels.end(), [](Label* a, Label* b) { return a->sortingOrder < b->sortingOrder; });
  auto byDepth = [](Camera* a, Camera* b) { return a->depth < b->depth; };
  std::stable_sort(cameras.begin(), cameras.end(), byDepth);
  // Cameras of one depth go in the renderer's order, which is the scene's and not the tree's.
  if (std::adjacent_find(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth == b->depth; }) !=
      cameras.end()) {
    cameras.clear();
    for (Camera* c : scene_->FindObjectsOfType<Camera>())
      if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), byDepth);
  }
  for (Camera* camera : cameras)
    for (Label* label : labels)
      if (camera->DrawsLayer(label->gameObject().layer())) label->layout();
}

std::optional<std::string> Engine::SaveScreenshot(const std::string& path) {
  // The run ended after drawing its last frame, unless Quit came after the drawing (a handler of
  // the scene-shown signal, say): then the state it ended in is drawn now, with no time passing.
  if (config_.drawLastFrameOnly && time_->frameCount_ > 0 && lastDrawnFrame_ != time_->frameCount_) {
    Engine* outer = g_current;
    g_current = this;
    Draw();
    g_current = outer ? outer : this;
  }
  Image image;
  if (auto err = renderer_->ReadPixels(image)) return err;
  return WritePng(path, image);
}

Engine::~Engine() {
  Engine* outer = g_current;
  g_current = this;  // OnDestroy handlers of the last objects may still ask for their engine
  scene_->Clear();
  scene_.reset();
  audio_.reset();     // the audio thread stops before the mixer it reads goes
  previews_.reset();  // OpenGL objects too
  renderer_.reset();  // its OpenGL objects go while the window's context is still there
  window_.reset();
  overlay_.reset();
  if (older_) older_->newer_ = newer_;
  if (newer_) newer_->older_ = older_;
  if (g_newest == this) g_newest = older_;
  // Never leave a dangling engine behind: another engine that was running goes on, else the newest.
  g_current = (outer && outer != this) ? outer : g_newest;
  // The rest goes newest first. Physics, input and tweens outlived the scene: its bodies and tweens
  // unhooked from them when it went.
  scenes_.reset();
  tweens_.reset();
  input_.reset();
  physics_.reset();
  signals_.reset();
  lines_.reset();
  materials_.reset();
  meshes_.reset();
  icons_.reset();
  textures_.reset();
  fonts_.reset();
  mixer_.reset();
  localization_.reset();
  screen_.reset();
  urls_.reset();
  device_.reset();
  prefs_.reset();
  templates_.reset();
  registry_.reset();
  timers_.reset();
  random_.reset();
  time_.reset();
}

void Engine::RunFrame() {
  Engine* outer = g_current;
  g_current = this;
  // Settings changed during the frame reach the disk together, in one write at its end.
  PreferenceStore::Batch prefsBatch(*prefs_);
  frameStats_.BeginFrame(SteadySeconds());

  // Clocks.
  double realDelta = kVirtualFrame;
  if (!time_->virtual_) {
    double now = SteadySeconds();
    if (lastFrameReal_ >= 0.0) realDelta = now - lastFrameReal_;
    lastFrameReal_ = now;
  }
  ++time_->frameCount_;
  time_->realtime_ += realDelta;
  double unscaled = std::min(realDelta, kMaxFrameDelta);
  time_->unscaledDeltaTime_ = static_cast<float>(unscaled);
  double scaled = unscaled * time_->timeScale_;
  time_->deltaTime_ = static_cast<float>(scaled);
  time_->time_ += scaled;

  // 1. Input: the window's events, then this frame's snapshot.
  if (window_) window_->PollEvents(*this);
  input_->BeginFrame();
  // 2. Fixed steps.
  time_->accumulator_ += scaled;
  const double step = time_->fixedDeltaTime_;
  while (time_->accumulator_ + kStepTolerance >= step) {
    time_->accumulator_ -= step;
    time_->fixedTime_ += step;
    time_->inFixedStep_ = true;
    scene_->RunFixedUpdate();
    const double physicsStart = SteadySeconds();
    physics_->Step(static_cast<float>(step));
    frameStats_.current().physics += SteadySeconds() - physicsStart;
    ++frameStats_.current().steps;
    physics_->DispatchContacts();
    time_->inFixedStep_ = false;
  }
  if (time_->accumulator_ < 0.0) time_->accumulator_ = 0.0;
  // 3. Start, then Update.
  scene_->RunStarts();
  scene_->RunUpdate();
  // 4. Timers, then tweens.
  timers_->Advance(time_->time_, time_->realtime_);
  tweens_->Advance();
  // 5. LateUpdate.
  scene_->RunLateUpdate();
  // 6. Destroys, then a pending scene load.
  scene_->FlushDestroys();
  if (auto err = scenes_->ApplyPending()) Fail(*err);
  frameStats_.current().update = SteadySeconds() - frameStats_.frameStart();
  // The overlay reads its key on every frame, drawn or not.
  overlay_->Update();
  // 7. Render. A run that keeps only its last frame knows by now whether this is the one: Quit is
  // asked for during the frame, and Run's limit is known before it.
  if (!config_.drawLastFrameOnly || quit_ || (runLimit_ > 0 && time_->frameCount_ >= runLimit_)) Draw();
  else LayOutUndrawnInterface();
  // Start-up and scene changes are measured to here, from outside by the log line and inside by
  // the signal; a scene replaced within the frame that loaded it was never shown and gets neither.
  if (auto shown = scenes_->TakeUnshown()) {
    if (window_) Log::Info("scene shown: " + *shown);
    signals_->Raise("scene-shown:" + *shown);
  }
  // The sound card opens once the first frame is drawn: probing a machine without sound costs a
  // tenth of a second the player would otherwise spend looking at an empty window.
  if (!config_.headless && !audioTried_) {
    audioTried_ = true;
    audio_ = AudioDevice::Open(*mixer_);
  }
  // Before any wait: a frame's work leaves out the pace, its interval (start to start) keeps it.
  frameStats_.EndFrame(SteadySeconds());
  // 8. The pace: vsync waited in Present already; the limiter sleeps out the rest of the frame.
  if (pacer_) {
    const bool wasVsync = pacer_->mode() == FramePacer::Mode::Vsync;
    const double sleep = pacer_->SleepAfter(lastFrameReal_, SteadySeconds());
    // A vsync that does not wait is turned off, so it cannot hold back a frame the limiter paced.
    if (wasVsync && pacer_->mode() != FramePacer::Mode::Vsync && window_) window_->SetVsync(false);
    if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  }
  g_current = outer ? outer : this;
}

int Engine::Run(long maxFrames) {
  runLimit_ = maxFrames > 0 ? maxFrames : 0;
  while (!quit_ && (maxFrames <= 0 || time_->frameCount() < maxFrames)) RunFrame();
  runLimit_ = 0;
  return exitCode_;
}

void Engine::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void Engine::Fail(const std::string& message) {
  Log::Error(message);
  failure_ = message;
  Quit(2);
}

GameObject* Engine::Find(const std::string& nameOrPath) { return scene_->Find(nameOrPath); }
GameObject* Engine::FindWithTag(const std::string& tag) { return scene_->FindWithTag(tag); }
GameObject* Engine::CreateObject(const std::string& name) { return scene_->CreateObject(name); }
void Engine::Destroy(GameObject* object) { scene_->Destroy(object); }
void Engine::Destroy(Component* component) { scene_->Destroy(component); }
void Engine::DontDestroyOnLoad(GameObject* object) { scene_->DontDestroyOnLoad(object); }

GameObject* Engine::Instantiate(const TemplateRef& t, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  if (!t) {
    Log::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  BuiltObjects built;
  if (auto err = SceneLoader(*this).BuildTemplate(*t.get(), built)) {
    Log::Error("Instantiate: " + *err);
    return nullptr;
  }
  GameObject* root = built.roots.front();
  root->transform().SetLocalPosition(position);
  root->transform().SetLocalRotation(rotation);
  if (parent) root->transform().SetParent(parent, true);
  scene_->Adopt(std::move(built.objects));
  return root;
}

GameObject* Engine::Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  std::string error;
  auto t = templates_->Get(templateName, error);
  if (!t) {
    Log::Error("Instantiate: " + error);
    return nullptr;
  }
  return Instantiate(TemplateRef(t), position, rotation, parent);
}

}  // namespace engine
