#pragma once
// A decorative ball return: keeps sending a dummy ball through a tube, one pass every `interval`
// seconds, and gives the ball the next material of `mats` each time it arrives at the tube's trigger.
// Place it on the object that carries the tube's trigger collider.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BallTubeScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ball;  ///< the dummy ball: a rigid body and a renderer
  std::vector<std::string> mats;         ///< material names the ball cycles through; at least one
  float force = 100.0f;                  ///< push of each pass (mass * units/s^2, over one step)
  glm::vec3 start_pos{0.0f};             ///< the ball's position at start, world units
  int mat_idx = 1;                       ///< index into mats of the material in use
  bool startCount = false;               ///< a pass is running
  float start_tm = 0.0f;                 ///< game time the running pass began, seconds
  float interval = 5.0f;                 ///< length of a pass, seconds

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::GameObject& other) override;

  /// Puts the ball back at its start and holds it there (kinematic).
  void resetPos();
  /// Lets the ball go with a push forward (+z) and a forward roll.
  void throwBall();
};
