#include "engine/tween/TweenComponents.h"

#include "engine/tween/PathFollower.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& registry) {
  registry.Add<PathFollower>("PathFollower")
      .TENPIN_FIELD(PathFollower, points)
      .TENPIN_FIELD(PathFollower, speed)
      .TENPIN_FIELD(PathFollower, duration)
      .TENPIN_FIELD(PathFollower, smooth)
      .TENPIN_FIELD(PathFollower, local)
      .TENPIN_FIELD(PathFollower, orientToPath)
      .TENPIN_FIELD(PathFollower, lookTime)
      .TENPIN_FIELD(PathFollower, mode)
      .TENPIN_FIELD(PathFollower, playOnStart)
      .TENPIN_FIELD(PathFollower, onArrive)
      .TENPIN_FIELD(PathFollower, arriveTarget)
      .TENPIN_OP(PathFollower, Play)
      .TENPIN_OP(PathFollower, Stop)
      .TENPIN_OP(PathFollower, Reset);
}

}  // namespace engine
