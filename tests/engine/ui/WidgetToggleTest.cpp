// Toggles: flipping, exclusive groups, and who hears about a change.

#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::Toggle;
using ui_test::OpCounter;
using ui_test::UiFixture;

class ToggleTest : public UiFixture {
 protected:
  // Three toggles of group "mode" side by side, each writing what it hears into `heard`.
  void MakeGroup() {
    for (int i = 0; i < 3; ++i) {
      Toggle* t = Make<Toggle>("T" + std::to_string(i), -150.0f + 150.0f * static_cast<float>(i), 0, 100, 100);
      t->group = "mode";
      t->AddChangeListener([this, i](bool on) { heard += std::to_string(i) + (on ? "+" : "-"); });
      group.push_back(t);
    }
  }
  glm::vec2 At(int i) { return Screen(-150.0f + 150.0f * static_cast<float>(i), 0); }
  int OnCount() {
    int n = 0;
    for (Toggle* t : group) n += t->isOn ? 1 : 0;
    return n;
  }
  std::vector<Toggle*> group;
  std::string heard;
};

TEST_F(ToggleTest, AGroupKeepsExactlyOneOnAndTellsTheOneTurningOffToo) {
  MakeGroup();
  Click(At(0));
  EXPECT_EQ(heard, "0+");
  heard.clear();
  Click(At(2));
  EXPECT_TRUE(group[2]->isOn);
  EXPECT_EQ(OnCount(), 1);
  EXPECT_EQ(heard, "0-2+") << "the one turning off is told first, with false";
  heard.clear();

  // Clicking the one that is on changes nothing and tells nobody.
  Click(At(2));
  EXPECT_EQ(OnCount(), 1);
  EXPECT_EQ(heard, "");

  // From code: the same rule, and silently when asked.
  group[1]->Set(true);
  EXPECT_EQ(heard, "2-1+");
  heard.clear();
  group[0]->Set(true, false);
  EXPECT_EQ(heard, "");
  EXPECT_TRUE(group[0]->isOn);
  EXPECT_EQ(OnCount(), 1);
}

TEST_F(ToggleTest, HandlersSeeTheWholeGroupInItsNewState) {
  MakeGroup();
  group[0]->Set(true, false);
  int onSeen = -1;
  group[0]->AddChangeListener([&](bool) { onSeen = OnCount(); });
  group[1]->Set(true);
  EXPECT_EQ(onSeen, 1) << "the first toggle's handler ran before the second was on";
}

TEST_F(ToggleTest, SceneBoundChangeOperationIsCalledForBothTogglesOfAChange) {
  game.WriteScene("S", R"({"objects": [
    { "name": "Settings", "components": [ { "type": "OpCounter" } ] },
    { "name": "UI", "components": [ { "type": "UiRoot" } ], "children": [
      { "name": "Tilt", "transform": { "position": [-0.2, 0, 0] },
        "components": [ { "type": "Toggle", "group": "control", "isOn": true, "target": "Settings", "onChange": "OnChanged" } ],
        "children": [ { "name": "Checkmark", "components": [ { "type": "Sprite", "icon": "check" } ] } ] },
      { "name": "Swipe", "transform": { "position": [0.2, 0, 0] },
        "components": [ { "type": "Toggle", "group": "control", "target": "Settings", "onChange": "OnChanged" } ],
        "children": [ { "name": "Checkmark", "components": [ { "type": "Sprite", "icon": "check" } ] } ] } ] } ]})");
  game.Load("S");
  game.RunFrames(1);
  auto* counter = engine().Find("Settings")->GetComponent<OpCounter>();
  auto* tilt = engine().Find("UI/Tilt")->GetComponent<Toggle>();
  auto* swipe = engine().Find("UI/Swipe")->GetComponent<Toggle>();
  GameObject* tiltMark = tilt->transform().Find("Checkmark") ? &tilt->transform().Find("Checkmark")->gameObject() : nullptr;
  ASSERT_NE(tiltMark, nullptr);
  EXPECT_TRUE(tiltMark->activeSelf());
  EXPECT_FALSE(swipe->transform().Find("Checkmark")->gameObject().activeSelf());

  auto* r = engine().Find("UI")->GetComponent<engine::UiRoot>();
  Click(glm::vec2(r->camera()->WorldToScreenPoint(swipe->transform().position())));
  EXPECT_TRUE(swipe->isOn);
  EXPECT_FALSE(tilt->isOn);
  EXPECT_EQ(counter->changes, 2);
  EXPECT_FALSE(tiltMark->activeSelf());
  EXPECT_TRUE(swipe->transform().Find("Checkmark")->gameObject().activeSelf());
}

TEST_F(ToggleTest, AnUngroupedToggleFlipsOnEveryClick) {
  Toggle* music = Make<Toggle>("Music", 0, 0);
  std::vector<bool> heardStates;
  music->AddChangeListener([&](bool on) { heardStates.push_back(on); });
  Click(Screen(0, 0));
  Click(Screen(0, 0));
  Click(Screen(0, 0));
  EXPECT_EQ(heardStates, (std::vector<bool>{true, false, true}));
  music->interactable = false;
  Click(Screen(0, 0));
  EXPECT_TRUE(music->isOn);
  EXPECT_EQ(heardStates.size(), 3u);
}

TEST_F(ToggleTest, GroupsAreKeptApartByNameAndIncludeHiddenMembers) {
  MakeGroup();
  Toggle* other = Make<Toggle>("Other", 0, 200);
  other->group = "strength";
  other->Set(true);
  group[0]->Set(true);
  EXPECT_TRUE(other->isOn) << "a toggle of another group was turned off";

  // A member in a hidden panel still leaves the group when another turns on.
  GameObject* panel = Object("Panel");
  Toggle* hidden = Make<Toggle>("Hidden", 0, -200, 100, 100, panel);
  hidden->group = "mode";
  hidden->Set(true, false);
  group[0]->Set(false, false);
  panel->SetActive(false);
  group[1]->Set(true);
  EXPECT_FALSE(hidden->isOn);
}

}  // namespace
