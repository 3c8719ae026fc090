#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

std::string Component::typeName() const {
  if (const ComponentType* t = engine().registry().FindByType(typeid(*this))) return t->name;
  return DemangledName(typeid(*this));
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Refresh();
}

void Component::Refresh() {
  if (!owner_ || owner_->building_ || owner_->destroyPending_ || destroyPending_) return;
  if (owner_->activeInHierarchy_ && !awoken_) {
    awoken_ = true;
    Awake();
  }
  // Awake may have switched things off: read the state again.
  bool want = owner_->activeInHierarchy_ && enabled_ && !destroyPending_ && !owner_->destroyPending_;
  if (want && !live_) {
    live_ = true;
    OnEnable();
    if (!started_ && !startQueued_ && live_) {
      startQueued_ = true;
      owner_->scene().QueueStart(this);
    }
  } else if (!want && live_) {
    live_ = false;
    OnDisable();
  }
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && raw) ? raw : type.name();
  std::free(raw);
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
