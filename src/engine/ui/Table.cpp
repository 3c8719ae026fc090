#include "engine/ui/Table.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

void Table::Reposition() {
  struct Cell {
    Transform* t;
    glm::vec2 size{0.0f};   // virtual pixels
    glm::vec2 pivot{0.5f};
  };
  std::vector<Cell> cells;
  for (Transform* child : transform().children()) {
    if (hideInactive && !child->gameObject().activeSelf()) continue;
    Cell c{child};
    if (Widget* w = child->gameObject().GetComponent<Widget>()) {
      c.size = w->ContentSize() * glm::abs(glm::vec2(child->localScale()));
      c.pivot = w->ContentPivot();
    }
    cells.push_back(c);
  }
  const size_t perRow = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(cells.size(), 1);
  const size_t rows = (cells.size() + perRow - 1) / perRow;
  std::vector<float> widths(perRow, 0.0f), heights(rows, 0.0f);
  for (size_t i = 0; i < cells.size(); ++i) {
    widths[i % perRow] = std::max(widths[i % perRow], cells[i].size.x);
    heights[i / perRow] = std::max(heights[i / perRow], cells[i].size.y);
  }
  std::vector<float> left(perRow, 0.0f), top(rows, 0.0f);
  for (size_t c = 1; c < perRow; ++c) left[c] = left[c - 1] + widths[c - 1] + 2.0f * padding.x;
  for (size_t r = 1; r < rows; ++r) top[r] = top[r - 1] - heights[r - 1] - 2.0f * padding.y;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    float x = left[i % perRow] + padding.x + c.pivot.x * c.size.x;
    float y = top[i / perRow] - padding.y - (1.0f - c.pivot.y) * c.size.y;
    float z = c.t->localPosition().z;
    c.t->SetLocalPosition({UiRoot::PixelsToUnits(x), UiRoot::PixelsToUnits(y), z});
  }
  size_ = {0.0f, 0.0f};
  for (size_t c = 0; c < perRow && !cells.empty(); ++c) size_.x += widths[c] + 2.0f * padding.x;
  for (size_t r = 0; r < rows; ++r) size_.y += heights[r] + 2.0f * padding.y;
}

void Table::Update() {
  if (!repositionNow) return;
  repositionNow = false;
  Reposition();
}

}  // namespace engine
