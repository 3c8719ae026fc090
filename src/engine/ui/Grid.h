#pragma once
// Lays its children out in cells of one size: child i (counting the active ones, unless
// `hideInactive` is off) goes to column i % itemsPerLine and row i / itemsPerLine, at local
// (column * cellWidth, -row * cellHeight) virtual pixels from the grid's origin, rows going down.
// A child keeps its own z. The grid lays out when it starts, on Reposition(), and in the first
// Update after `repositionNow` is set (which clears it).

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class Grid : public Component {
 public:
  int itemsPerLine = 0;        ///< cells a row; 0 (or less) puts every child in one row
  float cellWidth = 200.0f;    ///< virtual pixels
  float cellHeight = 200.0f;   ///< virtual pixels
  bool hideInactive = true;    ///< inactive children take no cell (and are left where they are)
  bool sorted = false;         ///< children in order of name instead of the hierarchy's
  bool repositionNow = false;  ///< lay out in the next Update

  /// Places the children now.
  void Reposition();
  /// The children in layout order (active ones only with hideInactive).
  std::vector<Transform*> Items() const;
  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace engine
