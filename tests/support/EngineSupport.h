#pragma once
// Engine-only test fixtures: a fresh temporary folder per test, and a headless engine whose data
// folder and asset folder are temporary too, so a test can write tiny scene files and never touches
// $HOME. Nothing here knows the game: the engine's own tests link this and tenpin_engine alone.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace testing_support {

/// A new empty folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  /// Writes `text` to a file under the folder (folders created); returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

/// A headless engine on the virtual clock with the engine's components only. Preferences and the
/// log stay in `data`; scene and template files come from `assets` (write them with WriteScene /
/// WriteTemplate), or from the real asset folder when `realAssets` is true.
class TestEngine {
 public:
  /// `video` Offscreen draws every frame with OpenGL on SDL's offscreen driver (no display needed),
  /// at `width` x `height` pixels.
  explicit TestEngine(bool realAssets = false, uint32_t seed = 1, engine::Video video = engine::Video::None,
                      int width = 540, int height = 960);
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  engine::Engine& engine() { return *engine_; }
  TempDir& data() { return data_; }
  TempDir& assets() { return assets_; }

  void WriteScene(const std::string& name, const std::string& json) const;
  void WriteTemplate(const std::string& name, const std::string& json) const;
  /// Loads a scene at once; fails the test with the loader's message when it does not load.
  void Load(const std::string& scene);
  void RunFrames(int frames);
  /// Runs frames until `seconds` of game time have passed.
  void RunSeconds(float seconds);
  /// Drops the engine and starts a new one on the same folders: a restart of the game.
  void Restart();
  /// A finger's tap in the middle of the widget of the object at `path` (a scene path such as
  /// "MainMenuUI/MainWindow/Play"), through the engine's input: down one frame, up the next, then
  /// one more frame. Fails the test and returns false when the object is missing, hidden or has no
  /// widget on the screen.
  bool Tap(const std::string& path);
  /// The same tap on `object`'s widget, shown or hidden, with `framesAfter` frames after the release.
  /// Fails the test and returns false when there is no object or it has no widget.
  bool TapWidget(engine::GameObject* object, int framesAfter = 2);
  /// Types `utf8` into the field being edited and presses Return, a frame for each.
  void TypeAndSubmit(const std::string& utf8);

 protected:
  /// What every new engine gets before a test sees it (at the start and at each Restart).
  using Setup = void (*)(engine::Engine&);
  TestEngine(Setup setup, bool realAssets, uint32_t seed, engine::Video video, int width, int height);

 private:
  void Start();
  TempDir data_;
  TempDir assets_;
  Setup setup_ = nullptr;
  bool realAssets_;
  uint32_t seed_;
  engine::Video video_;
  int width_, height_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
