#include "effects/FireworksControlScript.h"

#include "app/Utils.h"
#include "match/BowlingScript.h"

void FireworksControlScript::Awake() { bowlingScript = engine::Ref<BowlingScript>(Utils::getBowlingScript()); }

void FireworksControlScript::Start() {
  const size_t last = fw.empty() ? 0 : fw.size() - 1;
  // The show ends when the last effect of the list goes off, even while an earlier one still plays.
  timeline_.Run(fw, delays, durations, all_delay, [this, last](size_t i) {
    if (i != last) return;
    if (BowlingScript* bs = bowlingScript.get()) bs->FireworksEnd();
  });
}
