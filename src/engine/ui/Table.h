#pragma once
// Lays its children out as a table, top to bottom from the table's origin: `columns` children a
// row, every column as wide as its widest child and every row as tall as its tallest, each cell
// with `padding` around its child. A child's size is its Widget's (times its local scale; a child
// without a widget is a point), and the child is placed so that its rectangle's top-left corner
// sits at its cell's, inside the padding. The table lays out when it starts, on Reposition(), and
// in the first Update after `repositionNow` is set.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class Table : public Component {
 public:
  int columns = 0;                 ///< children a row; 0 (or less) puts them all in one row
  glm::vec2 padding{0.0f, 0.0f};  ///< virtual pixels on each side of a cell's child, x and y
  bool hideInactive = true;        ///< inactive children take no cell
  bool repositionNow = false;      ///< lay out in the next Update

  /// Places the children now.
  void Reposition();
  /// The table's width and height after the last Reposition, virtual pixels.
  glm::vec2 tableSize() const { return size_; }
  void Start() override { Reposition(); }
  void Update() override;

 private:
  glm::vec2 size_{0.0f};
};

}  // namespace engine
