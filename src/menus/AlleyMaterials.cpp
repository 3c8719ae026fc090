#include "menus/AlleyMaterials.h"

#include "engine/data/ComponentRegistry.h"
#include "menus/AlleyMatList.h"

void RegisterAlleyMaterialComponents(engine::ComponentRegistry& r) {
  r.Add<AlleyMatList>("AlleyMatList").TENPIN_OP(AlleyMatList, setupDetail);
}
