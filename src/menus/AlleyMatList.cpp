#include "menus/AlleyMatList.h"

void AlleyMatList::setupDetail() {}
