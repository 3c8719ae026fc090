#include "menus/SettingsScript.h"

#include "engine/data/ComponentRegistry.h"

void SettingsScript::setupDetails(Manager* m) { manager = m; }

void RegisterSettingsComponents(engine::ComponentRegistry& r) {
  r.Add<SettingsScript>("SettingsScript");
}
