// The script format as text: what a good script becomes, and how a malformed line is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "support/EngineSupport.h"

namespace {

using engine::Key;
using engine::ParseInputScript;
using engine::ScriptOp;

// Turns script text into steps and checks the operation, source line and operands of each, or the
// message when a line is refused. The parser carries state down the script: the time so far,
// whether the pointer is pressed and which keys are held. A line can therefore be refused because
// of an earlier one, and the order of lines in these texts matters. Texts go straight to
// ParseInputScript; the last test takes the same path through files with LoadInputScript. Nothing
// is played here, so no engine is needed.
TEST(ScriptParseTest, EveryCommandBecomesItsSteps) {
  const std::string text =
      "# a whole throw\n"
      "\n"
      "WAIT 1.5   # case and trailing comments do not matter\n"
      "at 2\r\n"
      "press 270 200\n"
      "\tmove 270 400\n"
      "release 270 600\n"
      "swipe 50% 10% 270 700 0.25\n"
      "tilt -0.15 2.0\n"
      "tilt 0.5\n"
      "key Escape\n"
      "keydown left\n"
      "keyup LEFT\n"
      "wait BallWaiting\n"
      "at 0.5\n"
      "press 1 2\n"
      "cancel\n";
  auto r = ParseInputScript(text, "throw.script");
  ASSERT_TRUE(r.ok()) << r.error;
  // A line can give several steps, all carrying its line number. "tilt -0.15 2.0" becomes a tilt,
  // a wait and a tilt back to 0, and "key" becomes a down and an up, while a swipe stays one step.
  // That makes 15 commands into 18 steps.
  const std::vector<std::pair<ScriptOp, int>> expected = {
      {ScriptOp::Wait, 3},    {ScriptOp::At, 4},      {ScriptOp::Press, 5},      {ScriptOp::Move, 6},
      {ScriptOp::Release, 7}, {ScriptOp::Swipe, 8},   {ScriptOp::Tilt, 9},       {ScriptOp::Wait, 9},
      {ScriptOp::Tilt, 9},    {ScriptOp::Tilt, 10},   {ScriptOp::KeyDown, 11},   {ScriptOp::KeyUp, 11},
      {ScriptOp::KeyDown, 12}, {ScriptOp::KeyUp, 13}, {ScriptOp::WaitSignal, 14}, {ScriptOp::At, 15},
      {ScriptOp::Press, 16},  {ScriptOp::Cancel, 17}};
  // An ASSERT, since the loop below indexes the steps up to the expected count.
  ASSERT_EQ(r.script.steps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.script.steps[i].op, expected[i].first);
    EXPECT_EQ(r.script.steps[i].line, expected[i].second);
  }
  const auto& s = r.script.steps;
  EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
  // A point keeps its pixels or per cent until Resolve gets a screen; the default one is 540 x
  // 960, so 50% 10% becomes 270, 96.
  EXPECT_EQ(s[3].from.Resolve(engine::Screen{}), glm::vec2(270, 400));
  EXPECT_EQ(s[5].from.Resolve(engine::Screen{}), glm::vec2(270, 96)) << "50% 10% of a 540 x 960 screen";
  EXPECT_EQ(s[5].to.Resolve(engine::Screen{}), glm::vec2(270, 700));
  EXPECT_DOUBLE_EQ(s[5].seconds, 0.25);
  EXPECT_FLOAT_EQ(s[6].tilt, -0.15f);
  EXPECT_DOUBLE_EQ(s[7].seconds, 2.0);
  EXPECT_FLOAT_EQ(s[8].tilt, 0.0f) << "a tilt with a duration goes back to 0";
  EXPECT_EQ(s[10].key, Key::Escape);
  EXPECT_EQ(s[12].key, Key::Left);
  EXPECT_EQ(s[14].signal, "BallWaiting");
  EXPECT_EQ(r.script.source, "throw.script");
}

// An empty step list is a valid result, so callers have to ask ok() and not count the steps to
// tell success from failure. The third text also ends without a newline.
TEST(ScriptParseTest, AnEmptyOrCommentOnlyScriptIsGoodAndEmpty) {
  for (const char* text : {"", "\n\n", "# nothing\n   \t\n# more"}) {
    auto r = ParseInputScript(text, "x");
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.script.steps.empty());
  }
}

// The line counts blank and comment lines too. The expected message is a fragment, so the long
// lists of commands and key names need not be repeated here and can grow.
struct BadLine {
  const char* what;
  std::string text;
  int line;
  std::string says;  // part of the message after "test.script line N: "
};

TEST(ScriptParseTest, AMalformedLineIsRefusedWithItsLineNumberAndWhatWasExpected) {
  const BadLine cases[] = {
      {"unknown verb", "jump 1 2", 1, "expected a command (wait, at, press,"},
      {"unknown verb after comments and blank lines", "# c\n\npress 1 2\nbogus", 4, "got 'bogus'"},
      {"missing number", "press 100", 1, "press: expected a y position (pixels or a per cent like 50%), got nothing"},
      {"bad number", "press 100 abc", 1, "press: expected a y position (pixels or a per cent like 50%), got 'abc'"},
      {"number with junk", "move 12px 3", 1, "move: expected an x position (pixels or a per cent like 50%), got '12px'"},
      {"number too large", "move 1e50 3", 1, "got '1e50'"},
      {"per cent far off the screen", "move 1e7% 3", 1, "got '1e7%'"},
      {"not a number", "move nan 3", 1, "got 'nan'"},
      {"extra argument", "press 1 2 3", 1, "press: expected the end of the line, got '3'"},
      {"negative swipe duration", "swipe 1 2 3 4 -0.5", 1, "swipe: expected a duration in seconds (more than 0), got '-0.5'"},
      {"zero swipe duration", "swipe 1 2 3 4 0", 1, "swipe: expected a duration in seconds (more than 0), got '0'"},
      {"swipe lacks its end point", "swipe 1 2 3", 1, "swipe: expected a y position to end at"},
      {"negative wait", "wait -1", 1, "wait: expected a time in seconds (0 or more) or a signal name, got '-1'"},
      {"wait with a unit", "wait 1.5s", 1, "got '1.5s'"},
      {"bare wait", "wait", 1, "wait: expected a time in seconds (0 or more) or a signal name, got nothing"},
      {"two signals", "wait Ready Steady", 1, "wait: expected the end of the line, got 'Steady'"},
      {"tilt out of range", "tilt 2", 1, "tilt: expected a tilt from -1 to 1"},
      {"tilt with a bad duration", "tilt 0.1 -3", 1, "tilt: expected a duration in seconds (more than 0) or the end of the line, got '-3'"},
      {"unknown key", "key Foo", 1, "key: expected a key name (Left, Right,"},
      {"key without a name", "keydown", 1, "keydown: expected a key name"},
      {"time going back", "wait 2\nat 1", 2, "at: expected a time of at least 2 s"},
      {"release without a press", "release 1 2", 1, "release: expected a press before it"},
      {"cancel without a press", "cancel", 1, "cancel: expected a press before it"},
      {"a second press", "press 1 2\nwait 1\npress 3 4", 3, "press: expected a release first (the pointer is pressed since line 1)"},
      {"swipe while pressed", "press 1 2\nswipe 1 2 3 4 1", 2, "swipe: expected a release first"},
      {"keyup of a key not held", "keyup Left", 1, "keyup: expected keydown Left before it (Left is not held)"},
      {"key of a held key", "keydown Left\nkey left", 2, "key: expected keyup Left first (Left is held since line 1)"},
      {"unprintable bytes", std::string("\x01\x02zz 1", 6), 1, "got '??zz'"},
      {"type without text", "wait 1\ntype", 2, "type: expected the text to type, got nothing"},
      {"type with only its blank", "type \r\n", 1, "type: expected the text to type, got nothing"},
      {"a longer word than type", "typed Ann", 1, "got 'typed'"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = ParseInputScript(c.text, "test.script");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, c.line);
    const std::string prefix = "test.script line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    EXPECT_TRUE(r.script.steps.empty()) << "nothing of a broken script is played";
  }
}

// Exactly one blank or tab after the verb separates it from the text, and the rest of the line is
// kept. In "  TYPE  Zoë " the indent and the first blank after the verb go, while the second blank
// and the trailing one stay. The carriage return is dropped, and a # starts a comment again on the
// key line.
TEST(ScriptParseTest, TypeTypesTheRestOfItsLineBlanksAndHashIncluded) {
  auto r =
      ParseInputScript("type Ann Lee # 2\r\n  TYPE  Zoë \ntype\t#\nkey Return # a comment here\n", "names.script");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.steps.size(), 5u);
  const std::vector<std::string> typed = {"Ann Lee # 2", " Zoë ", "#"};
  for (size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(r.script.steps[i].op, ScriptOp::Type);
    EXPECT_EQ(r.script.steps[i].text, typed[i]);
    EXPECT_EQ(r.script.steps[i].line, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(r.script.steps[3].op, ScriptOp::KeyDown);
}

// The message quotes the offending word, so its length has to be bounded: 5000 characters of input
// must still give fewer than 200.
TEST(ScriptParseTest, AVeryLongTokenIsShortenedInTheMessage) {
  auto r = ParseInputScript("press 1 " + std::string(5000, 'x'), "s");
  ASSERT_FALSE(r.ok());
  EXPECT_LT(r.error.size(), 200u) << r.error;
}

TEST(ScriptParseTest, FilesAreReadOrNamedInTheError) {
  testing_support::TempDir dir;
  auto good = dir.Write("good.script", "press 1 2\nrelease 3 4\n");
  auto r = engine::LoadInputScript(good);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.script.steps.size(), 2u);
  // The path becomes the script's source, which is also the name that parse errors begin with.
  EXPECT_EQ(r.script.source, good.string());

  auto bad = dir.Write("bad.script", "press 1 2\n\nswipe 1 2 3 4 -1\n");
  r = engine::LoadInputScript(bad);
  EXPECT_EQ(r.error.rfind(bad.string() + " line 3: swipe: expected a duration", 0), 0u) << r.error;

  for (const auto& missing : {dir.path() / "none.script", dir.path()}) {
    r = engine::LoadInputScript(missing);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("cannot read the script '" + missing.string() + "': ", 0), 0u) << r.error;
    EXPECT_EQ(r.errorLine, 0);
  }
}

}  // namespace
