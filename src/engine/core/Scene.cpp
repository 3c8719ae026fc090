#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (parent) raw->transform().SetParent(parent, false);
  raw->RefreshActivation();
  return raw;
}

std::shared_ptr<GameObject> Scene::NewDetachedObject(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  object->building_ = true;
  return object;
}

void Scene::Adopt(std::vector<std::shared_ptr<GameObject>> objects) {
  // The tops of the new trees wake everything below them. A top may hang under an object that is
  // already in the scene (Instantiate under a parent), so a top is any object whose parent is not
  // being built with it; read that before the building flags go.
  std::vector<GameObject*> roots;
  for (auto& o : objects) {
    Transform* parent = o->transform().parent();
    if (!parent || !parent->gameObject().building_) roots.push_back(o.get());
  }
  for (auto& o : objects) {
    o->building_ = false;
    objects_.push_back(std::move(o));
  }
  for (size_t i = 0; i < roots.size(); ++i) {
    Ref<GameObject> root(roots[i]);  // an earlier Awake may have destroyed it
    if (root) root->RefreshActivation();
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_ || !object->IsAlive()) return;
  destroyObjects_.emplace_back(object);
  MarkDestroyPending(object);
}

void Scene::MarkDestroyPending(GameObject* object) {
  object->destroyPending_ = true;
  for (Transform* child : object->transform().children()) MarkDestroyPending(&child->gameObject());
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending_ || !component->IsAlive()) return;
  component->destroyPending_ = true;
  destroyComponents_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root()->gameObject().dontDestroyOnLoad_ = true;
}

GameObject* Scene::Find(const std::string& nameOrPath) const {
  auto findable = [](const GameObject& o) { return o.activeInHierarchy_ && !o.destroyPending_ && !o.building_; };
  size_t slash = nameOrPath.find('/');
  if (slash == std::string::npos) {
    for (const auto& o : objects_)
      if (o->name_ == nameOrPath && findable(*o)) return o.get();
    return nullptr;
  }
  std::string rootName = nameOrPath.substr(0, slash);
  std::string rest = nameOrPath.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform().parent() || o->name_ != rootName || !findable(*o)) continue;
    if (Transform* t = o->transform().Find(rest); t && findable(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyPending_ && !o->building_) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyPending_ && !o->building_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->destroyPending_) out.push_back(o.get());
  return out;
}

void Scene::QueueStart(Component* c) { startQueue_.emplace_back(c); }

// The per-frame loops index into the lists and re-read them: entry points create and destroy. They
// also hold the object and component being called: an entry point that loads a scene at once
// (LoadNow) ends them both while it is still running.
namespace {
// Calls `fn` on every live, started component of an active object whose class has the phase
// (`skip` bit clear). Only those calls pay for keeping the object and component alive across them.
template <class Wants, class Fn>
void ForEachLiveStarted(const std::vector<std::shared_ptr<GameObject>>& objects, Wants wants, Fn fn) {
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* o = objects[i].get();
    if (!o->activeInHierarchy() || o->destroyPending()) continue;
    for (size_t c = 0; c < o->components().size(); ++c) {
      Component* comp = o->components()[c].get();
      if (!comp->isActiveAndEnabled() || !comp->IsAlive() || !wants(*comp)) continue;
      std::shared_ptr<GameObject> keepObject = objects[i];
      std::shared_ptr<Component> keep = o->components()[c];
      fn(*comp);
      if (i >= objects.size() || objects[i].get() != o) break;  // the scene was unloaded under us
    }
  }
}
}  // namespace

void Scene::RunFixedUpdate() {
  ForEachLiveStarted(
      objects_, [](Component& c) { return c.started_ && !c.destroyPending_ && !(c.skipPhases_ & Component::kSkipFixedUpdate); },
      [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    std::shared_ptr<Object> keep = c->shared_from_this();  // as above: Start may unload the scene
    c->startQueued_ = false;
    if (c->live_ && !c->started_ && !c->destroyPending_) {
      c->started_ = true;
      c->Start();
    }
  }
  startQueue_.clear();
}

void Scene::RunUpdate() {
  ForEachLiveStarted(
      objects_, [](Component& c) { return c.started_ && !c.destroyPending_ && !(c.skipPhases_ & Component::kSkipUpdate); },
      [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  ForEachLiveStarted(
      objects_, [](Component& c) { return c.started_ && !c.destroyPending_ && !(c.skipPhases_ & Component::kSkipLateUpdate); },
      [](Component& c) { c.LateUpdate(); });
}

void Scene::DestroyNow(Component* c) {
  std::shared_ptr<Object> keep = c->shared_from_this();
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->gone_ = true;
  if (GameObject* owner = c->owner_) {
    std::erase_if(owner->components_, [c](const std::shared_ptr<Component>& p) { return p.get() == c; });
  }
}

void Scene::DestroyNow(GameObject* object) {
  std::shared_ptr<Object> keep = object->shared_from_this();
  object->destroyPending_ = true;
  // Children first go quiet, then the whole tree hears OnDestroy, children before parents.
  for (size_t i = 0; i < object->transform().children().size(); ++i)
    DestroyNow(&object->transform().children()[i]->gameObject());
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    c->destroyPending_ = true;
    if (c->awoken_ && !c->gone_) c->OnDestroy();
    c->gone_ = true;
  }
  object->gone_ = true;
}

void Scene::Sweep() {
  // Unhook dead children from live parents before the objects go.
  for (auto& o : objects_) {
    if (!o->gone_) continue;
    if (Transform* p = o->transform().parent(); p && !p->gameObject().gone_) {
      std::erase(p->children_, &o->transform());
      o->transform().parent_ = nullptr;
    }
  }
  // Release in two steps: a destructor may look at its neighbours.
  std::vector<std::shared_ptr<GameObject>> dead;
  for (auto& o : objects_)
    if (o->gone_) dead.push_back(o);
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->gone_; });
  for (auto& o : dead) {
    o->components_.clear();
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  dead.clear();
}

void Scene::FlushDestroys() {
  if (destroyObjects_.empty() && destroyComponents_.empty()) return;
  // OnDestroy may destroy more: keep going until both queues are empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps)
      if (Component* c = ref.get()) DestroyNow(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
      if (GameObject* o = ref.get()) DestroyNow(o);
  }
  Sweep();
}

void Scene::UnloadForLoad(std::string newName) {
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->dontDestroyOnLoad_ && !o->gone_) Destroy(o.get());
  FlushDestroys();
  name_ = std::move(newName);
}

void Scene::Clear() {
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->gone_) {
      o->destroyPending_ = false;  // let a pending destroy run through the normal path
      Destroy(o.get());
    }
  FlushDestroys();
  objects_.clear();
  startQueue_.clear();
}

}  // namespace engine
