// The location dressings of the show: each hides its location's daytime scenery at its start.

#include "effects/BeachFireworkSetupScript.h"
#include "effects/DesertFireworkSetupScript.h"
#include "effects/DomeFireworkSetupScript.h"
#include "effects/GardenFireworkSetupScript.h"
#include "effects/ScificFireworkSetupScript.h"
#include "effects/SkyIslandFireworkSetupScript.h"
#include "effects/SpaceFireworkSetupScript.h"
#include "effects/UnderseaFireworkSetupScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

void Hide(const engine::Ref<engine::GameObject>& obj) {
  if (engine::GameObject* o = obj.get()) o->SetActive(false);
}

void HideAll(const std::vector<engine::Ref<engine::GameObject>>& list) {
  for (const auto& obj : list) Hide(obj);
}

void FogOff(engine::Engine& engine) {
  for (engine::RenderSettings* s : engine.scene().FindObjectsOfType<engine::RenderSettings>()) s->fog = false;
}

}  // namespace

void BeachFireworkSetupScript::Start() {
  if (engine::GameObject* o = island.get(); o && !nightMat.empty())
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(engine().materials().Get(nightMat));
  Hide(sky);
  Hide(water);
  Hide(bowlingSet);
}

void DesertFireworkSetupScript::Start() {
  Hide(sky);
  Hide(bowlingSet);
}

void DomeFireworkSetupScript::Start() {
  HideAll(deactivedObjs);
  Hide(bowlingSet);
}

void GardenFireworkSetupScript::Start() {
  HideAll(deactivedObjs);
  Hide(bowlingSet);
}

void SkyIslandFireworkSetupScript::Start() {
  Hide(sky);
  Hide(light);
  Hide(bowlingSet);
}

void SpaceFireworkSetupScript::Start() {
  Hide(light);
  Hide(bowlingSet);
}

void ScificFireworkSetupScript::Start() {
  FogOff(engine());
  Hide(hallSetup);
  Hide(bowlingSet);
  if (engine::Camera* cam = mainCamera.get()) cam->backgroundColor = c;
}

void UnderseaFireworkSetupScript::Start() {
  FogOff(engine());
  Hide(waterFX);
  Hide(bowlingSet);
}
