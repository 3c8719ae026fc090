#include "menus/AddPinToGrid.h"

#include <algorithm>

#include "app/Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Grid.h"
#include "menus/CataloguePreview.h"
#include "menus/PinManager.h"
#include "menus/PinSelection.h"

void AddPinToGrid::Awake() {
  manager = &Manager::Instance();
  pinManager = engine::Ref<PinManager>(&PinManager::Instance());
}

void AddPinToGrid::Start() {
  engine::Log::Info("AddItemToGrid.Start");
  manager->printSelectedPin();
  engine::Transform& parent = grid ? grid->transform() : transform();
  PinManager* pins = pinManager.get();
  const int n = std::min(pins ? pins->count() : 0, parent.childCount());
  engine::Grid* layout = g ? g.get() : gameObject().GetComponent<engine::Grid>();
  if (layout) {
    layout->itemsPerLine = (n + 1) / 2;  // two rows
    layout->Reposition();
  } else {
    engine::Log::Warning("AddPinToGrid '" + gameObject().name() + "': no grid to lay the pins out");
  }
  items.clear();
  std::vector<catalogue_preview::Request> pictures;
  for (int i = 0; i < n; ++i) {
    engine::GameObject& child = parent.GetChild(i)->gameObject();
    engine::Transform* pin = child.transform().Find("pin");
    if (!pin || !pins) continue;
    items.emplace_back(&child);
    PinSelection* item = child.GetComponent<PinSelection>();
    if (item) item->setPinIdx(static_cast<int>(items.size()) - 1);
    pins->setPinOpt(&pin->gameObject(), i);
    if (item) pictures.push_back(item->previewRequest());
  }
  catalogue_preview::Show(pictures);
}

void AddPinToGrid::refresh() {
  PinManager* pins = pinManager ? pinManager.get() : &PinManager::Instance();
  engine::Transform& parent = grid ? grid->transform() : transform();
  for (int i = 0; i < pins->count() && i < parent.childCount(); ++i)
    if (auto* item = parent.GetChild(i)->gameObject().GetComponent<PinSelection>()) item->refresh();
}
