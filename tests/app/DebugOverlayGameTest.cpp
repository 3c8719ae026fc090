// The frame-time overlay over the game's own scenes: a scripted F3 shows it on the main menu, it
// stays through a scene change, the menu's buttons under it still take taps, and F3 hides it.

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/DebugOverlay.h"

namespace {

using testing_support::TestGame;

TEST(DebugOverlayInGame, F3ShowsItOverTheMenuItStaysThroughALoadTakesNoTapsAndF3HidesIt) {
  TestGame game(/*realAssets=*/true);
  game.Load("Startup");
  game.RunFrames(3);
  ASSERT_EQ(game.engine().scenes().activeSceneName(), "MainMenu");
  engine::DebugOverlay& overlay = game.engine().overlay();
  EXPECT_FALSE(overlay.visible()) << "the overlay starts hidden";

  auto script = engine::ParseInputScript("key F3\n", "f3");
  ASSERT_TRUE(script.ok()) << script.error;
  game.engine().input().Play(script.script);
  game.RunFrames(3);
  ASSERT_TRUE(overlay.visible());
  EXPECT_NE(overlay.text().find("triangles "), std::string::npos) << overlay.text();
  EXPECT_EQ(game.engine().Find("DebugOverlay"), nullptr) << "the overlay is no object of the scene";

  // The menu works as before under it: the play button opens the game-mode window.
  ASSERT_TRUE(game.Tap("MainMenuUI/MainWindow/PlayButton"));
  engine::GameObject* ui = game.engine().scene().Find("MainMenuUI");
  ASSERT_NE(ui, nullptr);
  engine::Transform* modes = ui->transform().Find("GameModeWindow");
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->gameObject().activeInHierarchy());

  game.Load("MainMenu");
  game.RunFrames(2);
  EXPECT_TRUE(overlay.visible()) << "a scene load hid the overlay";

  game.engine().input().Play(engine::ParseInputScript("key F3\n", "f3").script);
  game.RunFrames(3);
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(overlay.drawList(), nullptr);
}

}  // namespace
