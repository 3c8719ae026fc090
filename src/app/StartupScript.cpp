#include "app/StartupScript.h"

#include "app/Constants.h"
#include "app/MyGameServicesScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void StartupScript::Awake() {
  // It keeps listening after the main menu replaces the start-up scene.
  engine().DontDestroyOnLoad(&gameObject());
}

void StartupScript::OnEnable() {
  engine::Log::Info("OnEnable called");
  listener_ = engine().scenes().AddSceneLoadedListener(
      [this](const std::string& name, engine::LoadSceneMode mode) { OnSceneLoaded(name, mode); });
}

void StartupScript::OnDisable() {
  engine().scenes().RemoveSceneLoadedListener(listener_);
  listener_ = 0;
}

void StartupScript::Start() {
  // Each access creates its service, which then lives for the whole run. The profile, remote
  // configuration and analytics join this list as they are built.
  m_settings = &SettingManager::Instance();
  MyGameServicesScript::Instance();
  engine().scenes().LoadScene(std::string(App::Constants::MainMenuScene));
}

void StartupScript::OnSceneLoaded(const std::string& sceneName, engine::LoadSceneMode mode) {
  engine::Log::Info("OnSceneLoaded: " + sceneName);
  engine::Log::Info(engine::ToString(mode));
}
