#include "menus/AddBallToGrid.h"

void AddBallToGrid::refresh() {}
