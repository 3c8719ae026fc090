// The interface's texts: the ten languages; a text in the current language, else English, else the
// key; the game's own localization.json has every key in every language; a broken file is refused
// with a message and changes nothing; a missing one is reported and leaves the keys showing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/ui/Localization.h"
#include "support/EngineSupport.h"

namespace localization_test {
namespace {

using engine::Localization;

const char* const kTable = R"({
  "HELLO": {"English": "Hello", "German": "Hallo", "French": ""},
  "ONLY GERMAN": {"German": "Nur Deutsch"},
  "NAME": {"English": "Name", "Japanese": "名前"}
})";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(loc_.Load(dir_.Write("localization.json", kTable).string()), std::nullopt); }
  testing_support::TempDir dir_;
  Localization loc_;
};

TEST_F(LocalizationTest, TheTenLanguagesEnglishFirst) {
  const std::vector<std::string> expected = {"English", "German", "Japanese", "Chinese", "Spanish",
                                             "Korean",  "French", "Italian",  "Russian", "Portuguese"};
  EXPECT_EQ(Localization::Languages(), expected);
  EXPECT_EQ(Localization().language(), "English");
}

TEST_F(LocalizationTest, TextsFallBackToEnglishThenToTheKey) {
  struct Case {
    const char* language;
    const char* key;
    const char* text;
    bool has;
  };
  const Case cases[] = {
      {"German", "HELLO", "Hallo", true},
      {"English", "HELLO", "Hello", true},
      {"Spanish", "HELLO", "Hello", true},      // no Spanish text
      {"French", "HELLO", "Hello", true},       // an empty text is an untranslated one
      {"Klingon", "HELLO", "Hello", true},      // a language the game does not have
      {"Japanese", "NAME", "名前", true},
      {"German", "ONLY GERMAN", "Nur Deutsch", true},
      {"English", "ONLY GERMAN", "ONLY GERMAN", false},  // no English to fall back on
      {"German", "NO SUCH KEY", "NO SUCH KEY", false},
      {"German", "", "", false},
  };
  for (const Case& c : cases) {
    loc_.SetLanguage(c.language);
    EXPECT_EQ(loc_.Get(c.key), c.text) << c.language << " " << c.key;
    EXPECT_EQ(loc_.Has(c.key), c.has) << c.language << " " << c.key;
  }
}

TEST_F(LocalizationTest, TheGamesFileHasEveryKeyInEveryLanguage) {
  const std::string file = std::string(TENPIN_ASSET_DIR) + "/localization.json";
  engine::LogCapture log;
  Localization loc;
  ASSERT_EQ(loc.Load(file), std::nullopt);
  EXPECT_FALSE(log.Contains("localization.json")) << "no warnings about the game's own file";

  nlohmann::json json;
  std::string error;
  ASSERT_TRUE(engine::ReadJsonFile(file, json, error)) << error;
  for (const auto& [key, texts] : json.items())
    for (const std::string& language : Localization::Languages()) {
      ASSERT_TRUE(texts.contains(language)) << key << " has no " << language;
      EXPECT_FALSE(texts[language].get<std::string>().empty()) << key << " in " << language;
    }

  const char* const hud[] = {"CHECK OUT THIS GREAT GAME", "STRIKE", "SPARE", "GUTTER", "SPLIT", "TAP TO PLAY",
                             "PAUSE", "RESUME", "RESTART", "MAIN MENU", "SETTINGS", "MUSIC", "SOUND", "PLAYER",
                             "SCORE", "TOTAL", "FRAME", "BEST", "WINNER", "GAME OVER", "ON", "OFF", "BACK", "OK",
                             "CANCEL", "QUIT", "HELP", "SHARE", "BALLS", "PINS", "ALLEY"};
  for (const char* key : hud) EXPECT_TRUE(loc.Has(key)) << key;
  loc.SetLanguage("German");
  EXPECT_EQ(loc.Get("CHECK OUT THIS GREAT GAME"), "SIEH DIR DIESES TOLLE SPIEL AN");
  loc.SetLanguage("Japanese");
  EXPECT_EQ(loc.Get("STRIKE"), "ストライク");
}

TEST_F(LocalizationTest, ABrokenFileIsRefusedAndTheTablesStay) {
  struct Case {
    const char* what;
    std::string text;
    const char* mentions;
  };
  const Case cases[] = {
      {"not JSON", "{\"HELLO\": {\"English\": \"Hi\"", "bad JSON"},
      {"empty", "", "bad JSON"},
      {"a list", "[\"HELLO\"]", "object"},
      {"a key without languages", R"({"HELLO": {"English": "Hi"}, "BYE": "Bye"})", "BYE"},
      {"a text that is a number", R"({"HELLO": {"English": "Hi", "German": 5}})", "German"},
  };
  for (const Case& c : cases) {
    const std::string file = dir_.Write("broken.json", c.text).string();
    auto error = loc_.Load(file);
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find("broken.json"), std::string::npos) << c.what << ": " << *error;
    EXPECT_NE(error->find(c.mentions), std::string::npos) << c.what << ": " << *error;
    loc_.SetLanguage("German");
    EXPECT_EQ(loc_.Get("HELLO"), "Hallo") << c.what << ": nothing from the broken file is used";
    EXPECT_TRUE(loc_.Has("NAME")) << c.what;
  }
  EXPECT_TRUE(loc_.Load(dir_.path().string()).has_value()) << "a folder is not a file";
  EXPECT_EQ(loc_.Get("HELLO"), "Hallo");
}

TEST_F(LocalizationTest, AMissingFileIsReportedAndLeavesTheKeysShowing) {
  const std::string file = (dir_.path() / "none.json").string();
  auto error = loc_.Load(file);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind(file + ": ", 0), 0u) << *error;
  EXPECT_NE(error->find("missing"), std::string::npos) << *error;
  loc_.SetLanguage("German");
  EXPECT_EQ(loc_.Get("HELLO"), "HELLO");
  EXPECT_FALSE(loc_.Has("HELLO"));

  // A game whose assets lack the file says so in its log as it starts, and still runs on the keys.
  engine::LogCapture log;
  testing_support::TestEngine game;
  const std::string gameFile = (game.assets().path() / "localization.json").string();
  bool logged = false;
  for (const std::string& line : log.Lines()) logged = logged || line.rfind(gameFile + ": ", 0) == 0;
  EXPECT_TRUE(logged) << "no line names " << gameFile;
  EXPECT_EQ(game.engine().localization().Get("STRIKE"), "STRIKE");
}

TEST_F(LocalizationTest, ALanguageTheGameDoesNotOfferIsWarnedAboutButKept) {
  engine::LogCapture log;
  ASSERT_EQ(loc_.Load(dir_.Write("extra.json", R"({"HELLO": {"English": "Hi", "Germna": "Hallo"}})").string()),
            std::nullopt);
  EXPECT_TRUE(log.Contains("Germna"));
  loc_.SetLanguage("Germna");
  EXPECT_EQ(loc_.Get("HELLO"), "Hallo");
  loc_.SetLanguage("German");
  EXPECT_EQ(loc_.Get("HELLO"), "Hi") << "the new file replaced the old tables";
}

}  // namespace
}  // namespace localization_test
