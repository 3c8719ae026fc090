#include "engine/tween/TweenComponents.h"

namespace engine {

void RegisterTweenComponents(ComponentRegistry&) {}

}  // namespace engine
