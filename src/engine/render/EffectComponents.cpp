#include "engine/render/EffectComponents.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterEffectComponents(ComponentRegistry& registry) {
  // Emit takes a count, so it is for code only: scene data fires bursts through `bursts`.
  registry.Add<ParticleSystem>("ParticleSystem")
      .TENPIN_FIELD(ParticleSystem, duration)
      .TENPIN_FIELD(ParticleSystem, loop)
      .TENPIN_FIELD(ParticleSystem, playOnAwake)
      .TENPIN_FIELD(ParticleSystem, startDelay)
      .TENPIN_FIELD(ParticleSystem, startLifetime)
      .TENPIN_FIELD(ParticleSystem, startSpeed)
      .TENPIN_FIELD(ParticleSystem, startSize)
      .TENPIN_FIELD(ParticleSystem, endSize)
      .TENPIN_FIELD(ParticleSystem, startColor)
      .TENPIN_FIELD(ParticleSystem, endColor)
      .TENPIN_FIELD(ParticleSystem, gravity)
      .TENPIN_FIELD(ParticleSystem, drag)
      .TENPIN_FIELD(ParticleSystem, emissionRate)
      .TENPIN_FIELD(ParticleSystem, bursts)
      .TENPIN_FIELD(ParticleSystem, shape)
      .TENPIN_FIELD(ParticleSystem, shapeAngle)
      .TENPIN_FIELD(ParticleSystem, shapeRadius)
      .TENPIN_FIELD(ParticleSystem, maxParticles)
      .TENPIN_FIELD(ParticleSystem, speedStretch)
      .TENPIN_FIELD(ParticleSystem, additive)
      .TENPIN_FIELD(ParticleSystem, worldSpace)
      .TENPIN_OP(ParticleSystem, Play)
      .TENPIN_OP(ParticleSystem, Stop)
      .TENPIN_OP(ParticleSystem, Clear);

  registry.Add<TrailRenderer>("TrailRenderer")
      .TENPIN_FIELD(TrailRenderer, time)
      .TENPIN_FIELD(TrailRenderer, startWidth)
      .TENPIN_FIELD(TrailRenderer, endWidth)
      .TENPIN_FIELD(TrailRenderer, startColor)
      .TENPIN_FIELD(TrailRenderer, endColor)
      .TENPIN_FIELD(TrailRenderer, minVertexDistance)
      .TENPIN_FIELD(TrailRenderer, emitting)
      .TENPIN_FIELD(TrailRenderer, additive)
      .TENPIN_FIELD(TrailRenderer, faceCamera)
      .TENPIN_FIELD(TrailRenderer, offset)
      .TENPIN_OP(TrailRenderer, StartEmitting)
      .TENPIN_OP(TrailRenderer, StopEmitting)
      .TENPIN_OP(TrailRenderer, Clear);

  registry.Add<ContactShadow>("ContactShadow")
      .TENPIN_FIELD(ContactShadow, radius)
      .TENPIN_FIELD(ContactShadow, strength)
      .TENPIN_FIELD(ContactShadow, reach)
      .TENPIN_FIELD(ContactShadow, levelFloor)
      .TENPIN_FIELD(ContactShadow, floorHeight);
}

}  // namespace engine
