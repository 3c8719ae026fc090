#pragma once
// Loads scenes by name. A load asked for during a frame takes effect at the end of it: the new
// scene is built first (so a broken file leaves the old one running), then every object not marked
// to survive is destroyed, the new objects wake, and the scene-loaded listeners hear of it.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Engine;

enum class LoadSceneMode { Single, Additive };
const char* ToString(LoadSceneMode mode);

class SceneManager {
 public:
  using Listener = std::function<void(const std::string& sceneName, LoadSceneMode mode)>;

  explicit SceneManager(Engine& engine) : engine_(&engine) {}

  /// Loads the scene at the end of this frame (the last request of a frame wins).
  void LoadScene(const std::string& name);
  /// Loads the current scene again, at the end of this frame.
  void ReloadScene();
  /// Loads at once (start-up, tools); on failure returns the message and changes nothing.
  std::optional<std::string> LoadNow(const std::string& name);
  const std::string& activeSceneName() const;
  bool loadPending() const { return pending_.has_value(); }

  int AddSceneLoadedListener(Listener listener);
  void RemoveSceneLoadedListener(int id);

  /// Carries out a pending load; called by the engine at the end of a frame.
  std::optional<std::string> ApplyPending();
  /// The scene loaded since the last frame was drawn, once: the engine calls it after drawing, to
  /// raise "scene-shown:NAME" for the first frame that shows that scene.
  std::optional<std::string> TakeUnshown();

 private:
  Engine* engine_;
  std::optional<std::string> pending_;
  std::optional<std::string> unshown_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
