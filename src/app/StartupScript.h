#pragma once
// The only game component of the start-up scene: brings the long-lived services into being, hands
// over to the main menu, and logs every later scene load.

#include "app/MyGameServicesScript.h"
#include "app/SettingManager.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class StartupScript : public engine::Component {
 public:
  engine::Ref<SettingManager> m_settings;
  // The analytics, the player profile and the remote configuration join here as they are built,
  // in that order between the settings and the game services.
  engine::Ref<MyGameServicesScript> m_gameService;

  /// Brings the run's long-lived services into being (each access creates its service once); the
  /// program calls it too when it starts straight in another scene.
  static void CreateServices();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnSceneLoaded(const std::string& sceneName, engine::LoadSceneMode mode);

 private:
  int listener_ = 0;
};
