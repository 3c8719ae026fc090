#pragma once
// The only game component of the start-up scene: brings the long-lived services into being, hands
// over to the main menu, and logs every later scene load.

#include "app/SettingManager.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class StartupScript : public engine::Component {
 public:
  engine::Ref<SettingManager> m_settings;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnSceneLoaded(const std::string& sceneName, engine::LoadSceneMode mode);

 private:
  int listener_ = 0;
};
