#include "hud/ResultScreen.h"

#include "app/Constants.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"

namespace result_screen {

namespace {

void ShowLoading(const engine::Ref<engine::GameObject>& loadingLabel) {
  if (engine::GameObject* o = loadingLabel.get()) o->SetActive(true);
}

}  // namespace

void Replay(engine::Engine& engine, const engine::Ref<engine::GameObject>& loadingLabel) {
  engine::Log::Info("replayButtonPressed");
  ShowLoading(loadingLabel);
  // A copy: the name lives in the scene manager, which the load request may rewrite.
  const std::string scene = engine.scenes().activeSceneName();
  engine.scenes().LoadScene(scene);
}

void BackToMenu(engine::Engine& engine, const engine::Ref<engine::GameObject>& loadingLabel) {
  engine::Log::Info("menuButtonPressed");
  ShowLoading(loadingLabel);
  engine.scenes().LoadScene(std::string(App::Constants::MainMenuScene));
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->SetText(text);
}

}  // namespace result_screen
