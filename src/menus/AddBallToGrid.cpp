#include "menus/AddBallToGrid.h"

#include "app/Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menus/BallManager.h"
#include "menus/BallSelection.h"

void AddBallToGrid::Awake() {
  manager = &Manager::Instance();
  ballManager = engine::Ref<BallManager>(&BallManager::Instance());
}

void AddBallToGrid::refresh() {
  // The HUD may refresh a view that has never been opened, before this component woke.
  BallManager* balls = ballManager ? ballManager.get() : &BallManager::Instance();
  engine::Transform& parent = grid ? grid->transform() : transform();
  for (int i = 0; i < balls->count() && i < parent.childCount(); ++i)
    if (auto* item = parent.GetChild(i)->gameObject().GetComponent<BallSelection>()) item->refresh();
}
