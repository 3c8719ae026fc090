#include "effects/FireworksComponents.h"

#include "effects/BeachFireworkSetupScript.h"
#include "effects/BowlingScriptLink.h"
#include "effects/DesertFireworkSetupScript.h"
#include "effects/DomeFireworkSetupScript.h"
#include "effects/FireworkGeneratorScript.h"
#include "effects/FireworkModeScript.h"
#include "effects/FireworksControlScript.h"
#include "effects/GardenFireworkSetupScript.h"
#include "effects/MasterFireworkControl.h"
#include "effects/ScificFireworkSetupScript.h"
#include "effects/ScoreParticleControlScript.h"
#include "effects/SkyIslandFireworkSetupScript.h"
#include "effects/SpaceFireworkSetupScript.h"
#include "effects/UnderseaFireworkSetupScript.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"

void RegisterFireworksComponents(engine::ComponentRegistry& r) {
  r.Add<FireworksControlScript>("FireworksControlScript")
      .TENPIN_FIELD(FireworksControlScript, fw)
      .TENPIN_FIELD(FireworksControlScript, delays)
      .TENPIN_FIELD(FireworksControlScript, durations)
      .TENPIN_FIELD(FireworksControlScript, all_delay);
  // Without its controller the generator never asks for the end-of-game screen: such a file fails
  // to load instead.
  r.Add<FireworkGeneratorScript>("FireworkGeneratorScript")
      .TENPIN_FIELD(FireworkGeneratorScript, bowlingScript)
      .Required()
      .TENPIN_FIELD(FireworkGeneratorScript, firework_sound)
      .TENPIN_FIELD(FireworkGeneratorScript, createThis)
      .TENPIN_FIELD(FireworkGeneratorScript, fireworkExtra)
      .TENPIN_FIELD(FireworkGeneratorScript, thisManyTimes)
      .TENPIN_FIELD(FireworkGeneratorScript, overThisTime)
      .TENPIN_FIELD(FireworkGeneratorScript, xWidth)
      .TENPIN_FIELD(FireworkGeneratorScript, yWidth)
      .TENPIN_FIELD(FireworkGeneratorScript, zWidth)
      .TENPIN_FIELD(FireworkGeneratorScript, xRotMax)
      .TENPIN_FIELD(FireworkGeneratorScript, yRotMax)
      .TENPIN_FIELD(FireworkGeneratorScript, zRotMax)
      .TENPIN_FIELD(FireworkGeneratorScript, allUseSameRotation)
      .TENPIN_FIELD(FireworkGeneratorScript, detachToWorld)
      .TENPIN_FIELD(FireworkGeneratorScript, score)
      .TENPIN_FIELD(FireworkGeneratorScript, waitTimeToStartFirework);
  r.Add<BowlingScriptLink>("BowlingScriptLink");
  r.Add<MasterFireworkControl>("MasterFireworkControl")
      .TENPIN_FIELD(MasterFireworkControl, firework_less_100)
      .TENPIN_FIELD(MasterFireworkControl, firework_100_200)
      .TENPIN_FIELD(MasterFireworkControl, firework_200_300)
      .TENPIN_FIELD(MasterFireworkControl, firework_less_100_fast)
      .TENPIN_FIELD(MasterFireworkControl, firework_100_200_fast)
      .TENPIN_FIELD(MasterFireworkControl, firework_200_300_fast);
  r.Add<FireworkModeScript>("FireworkModeScript")
      .TENPIN_FIELD(FireworkModeScript, firework_lights)
      .TENPIN_FIELD(FireworkModeScript, normal_lights)
      .TENPIN_FIELD(FireworkModeScript, firework_setups)
      .TENPIN_FIELD(FireworkModeScript, firework)
      .TENPIN_FIELD(FireworkModeScript, firework_reward)
      .TENPIN_FIELD(FireworkModeScript, waitTimeToStartFirework);
  r.Add<ScoreParticleControlScript>("ScoreParticleControlScript")
      .TENPIN_FIELD(ScoreParticleControlScript, fw)
      .TENPIN_FIELD(ScoreParticleControlScript, delays)
      .TENPIN_FIELD(ScoreParticleControlScript, durations)
      .TENPIN_OP(ScoreParticleControlScript, FireworksEnd);

  // The location dressings.
  r.Add<BeachFireworkSetupScript>("BeachFireworkSetupScript")
      .TENPIN_FIELD(BeachFireworkSetupScript, island)
      .TENPIN_FIELD(BeachFireworkSetupScript, nightMat)
      .TENPIN_FIELD(BeachFireworkSetupScript, water)
      .TENPIN_FIELD(BeachFireworkSetupScript, sky)
      .TENPIN_FIELD(BeachFireworkSetupScript, bowlingSet);
  r.Add<DesertFireworkSetupScript>("DesertFireworkSetupScript")
      .TENPIN_FIELD(DesertFireworkSetupScript, nightMat)
      .TENPIN_FIELD(DesertFireworkSetupScript, sky)
      .TENPIN_FIELD(DesertFireworkSetupScript, bowlingSet);
  r.Add<DomeFireworkSetupScript>("DomeFireworkSetupScript")
      .TENPIN_FIELD(DomeFireworkSetupScript, deactivedObjs)
      .Required()
      .TENPIN_FIELD(DomeFireworkSetupScript, bowlingSet);
  r.Add<GardenFireworkSetupScript>("GardenFireworkSetupScript")
      .TENPIN_FIELD(GardenFireworkSetupScript, deactivedObjs)
      .Required()
      .TENPIN_FIELD(GardenFireworkSetupScript, bowlingSet);
  r.Add<SkyIslandFireworkSetupScript>("SkyIslandFireworkSetupScript")
      .TENPIN_FIELD(SkyIslandFireworkSetupScript, light)
      .TENPIN_FIELD(SkyIslandFireworkSetupScript, bowlingSet)
      .TENPIN_FIELD(SkyIslandFireworkSetupScript, sky);
  r.Add<SpaceFireworkSetupScript>("SpaceFireworkSetupScript")
      .TENPIN_FIELD(SpaceFireworkSetupScript, light)
      .TENPIN_FIELD(SpaceFireworkSetupScript, bowlingSet);
  r.Add<ScificFireworkSetupScript>("ScificFireworkSetupScript")
      .TENPIN_FIELD(ScificFireworkSetupScript, hallSetup)
      .TENPIN_FIELD(ScificFireworkSetupScript, bowlingSet)
      .TENPIN_FIELD(ScificFireworkSetupScript, mainCamera)
      .TENPIN_FIELD(ScificFireworkSetupScript, c);
  r.Add<UnderseaFireworkSetupScript>("UnderseaFireworkSetupScript")
      .TENPIN_FIELD(UnderseaFireworkSetupScript, waterFX)
      .TENPIN_FIELD(UnderseaFireworkSetupScript, bowlingSet);
}
