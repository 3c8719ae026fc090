#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and components. Objects are
// owned by their scene; everyone else holds `Ref<GameObject>` or uses a pointer within one frame.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Render and physics layer, 0..31; the UI lives on layer 5.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  /// Itself and every parent active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Deactivating calls OnDisable on the live components below; activating calls Awake (first
  /// time), OnEnable, and queues Start.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  /// Adds a new component; its Awake and OnEnable run inside the call when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// Adds a component made elsewhere (by the registry's factory).
  Component* AddComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  /// The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  /// Searches this object, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  /// Marked objects (roots) survive scene loads.
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  bool destroyPending() const { return destroyPending_; }

  /// Re-reads the active state from the parents and runs the entry points that the change calls for.
  void RefreshActivation();

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  void Attach(std::shared_ptr<Component> component);

  Scene* scene_;  // not owned: the scene owns this object
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // being built from data: entry points wait until the tree is complete
  bool dontDestroyOnLoad_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
