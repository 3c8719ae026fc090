#pragma once
// The banner that pops up, before the first ball of each frame in single play, the frame about to
// be bowled and the player's score so far.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "hud/PopUp.h"

namespace engine {
class Label;
}

class FramePromptScript : public PopUp {
 public:
  engine::Ref<engine::GameObject> frameGroup;  ///< the object that pops up
  engine::Ref<engine::GameObject> effect;      ///< optional, switched off once grown
  engine::Ref<engine::Label> m_scoreLabel;     ///< the score so far
  engine::Ref<engine::Label> m_frameLabel;     ///< the frame number

  /// Pops up frame `frame` (1-10) and the total `score` (0-300), both in decimal.
  void Show(int frame, int score);
  /// Starts the shrink and switches the effect off.
  void scaleUpToFunc() override;

 protected:
  engine::GameObject* animated() const override { return frameGroup.get(); }
};
