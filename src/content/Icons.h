#pragma once
// The game's icons, drawn in code from the engine's icon shapes: the buttons' marks (pause, play,
// arrows, close, gear, sound, music, share), sun and moon, a pin, a ball, the star and the trophy.

namespace engine {
class IconLibrary;
}

namespace content {

/// Registers every game icon into `icons`.
void RegisterGameIcons(engine::IconLibrary& icons);

}  // namespace content
