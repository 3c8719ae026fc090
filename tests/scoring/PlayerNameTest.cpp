// The rule every player name meets, whether typed, given on the command line or read from the
// preference file, and the calculator's name setters that apply it.

#include "scoring/PlayerName.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "scoring/ScoreCalc.h"

namespace {

using P = PlayerNameCheck;

std::string Times(int n, const std::string& piece) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

struct NameCase {
  const char* what;
  std::string name;
  P::Problem problem;
  std::string cleaned;
};

TEST(PlayerNameTest, ValidUtf8WithoutControlCharactersAndAtMostTwentyCharacters) {
  const std::string emoji = "\xf0\x9f\x8e\xb3";  // U+1F3B3 bowling, four bytes
  const NameCase cases[] = {
      {"plain ASCII", "Ann", P::None, "Ann"},
      {"empty", "", P::None, ""},
      {"accents", "Zo\xc3\xab Ch\xc3\xa2teau", P::None, "Zo\xc3\xab Ch\xc3\xa2teau"},
      {"emoji", "Ann " + emoji, P::None, "Ann " + emoji},
      {"twenty ASCII", Times(20, "a"), P::None, Times(20, "a")},
      {"twenty emoji: 80 bytes, 20 characters", Times(20, emoji), P::None, Times(20, emoji)},
      {"twenty-one ASCII: 21 bytes, too many characters", Times(21, "a"), P::TooLong, Times(20, "a")},
      {"twenty-one accented", Times(21, "\xc3\xa9"), P::TooLong, Times(20, "\xc3\xa9")},
      {"a huge name", Times(100000, "ab"), P::TooLong, Times(10, "ab")},
      {"tab", "Ann\tLee", P::ControlCharacter, "AnnLee"},
      {"line break", "Ann\nLee", P::ControlCharacter, "AnnLee"},
      {"escape sequence", "\x1b[31mRed", P::ControlCharacter, "[31mRed"},
      {"delete", "Ann\x7f", P::ControlCharacter, "Ann"},
      {"C1 next line U+0085", "Ann\xc2\x85", P::ControlCharacter, "Ann"},
      {"NUL", std::string("An\0n", 4), P::ControlCharacter, "Ann"},
      {"only controls", "\n\t", P::ControlCharacter, ""},
      {"Latin-1 byte", "Zo\xeb", P::NotUtf8, "Zo"},
      {"lone 0xFF", "\xff" "Ann", P::NotUtf8, "Ann"},
      {"stray continuation byte", "\x80" "Ann", P::NotUtf8, "Ann"},
      {"cut sequence", "Ann\xe2\x82", P::NotUtf8, "Ann"},
      {"overlong slash, 2 bytes", "a\xc0\xaf" "b", P::NotUtf8, "ab"},
      {"overlong slash, 3 bytes", "a\xe0\x80\xaf" "b", P::NotUtf8, "ab"},
      {"overlong slash, 4 bytes", "a\xf0\x80\x80\xaf" "b", P::NotUtf8, "ab"},
      {"overlong NUL", "a\xc0\x80" "b", P::NotUtf8, "ab"},
      {"UTF-16 surrogate", "a\xed\xa0\x80" "b", P::NotUtf8, "ab"},
      {"past U+10FFFF", "a\xf4\x90\x80\x80" "b", P::NotUtf8, "ab"},
      {"bad bytes beat controls and length", Times(30, "a") + "\t\xff", P::NotUtf8, Times(20, "a")},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerNameCheck check = CheckPlayerName(c.name);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.cleaned, c.cleaned);
    EXPECT_EQ(CheckPlayerName(check.cleaned).problem, P::None) << "a cleaned name always passes";
  }
}

TEST(PlayerNameTest, TheCalculatorRefusesABadNameAndKeepsTheOldOne) {
  const std::string bad[] = {"\xff\xfe", "Ann\nLee", Times(21, "a")};
  for (const std::string& name : bad) {
    SCOPED_TRACE(::testing::PrintToString(name));
    ScoreCalc calc;
    engine::LogCapture log;
    calc.SetPlayer1Name(name);
    calc.SetPlayer2Name(name);
    calc.SetPlayer3Name(name);
    calc.SetPlayer4Name(name);
    EXPECT_EQ(calc.GetPlayer1Name(), "Player 1");
    EXPECT_EQ(calc.GetPlayer2Name(), "Player 2");
    EXPECT_EQ(calc.GetPlayer3Name(), "Player 3");
    EXPECT_EQ(calc.GetPlayer4Name(), "Player 4");
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("Player3Name"));
  }
  ScoreCalc calc;
  calc.SetPlayer2Name(Times(20, "\xc3\xa9"));
  EXPECT_EQ(calc.GetPlayer2Name(), Times(20, "\xc3\xa9"));
}

}  // namespace
