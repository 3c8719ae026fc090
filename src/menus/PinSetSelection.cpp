/*
 * Switches between a balls view and a pins view. Show sets both from one flag, so they stay
 * opposite; Start picks the pins, and the back button loads the menu scene.
 */
#include "menus/PinSetSelection.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void PinSetSelection::Start() { Show(false); }

void PinSetSelection::Show(bool balls) {
  if (engine::GameObject* view = ballsView.get()) view->SetActive(balls);
  if (engine::GameObject* view = pinsView.get()) view->SetActive(!balls);
}

void PinSetSelection::OnBallsButton() { Show(true); }
void PinSetSelection::OnPinsButton() { Show(false); }
void PinSetSelection::OnBackButton() { engine().scenes().LoadScene(std::string("MainMenu")); }
