#pragma once
// The live objects of the running game: the loaded scene plus the objects marked to survive loads.
// It runs the per-object phases of a frame and carries out destroys at the end of it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(&engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  /// Name of the loaded scene (its file name without ".json"); empty before the first load.
  const std::string& name() const { return name_; }

  /// A new active object with no components, at the root or under `parent`.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Destroys the object and everything below it at the end of the frame (OnDisable, OnDestroy).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  /// The first active object with this name, or the active object at a path of names from a root
  /// ("HUD/ScoreDisplay"). Objects waiting to be destroyed are not found.
  GameObject* Find(const std::string& nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// Components of type T on active objects, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy_ || o->destroyPending_ || o->building_) continue;
      for (const auto& c : o->components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }
  std::vector<GameObject*> Roots() const;
  size_t objectCount() const { return objects_.size(); }

  // Used by the scene loader: objects built from data join the scene only once complete.
  std::shared_ptr<GameObject> NewDetachedObject(std::string name);
  /// Takes in built objects (creation order) and runs their Awake and OnEnable, tree by tree; a
  /// tree may hang under an object already in the scene (a template instantiated under a parent).
  void Adopt(std::vector<std::shared_ptr<GameObject>> objects);

  // Frame phases, called by the engine.
  void RunFixedUpdate();
  void RunStarts();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();
  /// Destroys every object not marked to survive loads, at once, with their entry points.
  void UnloadForLoad(std::string newName);
  /// Destroys everything, survivors included (shutting down).
  void Clear();

 private:
  friend class Component;
  friend class GameObject;
  void QueueStart(Component* c);
  void MarkDestroyPending(GameObject* object);
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void Sweep();

  Engine* engine_;
  std::string name_;
  std::vector<std::shared_ptr<GameObject>> objects_;  // every object, children too, in creation order
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
};

}  // namespace engine
