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

void StartupScript::CreateServices() {
  SettingManager::Instance();
  // AnalyticManager, PlayerProfile and ConfigManager come here, in that order, as they are built.
  MyGameServicesScript::Instance();
}

void StartupScript::Start() {
  // Each access creates its service, which then lives for the whole run. The sound manager is the
  // start-up scene's own object; Manager comes with the main menu, at its first use.
  CreateServices();
  m_settings = &SettingManager::Instance();
  m_gameService = &MyGameServicesScript::Instance();
  engine().scenes().LoadScene(std::string(App::Constants::MainMenuScene));
}

void StartupScript::OnSceneLoaded(const std::string& sceneName, engine::LoadSceneMode mode) {
  engine::Log::Info("OnSceneLoaded: " + sceneName);
  engine::Log::Info(engine::ToString(mode));
}
