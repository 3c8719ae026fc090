#pragma once
// The window's SDL events as input: the window's event loop hands every event it polls to
// FeedSdlEvent, which queues what concerns input for the next frame.
//
// The left mouse button is the pointer; a touch screen arrives as the same events through SDL's
// mouse emulation (on by default), so finger events themselves are left alone. Keys are read by
// their meaning (SDL keycodes), so the letters follow the keyboard's layout. A game controller
// (opened by the window on SDL_CONTROLLERDEVICEADDED) tilts with its left stick, and its Back
// button is the back key.

#include <SDL.h>

#include <optional>

#include "engine/input/Key.h"

namespace engine {

class Input;
struct Screen;

/// Queues `event` into `input` when it is input; returns whether it was. Window coordinates become
/// pixels of `screen` with y up: x * pixelsPerPoint, screen.height - 1 - y * pixelsPerPoint
/// (pixelsPerPoint is 1 unless the window has more pixels than points, on a high-density display).
bool FeedSdlEvent(Input& input, const SDL_Event& event, const Screen& screen, float pixelsPerPoint = 1.0f);

/// The key of an SDL keycode, or nothing for keys the game does not read.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

}  // namespace engine
