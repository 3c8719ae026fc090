#include "engine/render/EffectComponents.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
void RegisterEffectComponents(ComponentRegistry& registry) {
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<TrailRenderer>("TrailRenderer");
}
}  // namespace engine
