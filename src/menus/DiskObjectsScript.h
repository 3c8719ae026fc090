#pragma once
// On every disk model: the two parts that take a disk style's materials.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class DiskObjectsScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> outsideRing;
  engine::Ref<engine::GameObject> insideRing;
};
