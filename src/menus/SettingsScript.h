#pragma once
// The settings window of the pause menu: toggles for music, sound effects, the destination camera's
// follow mode, the quick count, the anti-aliasing and the throw control mode. It keeps nothing itself: it reads the
// Manager when opened and writes every change straight back through the Manager's setters.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Manager;
namespace engine {
class ComponentRegistry;
class Toggle;
}

class SettingsScript : public engine::Component {
 public:
  // The four control modes are one exclusive group of toggles (scene data).
  engine::Ref<engine::Toggle> noneButton;     ///< neither swipe nor tilt
  engine::Ref<engine::Toggle> swipingButton;  ///< swipe only
  engine::Ref<engine::Toggle> bothButton;     ///< swipe and tilt
  engine::Ref<engine::Toggle> tiltButton;     ///< tilt only
  engine::Ref<engine::Toggle> musicButton;
  engine::Ref<engine::Toggle> soundFXButton;
  /// On: the destination camera follows the ball; off: it stands still.
  engine::Ref<engine::Toggle> cameraFollowButton;
  /// On: the pins are counted as soon as they are at rest.
  engine::Ref<engine::Toggle> quickCountButton;
  /// On: the outlines of what moves in the world are smoothed, from the next frame.
  engine::Ref<engine::Toggle> antiAliasingButton;
  Manager* manager = nullptr;  ///< not owned

  void Awake() override;
  void Start() override;

  /// Called by the HUD each time it opens the window, before showing it: the toggles take the
  /// Manager's settings (without storing anything).
  void setupDetails(Manager* m);

  // Change handlers of the toggles: each stores what the player chose.
  void OnMusicButton();
  void OnSoundFXButton();
  void OnCameraFollowButton();
  void OnQuickCountButton();
  void OnAntiAliasingButton();
  void OnTiltButton();
  void OnSwipingButton();
  void OnNoneButton();
  void OnBothButton();

 private:
  /// setupDetails ran before the first frame: Start must not put the toggles back to its defaults.
  bool detailsShown_ = false;
};

/// Registers SettingsScript and the settings window's small components.
void RegisterSettingsComponents(engine::ComponentRegistry& registry);
