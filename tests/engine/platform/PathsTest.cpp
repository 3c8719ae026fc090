/*
 * Checks which folders Paths chooses for configuration, data and state, and which files it places
 * in them. The environment is passed in as a lookup function over a map, so the variables of the
 * machine running the tests are not consulted through it. Each case builds a Paths and compares
 * its public folders.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// The returned function keeps a reference and hands out pointers into the map's strings, so the
// map must outlive it and stay unchanged. An absent name gives nullptr, a name set to "" gives an
// empty string, and the cases need both.
Paths::GetEnv Reading(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

struct PathsCase {
  const char* name;
  Environment environment;
  const char* config;
  const char* data;
  const char* state;
};

TEST(PathsTest, FollowsTheXdgVariablesAndFallsBackToHome) {
  const std::vector<PathsCase> cases = {
      {"home only", {{"HOME", "/home/ann"}},
       "/home/ann/.config/tenpin", "/home/ann/.local/share/tenpin", "/home/ann/.local/state/tenpin"},
      {"all set",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
       "/c/tenpin", "/d/tenpin", "/s/tenpin"},
      {"all set, no home", {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}},
       "/c/tenpin", "/d/tenpin", "/s/tenpin"},
      {"empty ignored", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "/d"}},
       "/home/ann/.config/tenpin", "/d/tenpin", "/home/ann/.local/state/tenpin"},
      {"relative ignored",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "conf"}, {"XDG_STATE_HOME", "./state"}},
       "/home/ann/.config/tenpin", "/home/ann/.local/share/tenpin", "/home/ann/.local/state/tenpin"},
  };
  for (const PathsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Paths paths = Paths::FromEnvironment(Reading(c.environment));
    EXPECT_EQ(paths.configDir, fs::path(c.config));
    EXPECT_EQ(paths.dataDir, fs::path(c.data));
    EXPECT_EQ(paths.stateDir, fs::path(c.state));
    // Preferences follow the config folder and the log follows the state folder: with all
    // variables set they are /c/tenpin/prefs.json and /s/tenpin/tenpin.log.
    EXPECT_EQ(paths.PreferencesFile(), fs::path(c.config) / "prefs.json");
    EXPECT_EQ(paths.LogFile(), fs::path(c.state) / "tenpin.log");
  }
}

TEST(PathsTest, UnusableHomeStillGivesAbsoluteFolders) {
  // Without a usable $HOME the folders must not become relative to wherever the game was started.
  const std::vector<Environment> environments = {{}, {{"HOME", ""}}, {{"HOME", "ann"}}};
  for (const Environment& environment : environments) {
    Paths paths = Paths::FromEnvironment(Reading(environment));
    for (const fs::path& dir : {paths.configDir, paths.dataDir, paths.stateDir}) {
      // Only the shape of the fallback is fixed here, not its location.
      EXPECT_TRUE(dir.is_absolute()) << dir;
      EXPECT_EQ(dir.filename(), "tenpin") << dir;
    }
  }
}

TEST(PathsTest, UnderPutsEverythingInOneFolder) {
  Paths paths = Paths::Under("/srv/lanes");
  EXPECT_EQ(paths.configDir, fs::path("/srv/lanes"));
  EXPECT_EQ(paths.dataDir, fs::path("/srv/lanes"));
  EXPECT_EQ(paths.stateDir, fs::path("/srv/lanes"));
  EXPECT_EQ(paths.PreferencesFile(), fs::path("/srv/lanes/prefs.json"));
  EXPECT_EQ(paths.LogFile(), fs::path("/srv/lanes/tenpin.log"));

  // A relative folder is resolved against the current directory, and no "tenpin" is appended.
  Paths relative = Paths::Under("saves");
  EXPECT_EQ(relative.configDir, fs::current_path() / "saves");
  EXPECT_EQ(relative.stateDir, relative.configDir);
}

}  // namespace
}  // namespace engine
