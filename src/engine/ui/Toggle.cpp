#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

void CollectGroup(GameObject& o, const std::string& group, std::vector<Toggle*>& out) {
  for (Toggle* t : o.GetComponents<Toggle>())
    if (t->group == group) out.push_back(t);
  for (Transform* child : o.transform().children()) CollectGroup(child->gameObject(), group, out);
}

}  // namespace

std::vector<Toggle*> Toggle::GroupMembers() {
  std::vector<Toggle*> out;
  UiRoot* r = root();
  GameObject& top = r ? r->gameObject() : transform().root()->gameObject();
  CollectGroup(top, group, out);
  return out;
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  std::vector<Ref<Toggle>> changed;
  if (on && !group.empty())
    for (Toggle* other : GroupMembers())
      if (other != this && other->isOn) {
        other->isOn = false;
        other->ShowState();
        changed.emplace_back(other);
      }
  isOn = on;
  ShowState();
  if (!notify) return;
  changed.emplace_back(this);
  // A handler may destroy toggles of the group; a destroyed one hears nothing more.
  for (const Ref<Toggle>& t : changed)
    if (Toggle* live = t.get()) live->Notify();
}

void Toggle::Click() {
  if (!interactable) return;
  Set(group.empty() ? !isOn : true);
}

void Toggle::Notify() {
  const bool state = isOn;
  std::vector<std::function<void(bool)>> calls = listeners_;
  for (auto& call : calls) call(state);
  SendUiOperation(*this, target, onChange);
}

GameObject* Toggle::Checkmark() const {
  if (GameObject* c = checkmark.get()) return c;
  for (Transform* child : transform().children())
    if (child->gameObject().name() == "Checkmark") return &child->gameObject();
  return nullptr;
}

void Toggle::ShowState() {
  shown_ = isOn;
  shownOnce_ = true;
  if (GameObject* c = Checkmark(); c && c->activeSelf() != isOn) c->SetActive(isOn);
}

void Toggle::LateUpdate() {
  if (!shownOnce_ || shown_ != isOn) ShowState();  // code wrote isOn directly
}

glm::vec4 Toggle::BaseColor() const {
  if (isOn || Checkmark()) return color;
  return offColor;
}

}  // namespace engine
