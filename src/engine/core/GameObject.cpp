#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // The scene drops every object of a tree together; unhook what is left so no pointer dangles.
  if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
  for (Transform* child : transform_.children_) child->parent_ = nullptr;
}

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  Transform* parent = transform_.parent();
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  activeInHierarchy_ = activeSelf_ && parentActive;
  if (building_ || destroyPending_) return;
  // Entry points may add components or children, or change the state again: index, re-read.
  for (size_t i = 0; i < components_.size(); ++i) {
    std::shared_ptr<Component> keep = components_[i];
    keep->Refresh();
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->gameObject().RefreshActivation();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(component);
  component->Refresh();
}

}  // namespace engine
