#include "engine/tween/TweenComponents.h"

#include "engine/tween/PathFollower.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry& registry) {
  registry.Add<PathFollower>("PathFollower")
      .Field("points", &PathFollower::points)
      .Field("speed", &PathFollower::speed)
      .Field("duration", &PathFollower::duration)
      .Field("smooth", &PathFollower::smooth)
      .Field("local", &PathFollower::local)
      .Field("orientToPath", &PathFollower::orientToPath)
      .Field("lookTime", &PathFollower::lookTime)
      .Field("mode", &PathFollower::mode)
      .Field("playOnStart", &PathFollower::playOnStart)
      .Field("onArrive", &PathFollower::onArrive)
      .Field("arriveTarget", &PathFollower::arriveTarget)
      .Op("Play", &PathFollower::Play)
      .Op("Stop", &PathFollower::Stop)
      .Op("Reset", &PathFollower::Reset);
}

}  // namespace engine
