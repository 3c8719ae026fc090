#include "menus/AddPinToGrid.h"

void AddPinToGrid::refresh() {}
