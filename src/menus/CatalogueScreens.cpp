#include "menus/CatalogueScreens.h"

#include "engine/data/ComponentRegistry.h"
#include "menus/AddBallToGrid.h"
#include "menus/AddPinToGrid.h"

void RegisterCatalogueScreenComponents(engine::ComponentRegistry& r) {
  r.Add<AddBallToGrid>("AddBallToGrid").TENPIN_OP(AddBallToGrid, refresh);
  r.Add<AddPinToGrid>("AddPinToGrid").TENPIN_OP(AddPinToGrid, refresh);
}
