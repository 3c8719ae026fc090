/*
 * Swaps the running scene for another by name, at once or through a single pending request that
 * ApplyPending hands to LoadNow. A successful load leaves its name for TakeUnshown, then calls the
 * listeners. An empty result means no error, or nothing pending.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Lines.h"

namespace engine {

const char* ToString(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "Single" : "Additive"; }

void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::ReloadScene() { pending_ = activeSceneName(); }

const std::string& SceneManager::activeSceneName() const { return engine_->scene().name(); }

std::optional<std::string> SceneManager::LoadNow(const std::string& name) {
  BuiltObjects built;
  if (auto err = SceneLoader(*engine_).BuildScene(name, built)) return err;
  engine_->scene().UnloadForLoad(name);
  engine_->lines().Clear();  // lines belong to the scene that drew them
  engine_->scene().Adopt(std::move(built.objects));
  Log::Info("Scene loaded: " + name);
  unshown_ = name;
  auto listeners = listeners_;  // a listener may add or remove listeners
  // A listener removed by an earlier one is skipped; one added here first hears of the next load.
  for (auto& [id, listener] : listeners)
    if (listeners_.count(id)) listener(name, LoadSceneMode::Single);
  return {};
}

std::optional<std::string> SceneManager::ApplyPending() {
  if (!pending_) return {};
  std::string name = *pending_;
  // Cleared before loading, so a LoadScene call from a listener survives as a new request and a
  // failed load is not retried.
  pending_.reset();
  return LoadNow(name);
}

std::optional<std::string> SceneManager::TakeUnshown() {
  std::optional<std::string> name = std::move(unshown_);
  // A moved-from optional still has a value, so without this the next call would return one too.
  unshown_.reset();
  return name;
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
  int id = nextListener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) { listeners_.erase(id); }

}  // namespace engine
