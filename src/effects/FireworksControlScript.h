#pragma once
// The show's timed sequence: switches each effect of `fw` on after its delay and off again after
// its duration, and when the last one goes off hands control back to the match controller. Acts
// once, at its start (when the show is switched on).

#include <vector>

#include "effects/EffectTimeline.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BowlingScript;

class FireworksControlScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> fw;  ///< the effects, in order
  std::vector<float> delays;     ///< seconds before each effect comes on, one per effect
  std::vector<float> durations;  ///< seconds each effect stays on, one per effect
  float all_delay = 0.0f;        ///< seconds added to every delay
  /// The match controller, found at creation; without one the effects simply play.
  engine::Ref<BowlingScript> bowlingScript;

  void Awake() override;
  void Start() override;

  /// Waits of the sequence still to run (for tools and tests).
  int pendingWaits() const { return timeline_.pending(); }

 private:
  EffectTimeline timeline_;
};
