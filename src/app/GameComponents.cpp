#include "app/GameComponents.h"

#include "app/DeviceTime.h"
#include "app/Manager.h"
#include "app/SettingManager.h"
#include "app/SoundManager.h"
#include "app/StartupScript.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "hud/InGameMenu.h"
#include "hud/ScoreTableScript.h"
#include "match/AutoPlayer.h"
#include "match/BallScript.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "menus/BallManager.h"
#include "menus/MainMenuScript.h"
#include "menus/PinManager.h"

void RegisterGameComponents(engine::ComponentRegistry& r) {
  // Services.
  r.Add<Manager>("Manager");
  r.Add<SettingManager>("SettingManager").Field("m_musicOn", &SettingManager::m_musicOn).Field("m_soundOn", &SettingManager::m_soundOn);
  r.Add<DeviceTime>("DeviceTime").Field("sky", &DeviceTime::sky);
  r.Add<StartupScript>("StartupScript");
  RegisterSoundComponents(r);
  // Match.
  RegisterBowlingScript(r);
  RegisterPinComponents(r);
  RegisterBallComponents(r);
  RegisterHudComponents(r);
  RegisterBannerComponents(r);
  RegisterAutoPlayer(r);
  // Menus and catalogues.
  r.Add<MainMenuScript>("MainMenuScript");
  r.Add<BallManager>("BallManager")
      .Field("effects", &BallManager::effects)
      .Field("effects_display", &BallManager::effects_display)
      .Field("names", &BallManager::names);
  r.Add<PinManager>("PinManager")
      .Field("mats", &PinManager::mats)
      .Field("colars", &PinManager::colars)
      .Field("effects", &PinManager::effects)
      .Field("names", &PinManager::names);
}

void RegisterGame(engine::Engine& engine) {
  RegisterGameComponents(engine.registry());
  content::RegisterGameContent(engine);
}
