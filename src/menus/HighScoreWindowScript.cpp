/*
 * Fills the high-score window's labels from the Manager. Enabling the component runs Refresh,
 * which pairs locations and labels by index, looks each location up in the Manager's slot table
 * and writes the number stored for it.
 */
#include "menus/HighScoreWindowScript.h"

#include <algorithm>

#include "app/Manager.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Label.h"

void HighScoreWindowScript::OnEnable() { Refresh(); }

void HighScoreWindowScript::Refresh() {
  Manager& m = Manager::Instance();
  // Stopping at the shorter list keeps both indexings in range: 7 locations with 5 labels fill
  // labels 0 to 4.
  const size_t n = std::min(locations.size(), scoreLabels.size());
  if (locations.size() != scoreLabels.size())
    engine::Log::Warning("HighScoreWindowScript: " + std::to_string(locations.size()) + " locations but " +
                         std::to_string(scoreLabels.size()) + " labels; the extra ones stay as they are");
  const auto& slots = Manager::ScoreSlots();
  for (size_t i = 0; i < n; ++i) {
    engine::Label* label = scoreLabels[i].get();
    if (!label) continue;
    auto slot = std::find_if(slots.begin(), slots.end(),
                             [&](const Manager::ScoreSlot& s) { return s.scene == locations[i]; });
    if (slot == slots.end()) {
      engine::Log::Warning("HighScoreWindowScript: \"" + locations[i] + "\" is not a location");
      continue;
    }
    // The slot holds a pointer to a Manager member, not a number, so the score is read afresh at
    // each refresh.
    label->SetText(std::to_string(m.*(slot->field)));
  }
}

void RegisterHighScoreWindowScript(engine::ComponentRegistry& r) {
  r.Add<HighScoreWindowScript>("HighScoreWindowScript")
      .TENPIN_FIELD(HighScoreWindowScript, locations)
      .TENPIN_FIELD(HighScoreWindowScript, scoreLabels)
      .TENPIN_OP(HighScoreWindowScript, Refresh);
}
