#pragma once
// One thing the player did, as it waits in the input queue until the next frame begins. SDL events,
// scripts and tests all arrive as these, so every source gives the same frame state.

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
  enum class Type {
    Press,      ///< the primary button (or a finger) goes down at `position`
    Move,       ///< the pointer moves to `position`, held or not
    Release,    ///< the primary button goes up at `position`
    Cancel,     ///< a held press is dropped without a release (the window lost the pointer)
    KeyDown,    ///< `key` goes down
    KeyUp,      ///< `key` goes up
    Tilt,       ///< a set device tilt: acceleration x = `value` until the next one (0 ends it)
    Stick,      ///< a gamepad stick's x deflection, `value` from -1 to 1
    FocusLost,  ///< the window lost focus: a held press is canceled and every held key goes up
  };
  Type type = Type::Move;
  glm::vec2 position{0.0f};  ///< pixels, origin at the lower left, y up
  Key key = Key::Escape;
  float value = 0.0f;
};

}  // namespace engine
