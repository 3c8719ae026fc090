// The tenpin program from the outside: its flags, the settings a first and a second headless run
// leave, and what it says about a missing or broken scene file.

#include <gtest/gtest.h>

#include <algorithm>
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
                           "--script", "--record", "--screenshot", "--size", "--print-score", "--until-result", "--until-signal", "--autoplay",
                           "--mode", "--cpu", "--names", "--fps", "--draw-every-frame", "--no-aa"})
    EXPECT_TRUE(Contains(r.out, flag)) << flag << " is missing from:\n" << r.out;
}

struct BadFlagCase {
  std::string args;
  std::string says;  // part of the one line on stderr
};

TEST(TenpinFlagsTest, ABadFlagOrValueGivesOneLineNamingTheProblemAndANonZeroExit) {
  TempDir data;
  TempDir shots;
  fs::create_directories(shots.path() / "a folder.png");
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
      {"--until-signal", "--until-signal needs a value"},
      {"--until-signal ball-ready#0", "--until-signal needs NAME[#N][+SECONDS]"},
      {"--until-signal ball-ready+x", "--until-signal needs NAME[#N][+SECONDS]"},
      {"--until-signal 'a b'", "--until-signal needs NAME[#N][+SECONDS]"},
      {"--screenshot x", "--screenshot writes a PNG: give a file name ending in .png, not 'x'"},
      {"--screenshot", "--screenshot needs a value"},
      // A picture that could not be written at the end is refused before the run.
      {"--screenshot " + Quoted(shots.path() / "no" / "x.png"),
       "cannot write the screenshot '" + (shots.path() / "no" / "x.png").string() + "': the folder '" +
           (shots.path() / "no").string() + "' does not exist"},
      {"--screenshot " + Quoted(shots.path() / "a folder.png"), "it is a folder"},
      {"--screenshot /proc/tenpin.png", "cannot write the screenshot '/proc/tenpin.png': the folder '/proc' is not writable"},
      {"--fps", "--fps needs a value"},
      {"--fps -1", "--fps needs a whole number from 0 (uncapped) to 1000, not '-1'"},
      {"--fps sixty", "--fps needs a whole number from 0 (uncapped) to 1000, not 'sixty'"},
      {"--fps 59.94", "--fps needs a whole number from 0 (uncapped) to 1000, not '59.94'"},
      {"--fps 1001", "--fps needs a whole number from 0 (uncapped) to 1000, not '1001'"},
      {"--fps 99999999999999999999", "--fps needs a whole number from 0 (uncapped) to 1000"},
      {"--fps=", "--fps needs a value"},
      {"--draw-every-frame=yes", "--draw-every-frame takes no value"},
      {"--no-aa=yes", "--no-aa takes no value"},
      {"--size 540", "--size needs WIDTHxHEIGHT in pixels, each 64 to 4096, like 540x960, not '540'"},
      {"--size 8192x8192", "--size needs WIDTHxHEIGHT in pixels, each 64 to 4096, like 540x960, not '8192x8192'"},
      {"--size 540x4097", "--size needs WIDTHxHEIGHT"},
      {"--size 10x10", "--size needs WIDTHxHEIGHT"},
      {"--size 540x-960", "--size needs WIDTHxHEIGHT"},
      {"--size 99999x960", "--size needs WIDTHxHEIGHT"},
      {"--mode", "--mode needs a value"},
      {"--mode solo", "--mode needs single, two, three, four or cpu, not 'solo'"},
      {"--mode CPU", "--mode needs single, two, three, four or cpu, not 'CPU'"},
      {"--mode 3", "--mode needs single, two, three, four or cpu, not '3'"},
      {"--cpu", "--cpu needs a value"},
      {"--cpu hardest", "--cpu needs easy, challenging or hard, not 'hardest'"},
      {"--cpu 2", "--cpu needs easy, challenging or hard, not '2'"},
      {"--names", "--names needs a value"},
      {"--names=", "--names needs a value"},
      {"--names Ann,,Bob", "--names needs a name between every two commas"},
      {"--names Ann,", "--names needs a name between every two commas"},
      {"--names ,Ann", "--names needs a name between every two commas"},
      {"--names \"Ann,  ,Bob\"", "--names needs a name between every two commas"},
      {"--names A,B,C,D,E", "--names takes 1 to 4 names, not more"},
      {"--names Abcdefghijklmnopqrstu", "--names: 'Abcdefghijklmnopqrstu' is longer than 20 characters"},
      {"--names CPU", "--names: 'CPU' is the computer's name"},
      {"--names \"$(printf 'A\\tB\\001')\"", "--names takes no control characters"},
      {"--names \"$(printf 'Ann,Zo\\353')\"", "--names takes UTF-8 text only, and a name is not valid UTF-8"},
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
    assets.Write("localization.json", "{}");  // no texts, but not a missing file to report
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

  // Checking the place before the run leaves the picture already there alone when the run then fails.
  auto r3 = RunTenpin("--headless --scene NoSuchScene --frames 2 --screenshot " + Quoted(png) + " --data-dir " +
                      Quoted(data.path()));
  EXPECT_NE(r3.exitCode, 0);
  ASSERT_FALSE(engine::ReadPng(png.string(), img)) << "the earlier picture is still whole";
  EXPECT_EQ(img.width, 270);
  for (const auto& entry : fs::directory_iterator(data.path()))
    EXPECT_NE(entry.path().filename().string().rfind(".tenpin-probe", 0), 0u) << "the probe was left behind";
}

// The last line the run logged that starts with `prefix`, without the prefix ("" when none).
std::string LoggedAfter(const std::string& log, const std::string& prefix) {
  std::string found;
  for (const std::string& line : Lines(log))
    if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
  return found;
}

// A headless picture is drawn once, at the end, and is the picture a run drawing every frame keeps:
// a lane after a second, and the sparks and table just after a strike (particles, the ball's
// trail and text shown for the first time mid-run).
TEST(TenpinScreenshotTest, OnlyTheKeptFrameIsDrawnAndItIsThePictureOfARunDrawingEveryFrame) {
  struct Case {
    std::string run;
    long frames;  // the frames the run takes, 0: not known before
  };
  const Case cases[] = {
      {"--scene Showcase --frames 60", 60},
      {"--scene Bowling_beach --seed 2 --autoplay --until-signal strike-shown+1.4", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    TempDir data;
    const fs::path once = data.path() / "once.png", every = data.path() / "every.png";
    auto r1 = RunTenpin("--headless --size 270x480 " + c.run + " --screenshot " + Quoted(once) + " --data-dir " +
                        Quoted(data.path() / "a"));
    auto r2 = RunTenpin("--headless --size 270x480 " + c.run + " --draw-every-frame --screenshot " + Quoted(every) +
                        " --data-dir " + Quoted(data.path() / "b"));
    ASSERT_EQ(r1.exitCode, 0) << r1.err;
    ASSERT_EQ(r2.exitCode, 0) << r2.err;
    const std::string drawnOnce = LoggedAfter(r1.err, "[I] frames drawn: ");
    const std::string drawnAll = LoggedAfter(r2.err, "[I] frames drawn: ");
    ASSERT_EQ(drawnOnce.rfind("1 of ", 0), 0u) << r1.err;
    const std::string frames = drawnOnce.substr(5);
    EXPECT_EQ(drawnAll, frames + " of " + frames) << "both runs take the same frames, the second draws them all";
    if (c.frames) {
      EXPECT_EQ(frames, std::to_string(c.frames));
    }
    engine::Image a, b;
    ASSERT_FALSE(engine::ReadPng(once.string(), a));
    ASSERT_FALSE(engine::ReadPng(every.string(), b));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
      if (!std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) ++differing;
    EXPECT_EQ(differing, 0u) << "pixels that differ between the picture drawn once and the one drawn every frame";
  }
}

// Pacing is for a window on the real clock: a headless run keeps the virtual clock's 1/60 s a
// frame whatever --fps says, so the same scripted game plays out the same.
TEST(TenpinRunTest, AHeadlessGameIsTheSameWhateverFramePaceIsAsked) {
  TempDir data;
  const std::string game = "--headless --scene Bowling_beach --seed 3 --autoplay --until-result --print-score";
  auto plain = RunTenpin(game + " --data-dir " + Quoted(data.path() / "a"));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  for (const char* fps : {"1", "0", "240"}) {
    SCOPED_TRACE(fps);
    auto paced = RunTenpin(game + " --fps " + fps + " --data-dir " + Quoted(data.path() / fps));
    ASSERT_EQ(paced.exitCode, 0) << paced.err;
    EXPECT_EQ(paced.out, plain.out);
    EXPECT_FALSE(Contains(paced.err, "frames limited")) << paced.err;
  }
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
  assets.Write("localization.json", "{}");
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

TEST(TenpinPlayerSetupTest, AGameAgainstTheComputerPrintsBothTablesAndStoresTheChoice) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Bowling_beach --mode cpu --cpu hard --autoplay --until-result --print-score "
                     "--seed 5 --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // Two tables of four lines each: the name, the balls, the running totals and the total.
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[0], "Player 1");
  EXPECT_EQ(lines[4], "CPU");
  EXPECT_EQ(lines[3].rfind("Total: ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[7].rfind("Total: ", 0), 0u) << lines[7];
  EXPECT_TRUE(Contains(r.err, "Target pin: ")) << "the hard computer aims at a pin";
  EXPECT_TRUE(ErrorLines(r.err).empty()) << r.err;
  nlohmann::json prefs = ReadPrefsFile(data.path());
  EXPECT_EQ(prefs["PlayerMode"], 3);
  EXPECT_EQ(prefs["CPUMode"], 3);

  // The choice is stored: a run without the flags plays the same match again.
  auto again = RunTenpin("--headless --scene Bowling_beach --autoplay --until-result --print-score --seed 5 --data-dir " +
                         Quoted(data.path()));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, r.out);
}

TEST(TenpinPlayerSetupTest, TwoNamedPlayersPlayUnderTheirNamesAndTheNamesAreStoredTrimmed) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Bowling_beach --mode two --names ' Ann , Bob' --autoplay --until-result "
                     "--print-score --seed 2 --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u) << r.out;
  EXPECT_EQ(lines[0], "Ann");
  EXPECT_EQ(lines[4], "Bob");
  EXPECT_FALSE(Contains(r.err, "Target pin: ")) << "no computer in a two-player game";
  nlohmann::json prefs = ReadPrefsFile(data.path());
  EXPECT_EQ(prefs["PlayerMode"], 2);
  EXPECT_EQ(prefs["Player1Name"], "Ann");
  EXPECT_EQ(prefs["Player2Name"], "Bob");
  EXPECT_EQ(prefs["Player3Name"], "Player 3") << "names not given stay as they were";
  EXPECT_EQ(prefs["Player4Name"], "Player 4");
  EXPECT_FALSE(prefs.contains("CPUMode")) << "no strength was chosen";
}

TEST(TenpinPlayerSetupTest, FlagsReplaceStoredChoicesAndABadOneLeavesThemAlone) {
  TempDir data;
  const std::string dir = " --data-dir " + Quoted(data.path());
  ASSERT_EQ(RunTenpin("--headless --frames 2 --mode four --cpu challenging --names Ann,Bob,Cy,Dee" + dir).exitCode, 0);
  nlohmann::json stored = ReadPrefsFile(data.path());
  EXPECT_EQ(stored["PlayerMode"], 5);
  EXPECT_EQ(stored["CPUMode"], 2);
  EXPECT_EQ(stored["Player4Name"], "Dee");

  // A name of twenty characters in any script is taken; the mode changes, the names stay.
  const std::string greek = "\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba"
                            "\u03bb\u03bc\u03bd\u03be\u03bf\u03c0\u03c1\u03c3\u03c4\u03c5";
  ASSERT_EQ(RunTenpin("--headless --frames 2 --mode single --names " + greek + dir).exitCode, 0);
  stored = ReadPrefsFile(data.path());
  EXPECT_EQ(stored["PlayerMode"], 1);
  EXPECT_EQ(stored["Player1Name"], greek);
  EXPECT_EQ(stored["Player2Name"], "Bob");
  EXPECT_EQ(stored["CPUMode"], 2);

  // A bad flag stops the run before anything is stored.
  auto bad = RunTenpin("--headless --frames 2 --mode cpu --names Ann,,Bob" + dir);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(ReadPrefsFile(data.path()), stored);
}

TEST(TenpinPlayerSetupTest, ANameThatIsNotUtf8IsRefusedAndTheStoredNamesStay) {
  TempDir data;
  const std::string dir = " --data-dir " + Quoted(data.path());
  ASSERT_EQ(RunTenpin("--headless --frames 2 --mode two --names Ann,Bob" + dir).exitCode, 0);
  nlohmann::json stored = ReadPrefsFile(data.path());
  ASSERT_EQ(stored["Player2Name"], "Bob");

  auto bad = RunTenpin("--headless --frames 2 --names \"$(printf 'Ann,B\\377\\376b')\"" + dir);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "tenpin: --names takes UTF-8 text only, and a name is not valid UTF-8 (see tenpin --help)\n");
  EXPECT_EQ(ReadPrefsFile(data.path()), stored);
}

TEST(TenpinPlayerSetupTest, ABrokenNameInThePreferenceFilePrintsAsOneCleanLine) {
  TempDir data;
  nlohmann::json stored = FirstRunPrefs();
  stored["Player1Name"] = "Ann\nLee\u0007";
  stored["Player2Name"] = std::string(500, 'b');
  data.Write("prefs.json", stored.dump());
  auto r = RunTenpin("--headless --scene Bowling_beach --until-signal ball-ready+0.5 --print-score --data-dir " +
                     Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0], "AnnLee");
  nlohmann::json after = ReadPrefsFile(data.path());
  EXPECT_EQ(after["Player1Name"], "AnnLee");
  EXPECT_EQ(after["Player2Name"], std::string(20, 'b'));
}

TEST(TenpinRunTest, UntilResultWithoutAResultFails) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Showcase --frames 5 --until-result --data-dir " + Quoted(data.path()));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(Contains(r.err, "no result screen within 5 frames")) << r.err;
}

TEST(TenpinRunTest, UntilSignalStopsThatLongAfterTheSignal) {
  TempDir data;
  // The first ball waits 5 s after the start (first rack at 1 s, built 2 s later, ball 2 s after).
  auto r = RunTenpin("--headless --scene Bowling_beach --until-signal ball-ready+0.5 --print-score --data-dir " +
                     Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Player 1")) << r.out;
  auto none = RunTenpin("--headless --scene Showcase --frames 10 --until-signal ball-ready --data-dir " +
                        Quoted(data.path()));
  EXPECT_EQ(none.exitCode, 3);
  EXPECT_TRUE(Contains(none.err, "the signal ball-ready did not come within 10 frames")) << none.err;
}

// The start-up path is timed from outside by this signal and its log line: the run ends on the
// main menu's first frame, which the log (stderr and the file) marks once.
TEST(TenpinRunTest, UntilTheMenuIsShownEndsOnTheMenusFirstFrame) {
  TempDir data;
  const std::string picture = (data.path() / "menu.png").string();
  auto r = RunTenpin("--headless --until-signal scene-shown:MainMenu --screenshot " + Quoted(picture) +
                     " --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(picture));
  for (const std::string& log : {r.err, data.Read("tenpin.log")}) {
    size_t shown = log.find("[I] scene shown: MainMenu\n");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_LT(log.find("[I] Scene loaded: MainMenu\n"), shown);
    EXPECT_EQ(log.find("scene shown:", shown + 8), std::string::npos) << "one line per shown scene";
    EXPECT_EQ(log.find("scene shown: Startup"), std::string::npos) << "replaced before its first frame";
  }
}

TEST(TenpinRunTest, PrintScoreWithoutAMatchSaysSo) {
  TempDir data;
  auto r = RunTenpin("--headless --scene Showcase --frames 2 --print-score --data-dir " + Quoted(data.path()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "no score table")) << r.out;
}

}  // namespace

// --no-aa draws the moving things' outlines hard for this run only: the picture differs from the
// smoothed one around the ball and the pins alone, and the stored setting is left as it was.
TEST(TenpinScreenshotTest, NoAaDrawsHardOutlinesWithoutTouchingTheStoredSetting) {
  TempDir data;
  const fs::path smooth = data.path() / "smooth.png", hard = data.path() / "hard.png";
  const std::string run = "--headless --size 270x480 --scene Bowling_beach --seed 2 --until-signal ball-ready+0.5";
  auto r1 = RunTenpin(run + " --screenshot " + Quoted(smooth) + " --data-dir " + Quoted(data.path() / "a"));
  auto r2 = RunTenpin(run + " --no-aa --screenshot " + Quoted(hard) + " --data-dir " + Quoted(data.path() / "b"));
  ASSERT_EQ(r1.exitCode, 0) << r1.err;
  ASSERT_EQ(r2.exitCode, 0) << r2.err;
  engine::Image a, b;
  ASSERT_FALSE(engine::ReadPng(smooth.string(), a));
  ASSERT_FALSE(engine::ReadPng(hard.string(), b));
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    if (!std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) ++differing;
  EXPECT_GT(differing, 20u) << "the outlines were not smoothed without --no-aa";
  EXPECT_LT(differing, a.rgba.size() / 4 / 10) << "more than the outlines changed";
  const std::string prefs = data.Read("b/prefs.json");
  EXPECT_EQ(prefs.find("AntiAliasing"), std::string::npos) << "--no-aa stored a setting:\n" << prefs;
}
