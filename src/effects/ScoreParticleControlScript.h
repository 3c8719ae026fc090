#pragma once
// A timed effect list for a closing display that scene data may start: FireworksEnd switches each
// effect on after its delay and off after its duration, and the first effect to go off ends the
// application. Nothing happens until then.

#include <vector>

#include "effects/EffectTimeline.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ScoreParticleControlScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> fw;  ///< the effects, in order
  std::vector<float> delays;     ///< seconds before each effect comes on
  std::vector<float> durations;  ///< seconds each effect stays on

  /// Starts the effects; the first to go off quits the application.
  void FireworksEnd();

 private:
  EffectTimeline timeline_;
};
