#pragma once
// The running game: the live scene and the services under it (time, random, timers, scene loading,
// the component registry, preferences, device facts, the URL opener), and the frame loop that drives
// components.
//
// What this is not: it knows nothing of the game it runs. The game registers its components and its
// content made in code (textures, icons, shapes) and hands it a start-up scene name; everything
// else is data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/FramePacer.h"
#include "engine/core/FrameStats.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Window.h"

namespace engine {

// The services are declared here only: a file includes the headers of those it uses.
class AudioDevice;
class Component;
class ComponentRegistry;
class DebugOverlay;
class Device;
class FontLibrary;
class GameObject;
class IconLibrary;
class Input;
class Lines;
class Localization;
class MaterialLibrary;
class MeshLibrary;
class PhysicsWorld;
class PreferenceStore;
class PreviewRenderer;
class Random;
class Renderer;
class Scene;
class SceneManager;
struct Screen;
class Signals;
class SoundMixer;
class TemplateLibrary;
class TemplateRef;
class TextureLibrary;
class Time;
class TimerQueue;
class Transform;
class Tweens;
class UrlOpener;

/// Where frames go: nowhere (headless), a window on the display, or SDL's offscreen driver (a
/// picture without a display, for screenshots and tests).
enum class Video { None, Window, Offscreen };

struct EngineConfig {
  bool headless = true;       ///< no sound and the virtual clock (and no window unless `video` says so)
  Video video = Video::None;  ///< None draws nothing; the others draw with OpenGL
  WindowOptions window;       ///< size and title of the window (or the offscreen picture)
  uint32_t seed = 1;          ///< the random generator's seed
  Paths paths;                ///< where preferences, data and the log live
  std::string assetDir = TENPIN_ASSET_DIR;  ///< holds scenes/ and templates/
  /// How a window's frames are paced on the real clock: kFpsAuto (vsync where the display has it,
  /// else 60 frames a second), 0 (uncapped) or a limit in frames a second. Runs on the virtual
  /// clock (headless, offscreen) are never paced.
  int fps = kFpsAuto;
  /// Draw only the frame the run ends on (the last of Run's frames, or the one Quit was asked in),
  /// or at SaveScreenshot the state it ends in: for a picture of the end of a run nobody watches.
  /// The game runs the same; only the frames before the last are not drawn.
  bool drawLastFrameOnly = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine whose game is running (the newest one alive). The game's singletons find their
  /// scene through it; everything else is handed its engine.
  static Engine* Current();

  const EngineConfig& config() const { return config_; }
  Time& time() { return *time_; }
  Random& random() { return *random_; }
  Scene& scene() { return *scene_; }
  SceneManager& scenes() { return *scenes_; }
  ComponentRegistry& registry() { return *registry_; }
  TemplateLibrary& templates() { return *templates_; }
  PreferenceStore& prefs() { return *prefs_; }
  Device& device() { return *device_; }
  /// Opens web pages and shares links on the desktop; headless runs only log.
  UrlOpener& urls() { return *urls_; }
  Screen& screen() { return *screen_; }
  Localization& localization() { return *localization_; }
  SoundMixer& mixer() { return *mixer_; }
  /// The sound card (opened at the end of the first frame), or nullptr headless (the mixer then
  /// only renders when asked, as in tests).
  AudioDevice* audio() { return audio_.get(); }
  FontLibrary& fonts() { return *fonts_; }
  TextureLibrary& textures() { return *textures_; }
  /// The icons sprites draw, by name; the game registers its own when the engine starts.
  IconLibrary& icons() { return *icons_; }
  /// The turned shapes scene data can name besides the built-in ones, registered by the game.
  MeshLibrary& meshes() { return *meshes_; }
  MaterialLibrary& materials() { return *materials_; }
  Lines& lines() { return *lines_; }
  Renderer& renderer() { return *renderer_; }
  /// Draws models into small textures (PreviewRenderer.h); draws nothing when the renderer does not.
  PreviewRenderer& previews();
  /// The window, or nullptr headless.
  Window* window() { return window_.get(); }
  /// Why the window or its renderer could not be made (empty when they were, or were not asked for).
  const std::string& videoError() const { return videoError_; }
  /// Writes the last frame drawn as a PNG; an error text when there is none or it cannot be written.
  /// With drawLastFrameOnly, the state the run ends in is drawn first when its frame was not.
  std::optional<std::string> SaveScreenshot(const std::string& path);
  /// Frames the renderer has drawn so far (fewer than the frames run with drawLastFrameOnly).
  long framesDrawn() const { return framesDrawn_; }
  /// How the frames are paced, or nullptr on the virtual clock.
  const FramePacer* pacer() const { return pacer_.get(); }
  Signals& signals() { return *signals_; }
  PhysicsWorld& physics() { return *physics_; }
  Input& input() { return *input_; }
  Tweens& tweens() { return *tweens_; }
  std::shared_ptr<TimerQueue> timerQueue() { return timers_; }
  /// Where the frames' time went (the last frame's phases, the mean frame interval).
  const FrameStats& frameStats() const { return frameStats_; }
  /// The frame-time overlay F3 shows and hides.
  DebugOverlay& overlay() { return *overlay_; }

  /// One frame: input, fixed steps, Start and Update, timers, LateUpdate, destroys and loads, render.
  void RunFrame();
  /// Runs frames until Quit, a failure, or `maxFrames` frames (0: no limit). Returns the exit code.
  /// With drawLastFrameOnly it draws the frame it ends on and no other.
  int Run(long maxFrames);
  /// Ends the run after this frame with `exitCode`.
  void Quit(int exitCode = 0);
  bool quitRequested() const { return quit_; }
  /// Stops the run with a message and exit code 2 (a broken scene file, say).
  void Fail(const std::string& message);
  const std::string& failure() const { return failure_; }
  int exitCode() const { return exitCode_; }

  // Shorthands for game code.
  GameObject* Find(const std::string& nameOrPath);
  GameObject* FindWithTag(const std::string& tag);
  GameObject* CreateObject(const std::string& name);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  /// A new copy of the template's tree at a world pose, optionally under `parent`; its Awake and
  /// OnEnable run inside the call. nullptr (and a logged error) when the template is empty or broken.
  GameObject* Instantiate(const TemplateRef& t, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);

 private:
  void OpenVideo();
  /// Draws the scene as it is now and presents it.
  void Draw();
  /// What a frame that is not drawn still does of the drawing: the interface's text layout.
  void LayOutUndrawnInterface();

  EngineConfig config_;
  // Engines alive, oldest to newest, linked through each other: they may end in any order (a
  // pointer handed a new engine ends the old one after the new one began).
  Engine* older_;
  Engine* newer_ = nullptr;
  // The services, made in this order and ended in a fixed order (see the constructor and destructor).
  std::unique_ptr<Time> time_;
  std::unique_ptr<Random> random_;
  std::shared_ptr<TimerQueue> timers_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Localization> localization_;
  std::unique_ptr<SoundMixer> mixer_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextureLibrary> textures_;
  std::unique_ptr<IconLibrary> icons_;
  std::unique_ptr<MeshLibrary> meshes_;
  std::unique_ptr<MaterialLibrary> materials_;
  std::unique_ptr<Lines> lines_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PreviewRenderer> previews_;
  std::string videoError_;
  bool audioTried_ = false;
  std::unique_ptr<Signals> signals_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<DebugOverlay> overlay_;
  FrameStats frameStats_;
  std::unique_ptr<FramePacer> pacer_;
  double lastFrameReal_ = -1.0;
  long runLimit_ = 0;        // the frame Run ends on, 0 for none
  long framesDrawn_ = 0;
  long lastDrawnFrame_ = 0;  // the frame count when the renderer last drew
  bool quit_ = false;
  int exitCode_ = 0;
  std::string failure_;
};

}  // namespace engine
