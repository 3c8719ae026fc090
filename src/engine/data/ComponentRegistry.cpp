#include "engine/data/ComponentRegistry.h"

namespace engine {

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

bool ComponentRegistry::Invoke(Component& component, const std::string& operation) const {
  const ComponentType* type = FindByType(typeid(component));
  if (!type) return false;
  auto op = type->operations.find(operation);
  if (op == type->operations.end()) return false;
  op->second(component);
  return true;
}

bool ComponentRegistry::SendMessage(GameObject& object, const std::string& operation) const {
  for (size_t i = 0; i < object.components().size(); ++i) {
    std::shared_ptr<Component> c = object.components()[i];
    if (c->isActiveAndEnabled() && Invoke(*c, operation)) return true;
  }
  return false;
}

void ComponentRegistry::Forget(ComponentType& type) {
  if (auto old = byType_.find(type.type); old != byType_.end() && old->second == type.name) {
    byType_.erase(old);
    for (const auto& [name, other] : types_)  // the old class keeps another name it has
      if (name != type.name && other.type == type.type) byType_[other.type] = name;
  }
  type = ComponentType();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
