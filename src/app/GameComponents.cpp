#include "app/GameComponents.h"

#include "app/DeviceTime.h"
#include "app/Manager.h"
#include "app/MyGameServicesScript.h"
#include "app/SettingManager.h"
#include "app/SoundManager.h"
#include "app/StartupScript.h"
#include "content/GameContent.h"
#include "effects/FireworksComponents.h"
#include "engine/core/Engine.h"
#include "hud/InGameMenu.h"
#include "hud/ScoreTableScript.h"
#include "match/AutoPlayer.h"
#include "match/BallScript.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "match/LaneNumberPlate.h"
#include "menus/AlleyMaterials.h"
#include "menus/BallManager.h"
#include "menus/CatalogueScreens.h"
#include "menus/GameModeScript.h"
#include "menus/MainMenuScript.h"
#include "menus/PinManager.h"
#include "menus/SettingsScript.h"

void RegisterGameComponents(engine::ComponentRegistry& r) {
  // Services.
  r.Add<Manager>("Manager");
  r.Add<MyGameServicesScript>("MyGameServicesScript");
  r.Add<SettingManager>("SettingManager")
      .TENPIN_FIELD(SettingManager, m_musicOn)
      .TENPIN_FIELD(SettingManager, m_soundOn);
  r.Add<DeviceTime>("DeviceTime").TENPIN_FIELD(DeviceTime, sky);
  r.Add<StartupScript>("StartupScript");
  RegisterSoundComponents(r);
  // Match.
  RegisterBowlingScript(r);
  RegisterPinComponents(r);
  RegisterBallComponents(r);
  RegisterHudComponents(r);
  RegisterBannerComponents(r);
  RegisterAutoPlayer(r);
  RegisterLaneNumberPlate(r);
  // Menus and catalogues.
  RegisterMainMenuComponents(r);
  RegisterGameModeComponents(r);
  RegisterSettingsComponents(r);
  RegisterCatalogueScreenComponents(r);
  RegisterAlleyMaterialComponents(r);
  RegisterFireworksComponents(r);
  r.Add<BallManager>("BallManager")
      .TENPIN_FIELD(BallManager, effects)
      .TENPIN_FIELD(BallManager, effects_display)
      .TENPIN_FIELD(BallManager, names);
  r.Add<PinManager>("PinManager")
      .TENPIN_FIELD(PinManager, mats)
      .TENPIN_FIELD(PinManager, colars)
      .TENPIN_FIELD(PinManager, effects)
      .TENPIN_FIELD(PinManager, names);
}

void RegisterGame(engine::Engine& engine) {
  RegisterGameComponents(engine.registry());
  content::RegisterGameContent(engine);
}
