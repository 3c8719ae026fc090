#pragma once
// Base of every game service that exists once (Manager, the catalogues, sound ...). `T::Instance()`
// finds the one active T in the scene, or creates one that survives scene loads. Duplicates are
// logged and destroyed, all of them, and a fresh instance takes their place.

#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

template <class T>
class SingletonPerfect : public engine::Component {
 protected:
  /// The instance, found or created; never null while an engine runs.
  static T* mInstance() {
    if (T* live = _mInstance.get()) return live;
    if (pendingCreation_) return pendingCreation_;  // asked from inside its own Awake
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    std::string name = engine::DemangledName(typeid(T));
    auto found = engine->scene().template FindObjectsOfType<T>();
    if (found.size() == 1) {
      found.front()->gameObject().SetName(name);
      _mInstance = found.front();
      return found.front();
    }
    if (found.size() > 1) {
      engine::Log::Error("You have more than one " + name + " in the scene. You only need 1, it's a singleton!");
      for (T* duplicate : found) engine->Destroy(&duplicate->gameObject());
    }
    engine::GameObject* object = engine->CreateObject(name);
    engine->DontDestroyOnLoad(object);
    // The component's Awake runs inside AddComponent and may already ask for the instance.
    auto component = std::make_shared<T>();
    T* created = component.get();
    pendingCreation_ = created;
    object->AddComponent(std::move(component));
    pendingCreation_ = nullptr;
    _mInstance = created;
    return created;
  }
  static void setInstance(T* instance) { _mInstance = instance; }
  /// The instance already taken, without finding or creating one; null when there is none yet.
  static T* liveInstance() { return _mInstance.get(); }

 private:
  static inline engine::Ref<T> _mInstance;
  static inline T* pendingCreation_ = nullptr;
};
