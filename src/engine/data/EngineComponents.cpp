#include "engine/data/EngineComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  RegisterPhysicsComponents(r);
  RegisterTweenComponents(r);
  RegisterRenderComponents(r);
  RegisterAudioComponents(r);
  RegisterUiComponents(r);
}

}  // namespace engine
