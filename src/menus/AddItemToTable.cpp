#include "menus/AddItemToTable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Table.h"

void AddItemToTable::Start() {
  engine::GameObject* parent = tableGobj.get();
  if (!item || !parent) {
    engine::Log::Warning("AddItemToTable '" + gameObject().name() + "': no item or no table object to fill");
    return;
  }
  for (int i = 0; i < kCopies; ++i) {
    engine::GameObject* copy = engine().Instantiate(item, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!copy) return;
    copy->transform().SetParent(&parent->transform());
    copy->transform().SetLocalScale(glm::vec3(scale));
    copy->transform().SetPosition(glm::vec3(0.0f, loc.y, 0.0f));
  }
  if (engine::Table* t = table.get()) t->Reposition();
}
