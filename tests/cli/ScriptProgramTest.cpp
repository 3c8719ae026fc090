// The tenpin program with --script and --record: a malformed script is refused in one line before
// anything runs; a good one plays headless, and a recording of it reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/InputScript.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunTenpin;
using testing_support::TempDir;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

int LineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// An empty scene, so the script's touches land on nothing of the game.
std::string EmptyGameArgs(const TempDir& assets, const TempDir& data) {
  assets.Write("scenes/Empty.json", R"({"objects": []})");
  assets.Write("localization.json", "{}");  // no texts, but not a missing file to report
  return "--headless --assets " + Quoted(assets.path()) + " --scene Empty --data-dir " + Quoted(data.path());
}

TEST(ScriptProgramTest, AMalformedScriptIsRefusedInOneLineNamingFileLineAndExpectation) {
  TempDir assets, data, files;
  auto script = files.Write("bad.script", "# a throw\nwait 0.5\nswipe 270 150 270 700 -1\n");
  auto r = RunTenpin(EmptyGameArgs(assets, data) + " --frames 5 --script " + Quoted(script));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_EQ(r.err, "tenpin: " + script.string() +
                       " line 3: swipe: expected a duration in seconds (more than 0), got '-1'\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(data.path() / "tenpin.log")) << "nothing ran";
}

TEST(ScriptProgramTest, AScriptThatCannotBeReadIsRefusedInOneLine) {
  TempDir assets, data;
  auto r = RunTenpin(EmptyGameArgs(assets, data) + " --frames 5 --script " + Quoted(data.path() / "none.script"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("cannot read the script '" + (data.path() / "none.script").string() + "'"), std::string::npos)
      << r.err;
}

TEST(ScriptProgramTest, AGoodScriptPlaysHeadlessAndARecordingOfTheRunReadsBack) {
  TempDir assets, data, files;
  auto script = files.Write("throw.script",
                            "# wait a little, throw, steer\n"
                            "wait 0.25\n"
                            "swipe 50% 15% 270 700 0.25\n"
                            "keydown Left\nwait 0.2\nkeyup Left\n"
                            "key Escape\n");
  const fs::path recording = files.path() / "out.script";
  auto r = RunTenpin(EmptyGameArgs(assets, data) + " --frames 60 --script " + Quoted(script) + " --record " +
                     Quoted(recording));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[E]"), std::string::npos) << r.err;

  auto parsed = engine::LoadInputScript(recording);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  std::string text = files.Read("out.script");
  for (const char* line : {"wait 0.25\npress 270 144\n", "release 270 700\n", "keydown Left\n", "keyup Left\n",
                           "keydown Escape\n", "keyup Escape\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
}

TEST(ScriptProgramTest, ARecordingThatCannotBeWrittenIsRefusedInOneLine) {
  TempDir assets, data;
  const fs::path where = data.path() / "missing-folder" / "out.script";
  auto r = RunTenpin(EmptyGameArgs(assets, data) + " --frames 5 --record " + Quoted(where));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(LineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("tenpin: cannot write the recording '" + where.string() + "'"), std::string::npos) << r.err;
}

TEST(ScriptProgramTest, HelpListsScriptAndRecordAsWorkingFlags) {
  auto r = RunTenpin("--help");
  ASSERT_EQ(r.exitCode, 0);
  // Every flag works now; the help no longer has a list of refused ones.
  auto refused = r.out.find("refused for now");
  for (const char* flag : {"--script FILE", "--record FILE"}) {
    auto at = r.out.find(flag);
    ASSERT_NE(at, std::string::npos) << flag;
    if (refused != std::string::npos) {
      EXPECT_LT(at, refused) << flag << " is listed among the refused flags";
    }
  }
}

}  // namespace
