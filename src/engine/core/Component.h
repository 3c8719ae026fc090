#pragma once
// A behaviour attached to a scene object. The engine calls its entry points; a component of an
// inactive object gets none of them.
//
// Frame order: input; fixed steps (every FixedUpdate, one physics step, that step's contact calls);
// Start for components enabled since the last frame, then every Update; timers and tweens; every
// LateUpdate; destroys and scene loads; render.

#include <cstdint>
#include <string>
#include <typeinfo>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

/// The simple C++ name of a type, without namespaces ("Manager").
std::string DemangledName(const std::type_info& type);

/// What a body touching another reports to both sides.
struct Collision {
  Ref<GameObject> other;       ///< the other object
  std::string otherTag;        ///< its tag, taken when the contact began
  glm::vec3 relativeVelocity;  ///< velocity of the other relative to this one, units per second
};

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  /// The registered type name ("Manager"), or the C++ class name when the type is not registered.
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  /// Disabling calls OnDisable (when it was live); enabling calls OnEnable and, once, Start.
  void SetEnabled(bool on);
  /// The object is active in the hierarchy and this component is enabled.
  bool isActiveAndEnabled() const { return live_; }

  // Entry points, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The three per-frame entry points: a class that does not override one is called once, and the
  // base body marks it so the scene skips it from then on (a frame visits hundreds of objects).
  // An override therefore never calls these base bodies.
  virtual void Update() { skipPhases_ |= kSkipUpdate; }
  virtual void FixedUpdate() { skipPhases_ |= kSkipFixedUpdate; }
  virtual void LateUpdate() { skipPhases_ |= kSkipLateUpdate; }
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  /// Brings the entry points up to date with the object's and this component's active state.
  void Refresh();

  static constexpr unsigned char kSkipUpdate = 1, kSkipFixedUpdate = 2, kSkipLateUpdate = 4;
  GameObject* owner_ = nullptr;  // not owned: the object owns its components
  unsigned char skipPhases_ = 0;  // entry points this class leaves to the base: not called again
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
};

/// `dynamic_cast<T*>(c)`, quick to say no. A cast that fails walks the component's whole class
/// tree comparing type names, and the searches for components ask it of every component of every
/// object, several times a frame; so whether a component's own class can be a T is remembered
/// (a few dozen classes, in a small table of the last ones asked) and only a cast that succeeds is
/// made.
template <class T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  thread_local Known known[64];
  const std::type_info* type = &typeid(*c);
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (k.type != type) k = {type, dynamic_cast<T*>(c) != nullptr};
  return k.is ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
