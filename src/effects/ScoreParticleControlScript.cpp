#include "effects/ScoreParticleControlScript.h"

#include "engine/core/Engine.h"

void ScoreParticleControlScript::FireworksEnd() {
  timeline_.Run(fw, delays, durations, 0.0f, [this](size_t) { engine().Quit(0); });
}
