// The start-up scene: the run's services come into being once, each under its class's name, live
// through every later scene load, and every load is logged.

#include "app/StartupScript.h"

#include <gtest/gtest.h>

#include <string>

#include "app/MyGameServicesScript.h"
#include "app/SettingManager.h"
#include "app/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

template <class T>
int CountOf(engine::Engine& engine) {
  return static_cast<int>(engine.scene().FindObjectsOfType<T>().size());
}

TEST(StartupTest, ServicesAreMadeOnceAndLiveThroughTheMenuAndAMatch) {
  engine::LogCapture log;
  TestGame game(/*realAssets=*/true);
  game.Load("Startup");
  game.RunFrames(3);
  engine::Engine& engine = game.engine();
  ASSERT_EQ(engine.scenes().activeSceneName(), "MainMenu");
  EXPECT_TRUE(log.Has("OnEnable called"));
  EXPECT_TRUE(log.Has("OnSceneLoaded: MainMenu"));

  auto expectOneEach = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(CountOf<SettingManager>(engine), 1);
    EXPECT_EQ(CountOf<MyGameServicesScript>(engine), 1);
    EXPECT_EQ(CountOf<SoundManager>(engine), 1);
    EXPECT_EQ(CountOf<StartupScript>(engine), 1);
    EXPECT_NE(engine.scene().Find("SettingManager"), nullptr);
    EXPECT_NE(engine.scene().Find("MyGameServicesScript"), nullptr);
  };
  expectOneEach("in the main menu");
  EXPECT_TRUE(MyGameServicesScript::Instance().IsInitialized());
  engine::Ref<SoundManager> sounds(&SoundManager::Instance());
  engine::Ref<MyGameServicesScript> services(&MyGameServicesScript::Instance());

  // A location brings its own sound manager for games started straight in it: it steps aside.
  engine.scenes().LoadScene("Bowling_beach");
  game.RunFrames(3);
  ASSERT_EQ(engine.scenes().activeSceneName(), "Bowling_beach");
  expectOneEach("in a match");
  engine.scenes().LoadScene("MainMenu");
  game.RunFrames(3);
  expectOneEach("back in the menu");
  EXPECT_EQ(&SoundManager::Instance(), sounds.get());
  EXPECT_EQ(&MyGameServicesScript::Instance(), services.get());
  EXPECT_EQ(SoundManager::Instance().throwBall, "throw");
  EXPECT_TRUE(log.Has("OnSceneLoaded: Bowling_beach"));
  EXPECT_EQ(log.Count("OnSceneLoaded: MainMenu"), 2);
  EXPECT_FALSE(log.Contains("more than one"));
}

}  // namespace
