#include "menus/BallManager.h"

BallOption::BallOption(std::string o, std::string i, engine::TemplateRef e, std::string n)
    : matBallOutsideRing(std::move(o)), matInsideRing(std::move(i)), effect(std::move(e)), name(std::move(n)),
      is_ball(matInsideRing.empty()) {}
void BallManager::Awake() {}
void BallManager::Start() {}
const BallOption& BallManager::getBallOptAtIdx(int idx) const {
  static const BallOption none;
  return idx >= 0 && idx < static_cast<int>(m_balls.size()) ? m_balls[idx] : (m_balls.empty() ? none : m_balls[0]);
}
int BallManager::getStartBallIdx() { return 0; }
int BallManager::getNexBallIdx() { return 0; }
void BallManager::setBallDiskOpt(engine::GameObject*, engine::GameObject*, int, bool) {}
void BallManager::reloadSelection() {}
void BallManager::saveSelection() {}
void BallManager::loadSelection() {}
void BallManager::getMarkedSelected(std::vector<int>& ids) const { ids = m_selectedIds; }
