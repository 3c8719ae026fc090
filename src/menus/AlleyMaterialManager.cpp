#include "menus/AlleyMaterialManager.h"

#include <algorithm>
#include <utility>

#include "app/Constants.h"
#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

AlleyMaterialManager* AlleyMaterialManager::InScene() {
  if (AlleyMaterialManager* live = liveInstance()) return live;
  engine::Engine* e = engine::Engine::Current();
  if (!e || e->scene().FindObjectsOfType<AlleyMaterialManager>().empty()) return nullptr;
  return mInstance();
}

void AlleyMaterialManager::Awake() {
  manager = &Manager::Instance();
  for (const std::string& name : m_mats)
    if (!engine().materials().Knows(name))
      engine::Log::Warning("AlleyMaterialManager: no material is called '" + name + "'");
  init();
  loadSceneMats();
}

void AlleyMaterialManager::Start() {
  engine::Log::Info("AlleyMaterialManager.Start");
  setActiveSceneMat();
}

void AlleyMaterialManager::init() {
  m_defaultMats.clear();
  m_currentMats.clear();
  for (const Constants::Location& l : Constants::Locations)
    m_defaultMats.emplace(std::string(l.scene), std::string(l.defaultMaterial));
  m_numScenes = static_cast<int>(m_defaultMats.size());
  m_currentMats = m_defaultMats;
}

void AlleyMaterialManager::loadSceneMats() {
  for (const Constants::Location& l : Constants::Locations) loadEachSceneMat(std::string(l.scene));
}

void AlleyMaterialManager::loadEachSceneMat(const std::string& scene) {
  const std::string key = keyOf(scene);
  engine::PreferenceStore& prefs = engine().prefs();
  if (!prefs.HasKey(key)) return;
  const std::string stored = prefs.GetString(key);
  if (offers(stored)) {
    m_currentMats[scene] = stored;
    return;
  }
  // A name from an older or edited store: the location keeps its default, the store is left alone.
  engine::Log::Warning("AlleyMaterialManager: '" + key + "' names no alley material of this scene ('" + stored +
                       "'); keeping '" + m_currentMats[scene] + "'");
}

void AlleyMaterialManager::setAlleyOpt(const std::string& matName) {
  engine::GameObject* alley = m_sceneAlley.get();
  if (!alley) {
    engine::Log::Warning("MISSING: please assign alley to Player");
    return;
  }
  if (!offers(matName)) return;
  auto* renderer = alley->GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::Log::Warning("AlleyMaterialManager: the alley '" + alley->name() + "' has no renderer");
    return;
  }
  std::vector<engine::MaterialRef> list = renderer->sharedMaterials();
  engine::MaterialRef material = engine().materials().Get(matName);
  if (list.empty())
    list.push_back(std::move(material));
  else
    list[0] = std::move(material);
  renderer->SetSharedMaterials(std::move(list));
  saveActiveSceneAlleyMat(matName);
}

void AlleyMaterialManager::setActiveSceneMat() { setAlleyOpt(getActiveSceneMat()); }

std::string AlleyMaterialManager::getActiveSceneMat() const {
  auto it = m_currentMats.find(activeScene());
  return it == m_currentMats.end() ? std::string() : it->second;
}

void AlleyMaterialManager::resetCurrentScene() {
  const std::string scene = activeScene();
  auto it = m_defaultMats.find(scene);
  if (it == m_defaultMats.end()) return;  // not a location: there is no default to go back to
  m_currentMats[scene] = it->second;
  setAlleyOpt(it->second);
}

std::string AlleyMaterialManager::getSceneFromKey(const std::string& key) {
  std::string scene, rest;
  Utils::split2Fields(key, Constants::ColonSeparator, scene, rest);
  return scene;
}

std::string AlleyMaterialManager::keyOf(const std::string& scene) {
  return Utils::format2Fields(scene, Constants::ColonSeparator, std::string(Constants::Material));
}

void AlleyMaterialManager::saveActiveSceneAlleyMat(const std::string& matName) {
  const std::string scene = activeScene();
  m_currentMats[scene] = matName;
  engine().prefs().SetString(keyOf(scene), matName);
}

std::string AlleyMaterialManager::activeScene() const { return engine().scenes().activeSceneName(); }

bool AlleyMaterialManager::offers(const std::string& matName) const {
  return !matName.empty() && std::find(m_mats.begin(), m_mats.end(), matName) != m_mats.end();
}
