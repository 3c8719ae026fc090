/*
 * Registers the components of the ball and pin catalogue screens, each under its class name. The
 * ball and pin versions of an item, and of a grid filler, have matching lists, so a change to one
 * usually concerns its twin. The component headers are included because naming a class's members
 * needs its full definition.
 */
#include "menus/CatalogueScreens.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "menus/AddBallToGrid.h"
#include "menus/AddItemToTable.h"
#include "menus/AddPinToGrid.h"
#include "menus/BallSelection.h"
#include "menus/PinSelection.h"
#include "menus/PinSetSelection.h"
#include "menus/SetupBallSelection.h"

void RegisterCatalogueScreenComponents(engine::ComponentRegistry& r) {
  // Only OnClick and refresh are registered as operations; setBallIdx, showPreview and
  // previewRequest remain plain C++ calls.
  r.Add<BallSelection>("BallSelection")
      .TENPIN_FIELD(BallSelection, tickMark)
      .TENPIN_FIELD(BallSelection, ballIdx)
      .TENPIN_FIELD(BallSelection, isFirstTime)
      .TENPIN_FIELD(BallSelection, preview)
      .TENPIN_FIELD(BallSelection, nameLabel)
      .TENPIN_OP(BallSelection, OnClick)
      .TENPIN_OP(BallSelection, refresh);
  // Mirrors BallSelection, with `pinIdx` in place of `ballIdx`.
  r.Add<PinSelection>("PinSelection")
      .TENPIN_FIELD(PinSelection, tickMark)
      .TENPIN_FIELD(PinSelection, pinIdx)
      .TENPIN_FIELD(PinSelection, isFirstTime)
      .TENPIN_FIELD(PinSelection, preview)
      .TENPIN_FIELD(PinSelection, nameLabel)
      .TENPIN_OP(PinSelection, OnClick)
      .TENPIN_OP(PinSelection, refresh);
  // Added by name alone: no field or operation of it is registered here.
  r.Add<SetupBallSelection>("SetupBallSelection");
  r.Add<AddBallToGrid>("AddBallToGrid")
      .TENPIN_FIELD(AddBallToGrid, g)
      .TENPIN_FIELD(AddBallToGrid, gobj)
      .TENPIN_FIELD(AddBallToGrid, grid)
      .TENPIN_FIELD(AddBallToGrid, loc)
      .TENPIN_FIELD(AddBallToGrid, scale)
      .TENPIN_FIELD(AddBallToGrid, uiDraggableCamera)
      .TENPIN_OP(AddBallToGrid, refresh);
  // Same field names and operation as AddBallToGrid above.
  r.Add<AddPinToGrid>("AddPinToGrid")
      .TENPIN_FIELD(AddPinToGrid, g)
      .TENPIN_FIELD(AddPinToGrid, gobj)
      .TENPIN_FIELD(AddPinToGrid, grid)
      .TENPIN_FIELD(AddPinToGrid, loc)
      .TENPIN_FIELD(AddPinToGrid, scale)
      .TENPIN_FIELD(AddPinToGrid, uiDraggableCamera)
      .TENPIN_OP(AddPinToGrid, refresh);
  // Has fields but no operation, unlike the two grid fillers.
  r.Add<AddItemToTable>("AddItemToTable")
      .TENPIN_FIELD(AddItemToTable, table)
      .TENPIN_FIELD(AddItemToTable, item)
      .TENPIN_FIELD(AddItemToTable, tableGobj)
      .TENPIN_FIELD(AddItemToTable, loc)
      .TENPIN_FIELD(AddItemToTable, scale);
  // Two view fields, and one operation for each of the balls, pins and back buttons.
  r.Add<PinSetSelection>("PinSetSelection")
      .TENPIN_FIELD(PinSetSelection, ballsView)
      .TENPIN_FIELD(PinSetSelection, pinsView)
      .TENPIN_OP(PinSetSelection, OnBallsButton)
      .TENPIN_OP(PinSetSelection, OnPinsButton)
      .TENPIN_OP(PinSetSelection, OnBackButton);
}
