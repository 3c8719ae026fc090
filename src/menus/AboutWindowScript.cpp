#include "menus/AboutWindowScript.h"

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"

#ifndef TENPIN_VERSION
#error "the build defines TENPIN_VERSION from the project's version"
#endif

const char* AboutWindowScript::Version() { return TENPIN_VERSION; }

void AboutWindowScript::OnEnable() {
  if (engine::Label* label = versionLabel.get())
    label->SetText(engine().localization().Get(versionKey) + " " + Version());
}

void RegisterAboutWindowScript(engine::ComponentRegistry& r) {
  r.Add<AboutWindowScript>("AboutWindowScript")
      .TENPIN_FIELD(AboutWindowScript, versionLabel)
      .TENPIN_FIELD(AboutWindowScript, versionKey);
}
