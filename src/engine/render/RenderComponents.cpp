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
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("viewport", &Camera::viewport);

  r.Add<Sky>("Sky")
      .Field("year", &Sky::year)
      .Field("month", &Sky::month)
      .Field("day", &Sky::day)
      .Field("hour", &Sky::hour)
      .Field("latitude", &Sky::latitude)
      .Field("rayleighMultiplier", &Sky::rayleighMultiplier)
      .Field("mieMultiplier", &Sky::mieMultiplier)
      .Field("brightness", &Sky::brightness)
      .Field("contrast", &Sky::contrast)
      .Field("directionality", &Sky::directionality)
      .Field("haziness", &Sky::haziness)
      .Field("fogginess", &Sky::fogginess)
      .Field("sunMeshSize", &Sky::sunMeshSize)
      .Field("sunLightIntensity", &Sky::sunLightIntensity)
      .Field("ambientIntensity", &Sky::ambientIntensity)
      .Field("shadowStrength", &Sky::shadowStrength)
      .Field("skyMultiplier", &Sky::skyMultiplier)
      .Field("cloudMultiplier", &Sky::cloudMultiplier)
      .Field("cloudDensity", &Sky::cloudDensity)
      .Field("cloudSharpness", &Sky::cloudSharpness)
      .Field("cloudBrightness", &Sky::cloudBrightness);

  r.Add<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);

  r.Add<RenderSettings>("RenderSettings")
      .Field("ambientColor", &RenderSettings::ambientColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogFromSky", &RenderSettings::fogFromSky)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("shadowDistance", &RenderSettings::shadowDistance)
      .Field("shadowResolution", &RenderSettings::shadowResolution);

  r.Add<MeshFilter>("MeshFilter")
      .Field("shape", &MeshFilter::shape)
      .Field("size", &MeshFilter::size)
      .Field("segments", &MeshFilter::segments)
      .Field("inner", &MeshFilter::inner)
      .Field("profile", &MeshFilter::profile)
      .Field("cells", &MeshFilter::cells)
      .Field("tiling", &MeshFilter::tiling)
      .Field("seed", &MeshFilter::seed);

  r.Add<MeshRenderer>("MeshRenderer")
      .Field("materials", &MeshRenderer::materialNames)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);

  RegisterEffectComponents(r);
}

}  // namespace engine
