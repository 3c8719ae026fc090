/*
 * Makes the alley material manager, its picker list and the picker's items known to the component
 * registry. Each class is added under a string equal to its own name, followed by the fields and
 * operations registered for it; this function creates no component itself.
 */
#include "menus/AlleyMaterials.h"

#include "engine/data/ComponentRegistry.h"
#include "menus/AlleyMatItem.h"
#include "menus/AlleyMatList.h"
#include "menus/AlleyMaterialManager.h"

void RegisterAlleyMaterialComponents(engine::ComponentRegistry& r) {
  r.Add<AlleyMaterialManager>("AlleyMaterialManager")
      .TENPIN_FIELD(AlleyMaterialManager, m_mats)
      .TENPIN_FIELD(AlleyMaterialManager, m_sceneAlley)
      .TENPIN_OP(AlleyMaterialManager, setActiveSceneMat)
      .TENPIN_OP(AlleyMaterialManager, resetCurrentScene)
      .TENPIN_OP(AlleyMaterialManager, resetActiveSceneMat);
  r.Add<AlleyMatList>("AlleyMatList")
      .TENPIN_OP(AlleyMatList, setupDetail)
      .TENPIN_OP(AlleyMatList, resetCurrentScene)
      .TENPIN_OP(AlleyMatList, changeAlleyMat);
  r.Add<AlleyMatItem>("AlleyMatItem")
      .TENPIN_FIELD(AlleyMatItem, m_name)
      .TENPIN_OP(AlleyMatItem, OnToggleChanged);
}
