#pragma once
// The main menu's controller. For now it takes the Manager (creating it on a first run), brings the
// mixer to the stored music and sound switches, and opens the store pages and the share link; its
// windows come with the menu screens.

#include "app/Manager.h"
#include "engine/core/Component.h"

class MainMenuScript : public engine::Component {
 public:
  engine::Ref<Manager> manager;

  void Start() override;

  // Button targets.
  /// Opens this game's page in the store the build is for.
  void OnRateItButton();
  /// Opens the page of the maker's other bowling game in that store.
  void OnDownloadBowlingMervic();
  void OnShareWindow();
};
