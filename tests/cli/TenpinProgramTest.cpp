// The tenpin program from the outside: its flags, the settings a first and a second headless run
// leave, and what it says about a missing or broken scene file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FirstRunPrefs.h"
#include "engine/render/Image.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using app_test::FirstRunPrefs;
using app_test::ReadPrefsFile;
using testing_support::RunTenpin;
using testing_support::TempDir;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ErrorLines(const std::string& text) {
  std::vector<std::string> errors;
  for (const std::string& line : Lines(text))
    if (line.rfind("[E] ", 0) == 0) errors.push_back(line);
  return errors;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TenpinFlagsTest, HelpListsEveryFlagAndExitsZero) {
  auto r = RunTenpin("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  for (const char* flag : {"--help", "--headless", "--scene", "--frames", "--seed", "--data-dir", "--assets",
                           "--script", "--record", "--screenshot", "--size", "--print-score", "--until-result", "--autoplay",
                           "--mode", "--cpu", "--names"})
    EXPECT_TRUE(Contains(r.out, flag)) << flag << " is missing from:\n" << r.out;
}

struct BadFlagCase {
  std::string args;
  std::string says;  // part of the one line on stderr
};

TEST(TenpinFlagsTest, ABadFlagOrValueGivesOneLineNamingTheProblemAndANonZeroExit) {
  TempDir data;
  const BadFlagCase cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"stray", "unknown option 'stray'"},
      {"--frames", "--frames needs a value"},
      {"--frames 0", "--frames needs a whole number above 0, not '0'"},
      {"--frames x", "--frames needs a whole number above 0, not 'x'"},
      {"--frames -3", "--frames needs a whole number above 0, not '-3'"},
      {"--frames 12abc", "--frames needs a whole number above 0, not '12abc'"},
      {"--seed -1", "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {"--seed abc", "--seed needs a whole number from 0 to 4294967295, not 'abc'"},
      {"--seed 4294967296", "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
      {"--seed=", "--seed needs a value"},
      {"--data-dir", "--data-dir needs a value"},
      {"--data-dir --headless", "--data-dir needs a value"},
      {"--scene", "--scene needs a value"},
      {"--scene ../../etc/passwd", "--scene takes a scene name, not a path"},
      {"--assets", "--assets needs a value"},
      {"--assets " + Quoted(data.path() / "no-such-folder"), "--assets needs a folder"},
      {"--headless=yes", "--headless takes no value"},
      {"--script", "--script needs a value"},
      {"--record", "--record needs a value"},
      {"--autoplay=yes", "--autoplay takes no value"},
      {"--screenshot x", "--screenshot writes a PNG: give a file name ending in .png, not 'x'"},
      {"--screenshot", "--screenshot needs a value"},
      {"--size 540", "--size needs WIDTHxHEIGHT in pixels, each 64 to 8192, like 540x960, not '540'"},
      {"--size 10x10", "--size needs WIDTHxHEIGHT"},
      {"--size 540x-960", "--size needs WIDTHxHEIGHT"},
      {"--size 99999x960", "--size needs WIDTHxHEIGHT"},
      {"--mode single", "--mode is not available in this version yet"},
  };
  for (const BadFlagCase& c : cases) {
    SCOPED_TRACE(c.args);
    // Every run is given its own data folder and a short run first, so a flag accepted by mistake
    // can never touch the real settings or run long.
    auto r = RunTenpin("--headless --frames 1 --data-dir " + Quoted(data.path()) + " " + c.args);
    EXPECT_NE(r.exitCode, 0);
    std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_TRUE(Contains(lines[0], c.says)) << lines[0];
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(data.path() / "prefs.json")) << "nothing runs after a bad flag";
  }
}

TEST(TenpinRunTest, AFirstHeadlessRunStoresTheFirstRunSettingsAndASecondKeepsThem) {
  TempDir data;
  const std::string args = "--headless --frames 10 --data-dir " + Quoted(data.path());
  auto first = RunTenpin(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_TRUE(ErrorLines(first.err).empty()) << first.err;
  EXPECT_TRUE(Contains(first.err, "First installation")) << first.err;
  EXPECT_TRUE(Contains(data.Read("tenpin.log"), "First installation"));
  EXPECT_EQ(ReadPrefsFile(data.path()), FirstRunPrefs());

  auto second = RunTenpin(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(Contains(second.err, "Start LoadData")) << second.err;
  EXPECT_FALSE(Contains(second.err, "First installation"));
  EXPECT_EQ(ReadPrefsFile(data.path()), FirstRunPrefs()) << "a second run changes no stored value";
}

TEST(TenpinRunTest, ADataFolderThatDoesNotExistYetIsCreated) {
  TempDir data;
  const fs::path deeper = data.path() / "new" / "deeper";
  auto r = RunTenpin("--headless --frames 5 --data-dir " + Quoted(deeper));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadPrefsFile(deeper), FirstRunPrefs());
}

TEST(TenpinRunTest, AMissingSceneIsNamedAndTheRunFails) {
  TempDir data;
  auto r = RunTenpin("--headless --frames 5 --scene Nope --data-dir " + Quoted(data.path()));
  EXPECT_NE(r.exitCode, 0);
  std::vector<std::string> errors = ErrorLines(r.err);
  ASSERT_EQ(errors.size(), 1u) << r.err;
  EXPECT_TRUE(Contains(errors[0], "scenes/Nope.json")) << errors[0];
  EXPECT_FALSE(fs::exists(data.path() / "prefs.json"));
}

struct BrokenSceneCase {
  const char* what;
  std::string scene;
  std::vector<std::string> named;  // what the one message must name besides the file
};

TEST(TenpinRunTest, ABrokenSceneFileFailsWithOneMessageNamingFileObjectAndProblem) {
  const BrokenSceneCase cases[] = {
      {"unknown component type",
       R"({"objects": [{"name": "Hall"}, {"name": "Lamp", "components": [{"type": "Lantern"}]}]})",
       {"'Lamp'", "unknown component type", "Lantern"}},
      {"unknown field", R"({"objects": [{"name": "Sun", "components": [{"type": "Sky", "colour": 3}]}]})",
       {"'Sun'", "Sky", "colour"}},
      {"reference to a missing object",
       R"({"objects": [{"name": "Clock", "components": [{"type": "DeviceTime", "sky": "Heavens"}]}]})",
       {"'Clock'", "Heavens", "does not exist"}},
      {"not JSON", R"({"objects": [{"name": "Lamp", )", {}},
  };
  for (const BrokenSceneCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir assets, data;
    assets.Write("scenes/Broken.json", c.scene);
    auto r = RunTenpin("--headless --frames 5 --assets " + Quoted(assets.path()) + " --scene Broken --data-dir " +
                       Quoted(data.path()));
    EXPECT_NE(r.exitCode, 0);
    std::vector<std::string> errors = ErrorLines(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_TRUE(Contains(errors[0], (assets.path() / "scenes" / "Broken.json").string())) << errors[0];
    for (const std::string& part : c.named) EXPECT_TRUE(Contains(errors[0], part)) << part << " in " << errors[0];
  }
}

TEST(TenpinScreenshotTest, AHeadlessRunDrawsOffscreenAndWritesTheLastFrameAtTheSizeAsked) {
  TempDir data;
  auto png = data.path() / "lane.png";
  auto r = RunTenpin("--headless --scene Showcase --frames 5 --size 270x480 --screenshot " + Quoted(png) +
                     " --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  engine::Image img;
  ASSERT_FALSE(engine::ReadPng(png.string(), img));
  EXPECT_EQ(img.width, 270);
  EXPECT_EQ(img.height, 480);

  // A folder that cannot be written to is reported, and the run says it failed.
  auto r2 = RunTenpin("--headless --scene Showcase --frames 2 --screenshot " + Quoted(data.path() / "no" / "x.png") +
                      " --data-dir " + Quoted(data.path()));
  EXPECT_NE(r2.exitCode, 0);
  EXPECT_TRUE(Contains(r2.err, "cannot write")) << r2.err;
}

TEST(TenpinRunTest, ScenesComeFromTheAssetsFolderGiven) {
  TempDir assets, data;
  assets.Write("scenes/Menu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "MainMenuScript"}]}]})");
  auto r = RunTenpin("--headless --frames 3 --assets " + Quoted(assets.path()) + " --scene Menu --data-dir " +
                     Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadPrefsFile(data.path()), FirstRunPrefs()) << "the menu of the given folder created the Manager";
}

TEST(TenpinRunTest, ASceneThatFailsToLoadDuringTheRunStopsItWithTheFileNamed) {
  TempDir assets, data;
  // The start-up scene hands over to "MainMenu", which this folder lacks.
  assets.Write("scenes/Startup.json", R"({"objects": [{"name": "Startup", "components": [{"type": "StartupScript"}]}]})");
  auto r = RunTenpin("--headless --frames 30 --assets " + Quoted(assets.path()) + " --data-dir " + Quoted(data.path()));
  EXPECT_NE(r.exitCode, 0);
  std::vector<std::string> errors = ErrorLines(r.err);
  ASSERT_EQ(errors.size(), 1u) << r.err;
  EXPECT_TRUE(Contains(errors[0], "scenes/MainMenu.json")) << errors[0];
}

TEST(TenpinRunTest, AutoplayOnTheBeachPlaysAWholeGameAndPrintsItsTable) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Bowling_beach --autoplay --until-result --print-score --seed 7 --data-dir " +
                     Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Player 1")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Total: ")) << r.out;
  // The same seed plays the same game.
  auto again = RunTenpin("--headless --scene Bowling_beach --autoplay --until-result --print-score --seed 7 --data-dir " +
                         Quoted(data.path()));
  EXPECT_EQ(again.out, r.out);
}

TEST(TenpinRunTest, UntilResultWithoutAResultFails) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Showcase --frames 5 --until-result --data-dir " + Quoted(data.path()));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(Contains(r.err, "no result screen within 5 frames")) << r.err;
}

TEST(TenpinRunTest, PrintScoreWithoutAMatchSaysSo) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Showcase --frames 2 --print-score --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "no score table")) << r.out;
}

}  // namespace
