/*
 * Keeps an item's tick mark in step with the Manager's mark for its style. Awake connects the
 * button; the first Update, setPinIdx and refresh read the mark, and OnClick flips the tick and
 * writes the result back. The preview methods hand the item's pin and picture to the catalogue
 * preview.
 */
#include "menus/PinSelection.h"

#include "app/Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "menus/CataloguePreview.h"
#include "menus/PinManager.h"

void PinSelection::Awake() {
  pinManager = engine::Ref<PinManager>(&PinManager::Instance());
  manager = &Manager::Instance();
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    engine::Ref<PinSelection> self(this);
    button->AddListener([self] {
      if (PinSelection* item = self.get()) item->OnClick();
    });
  }
}

void PinSelection::Update() {
  // Runs once per item. Later changes reach the tick through setPinIdx, refresh or OnClick, not by
  // polling each frame.
  if (!isFirstTime) return;
  ShowTick(mirror().isSelectedPin(pinIdx));
  isFirstTime = false;
}

Manager& PinSelection::mirror() {
  if (!manager) manager = &Manager::Instance();
  return *manager;
}

void PinSelection::ShowTick(bool on) {
  if (engine::Sprite* tick = tickMark.get()) tick->gameObject().SetActive(on);
}

void PinSelection::setPinIdx(int idx) {
  pinIdx = idx;
  ShowTick(mirror().isSelectedPin(pinIdx));
}

void PinSelection::OnClick() {
  engine::Sprite* tick = tickMark.get();
  // The tick on screen decides the flip: a visible one gives false, so 0 is stored. The stored
  // mark decides only when the item has no tick.
  const bool visible = tick ? !tick->gameObject().activeSelf() : !mirror().isSelectedPin(pinIdx);
  ShowTick(visible);
  mirror().setSelectedPin(pinIdx, visible ? 1 : 0);
}

void PinSelection::refresh() {
  if (gameObject().activeInHierarchy()) ShowTick(mirror().isSelectedPin(pinIdx));
}

engine::GameObject* PinSelection::pin() const {
  engine::Transform* t = transform().Find("pin");
  return t ? &t->gameObject() : nullptr;
}

void PinSelection::showPreview() { catalogue_preview::Show({previewRequest()}); }

catalogue_preview::Request PinSelection::previewRequest() {
  if (engine::Label* label = nameLabel.get()) {
    // With no styles the lookup would return a blank entry, so the label keeps its text instead.
    if (PinManager* pins = pinManager.get(); pins && pins->count() > 0) label->SetText(pins->getPinOptAtIdx(pinIdx).name);
  }
  return {pin(), catalogue_preview::Pose::Pin, preview.get()};
}
