#include "engine/physics/BuiltShape.h"

#include <btBulletCollisionCommon.h>

namespace engine {

// Out of line: the Bullet types are complete only here.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

}  // namespace engine
