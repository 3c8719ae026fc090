#include "engine/ui/Grid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRoot.h"

namespace engine {

std::vector<Transform*> Grid::Items() const {
  std::vector<Transform*> items;
  for (Transform* child : transform().children())
    if (!hideInactive || child->gameObject().activeSelf()) items.push_back(child);
  if (sorted)
    std::stable_sort(items.begin(), items.end(),
                     [](Transform* a, Transform* b) { return a->gameObject().name() < b->gameObject().name(); });
  return items;
}

void Grid::Reposition() {
  std::vector<Transform*> items = Items();
  for (size_t i = 0; i < items.size(); ++i) {
    size_t column = itemsPerLine > 0 ? i % static_cast<size_t>(itemsPerLine) : i;
    size_t row = itemsPerLine > 0 ? i / static_cast<size_t>(itemsPerLine) : 0;
    float z = items[i]->localPosition().z;
    items[i]->SetLocalPosition({UiRoot::PixelsToUnits(static_cast<float>(column) * cellWidth),
                                -UiRoot::PixelsToUnits(static_cast<float>(row) * cellHeight), z});
  }
}

void Grid::Update() {
  if (!repositionNow) return;
  repositionNow = false;
  Reposition();
}

}  // namespace engine
