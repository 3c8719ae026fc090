#pragma once
// A cylinder with half-sphere ends along one of the object's axes. Its height is the full length
// from end to end, caps included (at least twice the radius).

#include "engine/physics/AxialCollider.h"

namespace engine {

class CapsuleCollider : public AxialCollider {
 protected:
  BuiltShape BuildShape(const ShapeRequest& request) const override;
};

}  // namespace engine
