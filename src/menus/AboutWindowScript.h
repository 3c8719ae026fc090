#pragma once
// The about window's version line: the localised word for "version" followed by the program's
// version (the project's version in the build), written into the label when the window opens.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
class Label;
}

class AboutWindowScript : public engine::Component {
 public:
  engine::Ref<engine::Label> versionLabel;
  std::string versionKey = "VERSION";  ///< localisation key of the word before the number

  /// The version of this build, "1.0.0".
  static const char* Version();

  void OnEnable() override;
};

void RegisterAboutWindowScript(engine::ComponentRegistry& registry);
