#include "menus/SettingsScript.h"

#include "app/Manager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Toggle.h"
#include "menus/ToogleObjectScript.h"

namespace {

bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
  engine::Toggle* t = toggle.get();
  return t && t->isOn;
}

// The screen setting its own toggles calls no handler: only the player's changes are stored.
void Show(const engine::Ref<engine::Toggle>& toggle, bool on) {
  if (engine::Toggle* t = toggle.get()) t->Set(on, false);
}

}  // namespace

void SettingsScript::Awake() { manager = &Manager::Instance(); }

void SettingsScript::Start() {
  if (detailsShown_) return;
  Show(noneButton, false);
  Show(bothButton, false);
  Show(tiltButton, false);
  Show(swipingButton, true);
}

void SettingsScript::setupDetails(Manager* m) {
  manager = m;
  detailsShown_ = true;
  if (!manager) return;
  Show(cameraFollowButton, manager->GetDestCameraMode() == Manager::Follow);
  Show(musicButton, manager->MusicOn());
  Show(soundFXButton, manager->SoundFxOn());
  Show(quickCountButton, manager->IsQuickCount());
  Show(antiAliasingButton, manager->IsAntiAliasing());
  const bool swipe = manager->isAllowedSwipe(), tilt = manager->isAllowedTilt();
  if (swipe && tilt) {
    Show(bothButton, true);
  } else if (swipe) {
    Show(swipingButton, true);
  } else if (tilt) {
    Show(tiltButton, true);
  } else {
    Show(noneButton, true);
  }
}

void SettingsScript::OnMusicButton() {
  if (manager && musicButton) manager->SetMusic(IsOn(musicButton));
}

void SettingsScript::OnSoundFXButton() {
  if (manager && soundFXButton) manager->SetSoundFx(IsOn(soundFXButton));
}

void SettingsScript::OnCameraFollowButton() {
  if (manager && cameraFollowButton)
    manager->SetDestCameraMode(IsOn(cameraFollowButton) ? Manager::Follow : Manager::Static);
}

void SettingsScript::OnQuickCountButton() {
  if (manager && quickCountButton) manager->SetQuickCount(IsOn(quickCountButton));
}

void SettingsScript::OnAntiAliasingButton() {
  if (manager && antiAliasingButton) manager->SetAntiAliasing(IsOn(antiAliasingButton));
}

// The group also calls the handler of the toggle that turns off: only the one turning on acts.
void SettingsScript::OnTiltButton() {
  if (!manager || !IsOn(tiltButton)) return;
  manager->SetAllowedTilt(true);
  manager->SetAllowedSwipe(false);
}

void SettingsScript::OnSwipingButton() {
  if (!manager || !IsOn(swipingButton)) return;
  manager->SetAllowedSwipe(true);
  manager->SetAllowedTilt(false);
}

void SettingsScript::OnNoneButton() {
  if (!manager || !IsOn(noneButton)) return;
  manager->SetAllowedSwipe(false);
  manager->SetAllowedTilt(false);
}

void SettingsScript::OnBothButton() {
  if (!manager || !IsOn(bothButton)) return;
  manager->SetAllowedSwipe(true);
  manager->SetAllowedTilt(true);
}

void RegisterSettingsComponents(engine::ComponentRegistry& r) {
  r.Add<SettingsScript>("SettingsScript")
      .TENPIN_FIELD(SettingsScript, noneButton)
      .TENPIN_FIELD(SettingsScript, swipingButton)
      .TENPIN_FIELD(SettingsScript, bothButton)
      .TENPIN_FIELD(SettingsScript, tiltButton)
      .TENPIN_FIELD(SettingsScript, musicButton)
      .TENPIN_FIELD(SettingsScript, soundFXButton)
      .TENPIN_FIELD(SettingsScript, cameraFollowButton)
      .TENPIN_FIELD(SettingsScript, quickCountButton)
      .TENPIN_FIELD(SettingsScript, antiAliasingButton)
      .TENPIN_OP(SettingsScript, OnMusicButton)
      .TENPIN_OP(SettingsScript, OnSoundFXButton)
      .TENPIN_OP(SettingsScript, OnCameraFollowButton)
      .TENPIN_OP(SettingsScript, OnQuickCountButton)
      .TENPIN_OP(SettingsScript, OnAntiAliasingButton)
      .TENPIN_OP(SettingsScript, OnTiltButton)
      .TENPIN_OP(SettingsScript, OnSwipingButton)
      .TENPIN_OP(SettingsScript, OnNoneButton)
      .TENPIN_OP(SettingsScript, OnBothButton);
  RegisterToogleObjectScript(r);
}
