#include "menus/SetupBallSelection.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menus/BallManager.h"
#include "menus/BallSelection.h"
#include "menus/DiskObjectsScript.h"

void SetupBallSelection::Start() {
  ballManager = engine::Ref<BallManager>(&BallManager::Instance());
  m_ballSelections.clear();
  std::function<void(engine::Transform&)> collect = [&](engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
      for (BallSelection* item : child->gameObject().GetComponents<BallSelection>())
        m_ballSelections.emplace_back(item);
      collect(*child);
    }
  };
  collect(transform());
  BallManager& balls = *ballManager.get();
  std::vector<catalogue_preview::Request> pictures;
  for (size_t idx = 0; idx < m_ballSelections.size(); ++idx) {
    BallSelection* item = m_ballSelections[idx].get();
    if (!item) continue;
    item->setBallIdx(static_cast<int>(idx));
    if (engine::Transform* ball = item->transform().Find("ball display")) {
      balls.setBallDiskOpt(&ball->gameObject(), nullptr, static_cast<int>(idx), true);
    } else if (engine::Transform* disk = item->transform().Find("disk display")) {
      if (auto* rings = disk->gameObject().GetComponent<DiskObjectsScript>())
        balls.setBallDiskOpt(rings->outsideRing.get(), rings->insideRing.get(), static_cast<int>(idx), true);
    }
    pictures.push_back(item->previewRequest());
  }
  catalogue_preview::Show(pictures);
}
