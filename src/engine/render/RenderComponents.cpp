#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/EffectComponents.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& r) {
  r.Add<Camera>("Camera")
      .TENPIN_FIELD(Camera, fieldOfView)
      .TENPIN_FIELD(Camera, nearClipPlane)
      .TENPIN_FIELD(Camera, farClipPlane)
      .TENPIN_FIELD(Camera, orthographic)
      .TENPIN_FIELD(Camera, orthographicSize)
      .TENPIN_FIELD(Camera, depth)
      .TENPIN_FIELD(Camera, clearFlags)
      .TENPIN_FIELD(Camera, backgroundColor)
      .TENPIN_FIELD(Camera, cullingMask)
      .TENPIN_FIELD(Camera, viewport);

  r.Add<Sky>("Sky")
      .TENPIN_FIELD(Sky, year)
      .TENPIN_FIELD(Sky, month)
      .TENPIN_FIELD(Sky, day)
      .TENPIN_FIELD(Sky, hour)
      .TENPIN_FIELD(Sky, latitude)
      .TENPIN_FIELD(Sky, rayleighMultiplier)
      .TENPIN_FIELD(Sky, mieMultiplier)
      .TENPIN_FIELD(Sky, brightness)
      .TENPIN_FIELD(Sky, contrast)
      .TENPIN_FIELD(Sky, directionality)
      .TENPIN_FIELD(Sky, haziness)
      .TENPIN_FIELD(Sky, fogginess)
      .TENPIN_FIELD(Sky, sunMeshSize)
      .TENPIN_FIELD(Sky, sunLightIntensity)
      .TENPIN_FIELD(Sky, ambientIntensity)
      .TENPIN_FIELD(Sky, shadowStrength)
      .TENPIN_FIELD(Sky, skyMultiplier)
      .TENPIN_FIELD(Sky, cloudMultiplier)
      .TENPIN_FIELD(Sky, cloudDensity)
      .TENPIN_FIELD(Sky, cloudSharpness)
      .TENPIN_FIELD(Sky, cloudBrightness);

  r.Add<Light>("Light")
      .TENPIN_FIELD(Light, color)
      .TENPIN_FIELD(Light, intensity)
      .TENPIN_FIELD(Light, shadows)
      .TENPIN_FIELD(Light, shadowStrength);

  r.Add<RenderSettings>("RenderSettings")
      .TENPIN_FIELD(RenderSettings, ambientColor)
      .TENPIN_FIELD(RenderSettings, fog)
      .TENPIN_FIELD(RenderSettings, fogMode)
      .TENPIN_FIELD(RenderSettings, fogColor)
      .TENPIN_FIELD(RenderSettings, fogFromSky)
      .TENPIN_FIELD(RenderSettings, fogStart)
      .TENPIN_FIELD(RenderSettings, fogEnd)
      .TENPIN_FIELD(RenderSettings, fogDensity)
      .TENPIN_FIELD(RenderSettings, shadowDistance)
      .TENPIN_FIELD(RenderSettings, shadowResolution);

  r.Add<MeshFilter>("MeshFilter")
      .TENPIN_FIELD(MeshFilter, shape)
      .TENPIN_FIELD(MeshFilter, size)
      .TENPIN_FIELD(MeshFilter, segments)
      .TENPIN_FIELD(MeshFilter, inner)
      .TENPIN_FIELD(MeshFilter, profile)
      .TENPIN_FIELD(MeshFilter, cells)
      .TENPIN_FIELD(MeshFilter, tiling)
      .TENPIN_FIELD(MeshFilter, seed);

  r.Add<MeshRenderer>("MeshRenderer")
      .Field("materials", &MeshRenderer::materialNames)
      .TENPIN_FIELD(MeshRenderer, castShadows)
      .TENPIN_FIELD(MeshRenderer, receiveShadows)
      .TENPIN_FIELD(MeshRenderer, anisotropy);

  RegisterEffectComponents(r);
}

}  // namespace engine
