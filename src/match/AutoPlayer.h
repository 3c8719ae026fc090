#pragma once
// A built-in player for demos, soak runs and tests (`tenpin --autoplay`): it swipes every ball
// that waits on the launch spot with human-like variation (sometimes sliding the ball first), and
// taps tap-to-play when that control shows. It plays through the real input queue, exactly as a
// finger would, so every throw goes through the game's own gesture rules.
//
// `invalidRate` mixes in gestures that must throw nothing (too short, too flat, too slow, downward,
// beside the ball, canceled), to show that none of them can stall a game.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

class BowlingScript;

class AutoPlayer : public engine::Component {
 public:
  float invalidRate = 0.0f;     ///< share of attempts that are deliberately no throw, 0..1
  float slideRate = 0.3f;       ///< share of throws that first slide the ball sideways, 0..1
  float minThinkTime = 0.3f;    ///< seconds before acting on a waiting ball or tap-to-play
  float maxThinkTime = 1.2f;
  int throwsMade = 0;           ///< swipes meant as throws
  int invalidMade = 0;          ///< gestures meant to throw nothing

  void Update() override;

 private:
  // One queued pointer event: pressed/moved/released at a point, `frames` from now.
  struct Step {
    enum Kind { Press, Move, Release, Cancel } kind;
    glm::vec2 point;
  };
  void PlanThrow(BowlingScript& bowling, const glm::vec2& ball);
  void PlanInvalid(const glm::vec2& ball);
  void PlanSlide(const glm::vec2& ball);
  void PlanTap(const glm::vec2& point);
  /// Press at `from`, move every frame, release at `to` after `seconds`.
  void PlanSwipe(const glm::vec2& from, const glm::vec2& to, float seconds);

  std::vector<Step> plan_;  // one step per frame, front first
  size_t next_ = 0;
  float waitUntil_ = -1.0f;  // game time of the next action; negative: not waiting
  bool slid_ = false;        // this ball has been slid already
};

void RegisterAutoPlayer(engine::ComponentRegistry& registry);
