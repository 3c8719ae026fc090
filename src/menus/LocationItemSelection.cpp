/*
 * Makes a location item show its tick mark when its button is pressed. Awake connects the Button
 * on the same object to OnClick, and the function at the end registers both the item and the
 * window's component.
 */
#include "menus/LocationItemSelection.h"

#include "app/Manager.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "menus/MainMenuScript.h"

void LocationItemSelection::Awake() {
  manager = &Manager::Instance();
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    // The listener captures a Ref instead of the bare pointer and checks it at each press, so a
    // press that finds no item does nothing.
    engine::Ref<LocationItemSelection> self(this);
    button->AddListener([self] {
      if (LocationItemSelection* item = self.get()) item->OnClick();
    });
  }
}

void LocationItemSelection::OnClick() {
  if (engine::Sprite* tick = tickMark.get()) tick->gameObject().SetActive(true);
}

void RegisterLocationSelection(engine::ComponentRegistry& r) {
  r.Add<LocationItemSelection>("LocationItemSelection")
      .TENPIN_FIELD(LocationItemSelection, tickMark)
      .TENPIN_FIELD(LocationItemSelection, isFirstTime)
      .TENPIN_FIELD(LocationItemSelection, locName)
      .TENPIN_OP(LocationItemSelection, OnClick);
  r.Add<LocationSelectionScript>("LocationSelectionScript").TENPIN_FIELD(LocationSelectionScript, menuScript);
}
