#pragma once
// A lower floor that slides into place when a location scene starts; the match accepts no throw
// until it has arrived (the controller's SetMoveLowerFloor).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BowlingScript;

class MoveLowerFloorScript : public engine::Component {
 public:
  engine::Ref<BowlingScript> player;  ///< the match controller; none: nobody is told
  float waitBeforeMove = 1.0f;        ///< seconds from start before the floor moves
  float moveTime = 2.0f;              ///< seconds the move takes, at an even pace
  glm::vec3 toLoc{0.0f};              ///< the floor's destination, world units

  void Start() override;
  /// The move's completion: lets the match begin.
  void endMove();
};
