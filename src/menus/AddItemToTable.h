#pragma once
// Fills a table with six copies of an item template when it starts, each at the given scale and
// height, and lets the table lay them out.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Template.h"

namespace engine {
class GameObject;
class Table;
}

class AddItemToTable : public engine::Component {
 public:
  engine::Ref<engine::Table> table;           ///< lays the copies out
  engine::TemplateRef item;                   ///< the item template
  engine::Ref<engine::GameObject> tableGobj;  ///< the copies' parent (the table's object)
  glm::vec3 loc{0.0f};                        ///< only y is used: the copies' world height
  float scale = 1.0f;                         ///< the copies' local scale on all axes

  /// How many copies a table gets.
  static constexpr int kCopies = 6;

  void Start() override;
};
