// The store pages the main menu opens and the link every share button shares: which address, in
// which store, with which subject, and the settings that replace the built-in addresses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Constants.h"
#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Localization.h"
#include "menus/MainMenuScript.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestGame;

class StorePagesTest : public ::testing::Test {
 protected:
  StorePagesTest() : game(/*realAssets=*/true) {
    menu = game.engine().CreateObject("MainMenu")->AddComponent<MainMenuScript>();
    manager = &Manager::Instance();
  }

  TestGame game;
  MainMenuScript* menu = nullptr;
  Manager* manager = nullptr;
};

TEST_F(StorePagesTest, EachButtonOpensItsPageInTheBuildsStore) {
  struct Case {
    bool amazon;
    const char* button;  // the operation a scene's button names
    const char* opened;
  };
  const Case cases[] = {
      {false, "OnRateItButton", "would open https://tenpin.example/store/tenpin"},
      {false, "OnDownloadBowlingMervic", "would open https://tenpin.example/store/bowling-mervic"},
      {true, "OnRateItButton", "would open https://tenpin.example/amazon/tenpin"},
      {true, "OnDownloadBowlingMervic", "would open https://tenpin.example/amazon/bowling-mervic"},
  };
  EXPECT_FALSE(manager->isAmazon()) << "the normal build is for the default store";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    engine::LogCapture log;
    manager->m_isAmazon = c.amazon;
    EXPECT_TRUE(game.engine().registry().Invoke(*menu, c.button));
    EXPECT_TRUE(log.Has(c.opened));
  }
}

TEST_F(StorePagesTest, ASettingReplacesTheBuiltInAddress) {
  engine::PreferenceStore& prefs = game.engine().prefs();
  prefs.SetString("GameStoreUrl", "https://tenpin.example/mirror/tenpin");
  prefs.SetString("BowlingMervicStoreUrlAmazon", "https://tenpin.example/mirror/bowling-mervic");
  prefs.SetInt("BowlingMervicStoreUrl", 7);  // not an address: the built-in one stays
  prefs.SetString("GameStoreUrlAmazon", "");  // nor is an empty text
  EXPECT_EQ(manager->StorePageUrl(App::GamePage, false), "https://tenpin.example/mirror/tenpin");
  EXPECT_EQ(manager->StorePageUrl(App::GamePage, true), "https://tenpin.example/amazon/tenpin");
  EXPECT_EQ(manager->StorePageUrl(App::BowlingMervicPage, false), "https://tenpin.example/store/bowling-mervic");
  EXPECT_EQ(manager->StorePageUrl(App::BowlingMervicPage, true), "https://tenpin.example/mirror/bowling-mervic");

  engine::LogCapture log;
  menu->OnRateItButton();
  EXPECT_TRUE(log.Has("would open https://tenpin.example/mirror/tenpin"));
  // A setting naming a local file or a program is refused, not opened.
  prefs.SetString("GameStoreUrl", "file:///etc/passwd");
  menu->OnRateItButton();
  EXPECT_TRUE(log.Has("UrlOpener: refused to open \"file:///etc/passwd\": only http, https and mailto addresses are "
                      "opened"));
  EXPECT_FALSE(log.Contains("would open file:"));
}

TEST_F(StorePagesTest, SharingSendsTheDefaultStoresPageWithTheSubjectInThePlayersLanguage) {
  engine::LogCapture log;
  manager->m_isAmazon = true;  // the shared page is the default store's all the same
  EXPECT_TRUE(game.engine().registry().Invoke(*menu, "OnShareWindow"));
  EXPECT_TRUE(
      log.Has("would share https://tenpin.example/store/tenpin with the subject \"CHECK OUT THIS GREAT GAME\""));

  game.engine().localization().SetLanguage("German");
  manager->MediaPost();
  EXPECT_TRUE(
      log.Has("would share https://tenpin.example/store/tenpin with the subject \"SIEH DIR DIESES TOLLE SPIEL AN\""));
}

TEST_F(StorePagesTest, OnADesktopTheShareReachesTheOpenerAsAMail) {
  testing_support::TempDir dir;
  fs::path script = dir.Write("opener.sh", "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$(dirname \"$0\")/args\"\n");
  fs::permissions(script, fs::perms::owner_all);
  engine::UrlOpener& urls = game.engine().urls();
  urls.SetHeadless(false);
  urls.SetProgram(script.string());
  game.engine().localization().SetLanguage("Spanish");
  manager->MediaPost();
  urls.WaitForChildren();
  const std::string expected = script.string() + '\0' + "mailto:?subject=MIRA%20ESTE%20JUEGO%20GENIAL" +
                               "&body=https%3A%2F%2Ftenpin.example%2Fstore%2Ftenpin" + '\0';
  EXPECT_EQ(dir.Read("args"), expected);
}

}  // namespace
