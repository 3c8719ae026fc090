#pragma once
// The match controller of a location scene, on the object tagged "BowlingScript". It runs the
// throw cycle: requests balls, hands each throw's pin count to the score calculator, passes turns
// and ends the game. Found by other components through Utils::getBowlingScript().

#include "engine/core/Component.h"

class BowlingScript : public engine::Component {};
