#pragma once
// A round cylinder with flat ends along one of the object's axes.

#include "engine/physics/AxialCollider.h"

namespace engine {

class CylinderCollider : public AxialCollider {
 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;
};

}  // namespace engine
