#include "menus/AlleyMatList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CenterOnChild.h"
#include "menus/AlleyMatItem.h"
#include "menus/AlleyMaterialManager.h"

namespace {

void CollectItems(engine::GameObject& object, std::vector<engine::Ref<AlleyMatItem>>& out) {
  for (engine::Transform* child : object.transform().children()) {
    for (AlleyMatItem* item : child->gameObject().GetComponents<AlleyMatItem>()) out.emplace_back(item);
    CollectItems(child->gameObject(), out);
  }
}

}  // namespace

void AlleyMatList::Awake() {
  m_items.clear();
  CollectItems(gameObject(), m_items);
  // The scroller sits on this object or above it; a picker that is itself the scroll view keeps
  // it on its content, below.
  for (engine::Transform* t = &gameObject().transform(); t && !m_centerOnChild; t = t->parent())
    m_centerOnChild = t->gameObject().GetComponent<engine::CenterOnChild>();
  if (!m_centerOnChild) m_centerOnChild = gameObject().GetComponentInChildren<engine::CenterOnChild>(true);
}

void AlleyMatList::setupDetail() {
  if (AlleyMaterialManager* alleys = AlleyMaterialManager::InScene()) setSelected(alleys->getActiveSceneMat());
}

void AlleyMatList::setSelected(const std::string& matName) {
  for (const auto& ref : m_items) {
    AlleyMatItem* item = ref.get();
    if (!item || item->m_name != matName) continue;
    item->setSelected();
    engine::Log::Info("Set alley material: " + matName);
    if (engine::CenterOnChild* centre = m_centerOnChild.get()) centre->CenterOn(&item->gameObject());
    return;
  }
}

void AlleyMatList::resetCurrentScene() {
  if (AlleyMaterialManager* alleys = AlleyMaterialManager::InScene()) alleys->resetCurrentScene();
  setupDetail();
}

void AlleyMatList::changeAlleyMat() {
  for (const auto& ref : m_items) {
    AlleyMatItem* item = ref.get();
    if (!item || !item->isSelected()) continue;
    engine::Log::Info("Mat :" + item->m_name + "  selected");
    if (AlleyMaterialManager* alleys = AlleyMaterialManager::InScene()) alleys->setAlleyOpt(item->m_name);
    return;
  }
}
