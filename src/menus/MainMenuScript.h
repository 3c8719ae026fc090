#pragma once
// The main menu's controller. For now it takes the Manager (creating it on a first run) and brings
// the mixer to the stored music and sound switches; its windows come with the menu screens.

#include "app/Manager.h"
#include "engine/core/Component.h"

class MainMenuScript : public engine::Component {
 public:
  engine::Ref<Manager> manager;

  void Start() override;
};
