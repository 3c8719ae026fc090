/*
 * Handles the two answers of a quit dialog: no hides the dialog's own object, and yes loads the
 * main menu scene.
 */
#include "menus/QuitDialogScript.h"

#include <string>

#include "app/Constants.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"

void QuitDialogScript::OnNo() { gameObject().SetActive(false); }

void QuitDialogScript::OnYes() {
  // The banner is optional, and it is turned on before the load is requested.
  if (engine::GameObject* banner = loadingBanner.get()) banner->SetActive(true);
  engine().scenes().LoadScene(std::string(App::Constants::MainMenuScene));
}

void RegisterQuitDialogScript(engine::ComponentRegistry& r) {
  r.Add<QuitDialogScript>("QuitDialogScript")
      .TENPIN_FIELD(QuitDialogScript, loadingBanner)
      .TENPIN_OP(QuitDialogScript, OnNo)
      .TENPIN_OP(QuitDialogScript, OnYes);
}
