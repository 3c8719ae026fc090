#pragma once
// Base of everything that lives in a scene (objects and components): shared ownership by the scene,
// weak handles for everyone else. A destroyed object reads as none through every `Ref`.

#include <memory>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  /// False once a destroy has taken effect (the end of the frame in which it was asked for).
  bool IsAlive() const { return !gone_; }

 protected:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

 private:
  friend class Scene;
  friend class GameObject;
  bool gone_ = false;
};

/// A weak handle to a scene object or component. It never dangles: after the referent is destroyed
/// (or its scene unloaded) `get()` returns nullptr. A pointer got from it is valid until the end of the
/// current frame.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, `Ref<Body> b = body;` reads naturally
    if (target) {
      weak_ = target->weak_from_this();
      raw_ = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return (raw_ && !weak_.expired() && raw_->IsAlive()) ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<const Object> weak_;
  T* raw_ = nullptr;
};

}  // namespace engine
