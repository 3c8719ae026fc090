#pragma once
// What the buttons of both result screens do: play the same location again, or go back to the
// main menu, each with the screen's loading text showing until the scene changes.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class Label;
}

namespace result_screen {

/// Logs "replayButtonPressed", shows `loadingLabel` and loads the active scene again: a fresh match
/// of the same location, with the mode and names the calculator still holds.
void Replay(engine::Engine& engine, const engine::Ref<engine::GameObject>& loadingLabel);
/// Logs "menuButtonPressed", shows `loadingLabel` and loads the main menu.
void BackToMenu(engine::Engine& engine, const engine::Ref<engine::GameObject>& loadingLabel);
/// Sets a label's text when the label is there.
void SetText(const engine::Ref<engine::Label>& label, const std::string& text);

}  // namespace result_screen
