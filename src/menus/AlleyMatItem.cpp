#include "menus/AlleyMatItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "menus/AlleyMatList.h"

namespace {

// The first component of type T below `object` (not on it), inactive ones included.
template <class T>
T* BelowOf(engine::GameObject& object) {
  for (engine::Transform* child : object.transform().children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

}  // namespace

void AlleyMatItem::Awake() {
  m_toggle = gameObject().GetComponent<engine::Toggle>();
  m_label = BelowOf<engine::Label>(gameObject());
}

void AlleyMatItem::Start() {
  // The name doubles as the localisation key, so the entry speaks the player's language.
  if (engine::Label* label = m_label.get()) label->key = m_name;
  engine::Transform* swatchAt = gameObject().transform().Find("Swatch");
  engine::Sprite* swatch = swatchAt ? swatchAt->gameObject().GetComponent<engine::Sprite>() : nullptr;
  if (swatch && !m_name.empty() && engine().materials().Knows(m_name)) {
    const engine::MaterialRef material = engine().materials().Get(m_name);
    swatch->texture = material->texture;
    swatch->color = material->color;
  }
}

engine::Toggle* AlleyMatItem::toggle() {
  if (!m_toggle) m_toggle = gameObject().GetComponent<engine::Toggle>();
  return m_toggle.get();
}

bool AlleyMatItem::isSelected() const {
  const engine::Toggle* t = m_toggle ? m_toggle.get() : gameObject().GetComponent<engine::Toggle>();
  return t && t->isOn;
}

void AlleyMatItem::setSelected() {
  if (engine::Toggle* t = toggle()) t->Set(true, false);
}

void AlleyMatItem::OnToggleChanged() {
  if (!isSelected()) return;  // the entry turning off: the one turning on applies the choice
  for (engine::Transform* t = gameObject().transform().parent(); t; t = t->parent())
    if (auto* list = t->gameObject().GetComponent<AlleyMatList>()) {
      list->changeAlleyMat();
      return;
    }
}
