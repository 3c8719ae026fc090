// Text inputs: editing with a caret, typing, Backspace, submitting.

#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace {

using engine::Key;
using engine::Label;
using engine::TextInput;
using ui_test::UiFixture;

class TextInputTest : public UiFixture {
 protected:
  TextInputTest() {
    input = Make<TextInput>("Name", 0, 0, 400, 80);
    label = Object("Label", 0, 0, &input->gameObject())->AddComponent<Label>();
    input->AddSubmitListener([this](const std::string& v) { submitted.push_back(v); });
  }
  void Type(const std::string& text) {
    engine().input().PushText(text);
    game.RunFrames(1);
  }
  void Key(engine::Key k) {
    engine().input().PushKeyDown(k);
    game.RunFrames(1);
    engine().input().PushKeyUp(k);
    game.RunFrames(1);
  }
  TextInput* input;
  Label* label;
  std::vector<std::string> submitted;
};

TEST_F(TextInputTest, EditsWithACaretAndSubmitsOnReturn) {
  input->SetValue("Jo");
  EXPECT_EQ(label->text(), "Jo");
  Click(Screen(0, 0));
  ASSERT_TRUE(input->editing());
  EXPECT_TRUE(engine().input().textInputActive());
  EXPECT_EQ(label->text(), "Jo|");

  Type("hn");
  EXPECT_EQ(input->value, "John");
  EXPECT_EQ(label->text(), "John|");
  Key(Key::Backspace);
  EXPECT_EQ(label->text(), "Joh|");
  Key(Key::Return);
  EXPECT_FALSE(input->editing());
  EXPECT_FALSE(engine().input().textInputActive());
  EXPECT_EQ(label->text(), "Joh");
  EXPECT_EQ(submitted, std::vector<std::string>{"Joh"});

  // Typing after the submit changes nothing.
  Type("x");
  EXPECT_EQ(input->value, "Joh");
}

struct TypingCase {
  const char* name;
  int maxLength;
  std::vector<std::string> typed;  // one frame each
  int backspaces;                  // after the typing
  std::string value;
};

class Typing : public TextInputTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, KeepsWholeCharactersWithinTheLimit) {
  const TypingCase& c = GetParam();
  input->maxLength = c.maxLength;
  Click(Screen(0, 0));
  for (const std::string& t : c.typed) Type(t);
  for (int i = 0; i < c.backspaces; ++i) Key(Key::Backspace);
  EXPECT_EQ(input->value, c.value);
  EXPECT_EQ(label->text(), c.value + "|");
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Typing,
    ::testing::Values(TypingCase{"CappedAtMaxLength", 4, {"ab", "cdef"}, 0, "abcd"},
                      TypingCase{"DefaultSixteen", 16, {"abcdefghijklmnopqrstuvwxyz"}, 0, "abcdefghijklmnop"},
                      TypingCase{"CountsCodePointsNotBytes", 3, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9"}, 0, "\xC3\xA9t\xC3\xA9"},
                      TypingCase{"BackspaceTakesAWholeCharacter", 8, {"a\xE2\x82\xAC"}, 1, "a"},
                      TypingCase{"FourByteCharacters", 2, {"\xF0\x9F\x8E\xB3\xF0\x9F\x8E\xB3x"}, 1, "\xF0\x9F\x8E\xB3"},
                      TypingCase{"BackspaceOnEmptyIsHarmless", 8, {"a"}, 3, ""},
                      TypingCase{"ControlCharactersLeftOut", 8, {"a\nb\tc\r"}, 0, "abc"},
                      TypingCase{"MalformedBytesLeftOut", 8, {"a\xFF\xC3", "b\x80\xED\xA0\x80" "c"}, 0, "abc"},
                      TypingCase{"BackspaceAfterTheCap", 2, {"abc"}, 1, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextInputTest, APressElsewhereEndsEditingAndSubmits) {
  auto* counter = engine().CreateObject("Screen")->AddComponent<ui_test::OpCounter>();
  input->target = &counter->gameObject();
  input->onSubmit = "OnSubmitted";
  Click(Screen(0, 0));
  Type("Ann");
  Press(Screen(0, 400));  // nothing there
  EXPECT_FALSE(input->editing());
  EXPECT_EQ(label->text(), "Ann");
  EXPECT_EQ(submitted, std::vector<std::string>{"Ann"});
  EXPECT_EQ(counter->submits, 1);
  Release(Screen(0, 400));

  // A press on the field itself keeps it editing.
  Click(Screen(0, 0));
  Click(Screen(100, 0));
  EXPECT_TRUE(input->editing());
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(TextInputTest, StartingAnotherFieldSubmitsTheFirstAndTypingGoesToTheSecond) {
  TextInput* second = Make<TextInput>("Second", 0, -200, 400, 80);
  Label* secondLabel = Object("Label", 0, 0, &second->gameObject())->AddComponent<Label>();
  Click(Screen(0, 0));
  Type("A");
  Click(Screen(0, -200));
  EXPECT_FALSE(input->editing());
  EXPECT_TRUE(second->editing());
  EXPECT_TRUE(engine().input().textInputActive());
  Type("B");
  EXPECT_EQ(input->value, "A");
  EXPECT_EQ(secondLabel->text(), "B|");
  EXPECT_EQ(root->focused(), second);
}

TEST_F(TextInputTest, AnEmptyFieldShowsTheLabelsPromptExceptWhileEditing) {
  TextInput* field = Make<TextInput>("Field", 0, -300, 400, 80);
  Label* prompt = Object("Label", 0, 0, &field->gameObject())->AddComponent<Label>();
  prompt->SetText("Your name");
  game.RunFrames(1);
  EXPECT_EQ(prompt->text(), "Your name");
  Click(Screen(0, -300));
  EXPECT_EQ(prompt->text(), "|");
  Type("Al");
  Key(Key::Backspace);
  Key(Key::Backspace);
  Key(Key::Return);
  EXPECT_EQ(field->value, "");
  EXPECT_EQ(prompt->text(), "Your name");
  field->SetValue("Bo");
  EXPECT_EQ(prompt->text(), "Bo");
}

TEST_F(TextInputTest, HidingTheFieldEndsEditingAndKeepsTheValue) {
  Click(Screen(0, 0));
  Type("Zed");
  input->gameObject().SetActive(false);
  EXPECT_FALSE(input->editing());
  EXPECT_FALSE(engine().input().textInputActive());
  EXPECT_EQ(input->value, "Zed");
  EXPECT_EQ(label->text(), "Zed");
}

}  // namespace
