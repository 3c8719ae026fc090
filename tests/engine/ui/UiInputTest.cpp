// The UI root: its camera, its layer, and which widget a press goes to.

#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Button;
using engine::GameObject;
using ui_test::OpCounter;
using ui_test::UiFixture;

using UiRootTest = UiFixture;

TEST_F(UiRootTest, MakesAnOrthographicUiCameraAndPutsEverythingBelowOnTheUiLayer) {
  engine::Camera* cam = root->camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1.0f);
  EXPECT_EQ(cam->clearFlags, "depth");
  EXPECT_EQ(cam->cullingMask, 1 << engine::Camera::kUILayer);
  EXPECT_FLOAT_EQ(cam->depth, 10.0f);
  EXPECT_EQ(cam->gameObject().layer(), engine::Camera::kUILayer);

  // The screen is 1280 virtual pixels high: +640 px is the top edge, -640 the bottom.
  EXPECT_NEAR(Screen(0, 640).y, 960.0f, 1e-3f);
  EXPECT_NEAR(Screen(0, -640).y, 0.0f, 1e-3f);
  EXPECT_NEAR(Screen(0, 0).x, 270.0f, 1e-3f);

  // Objects made under the root later join the layer too.
  GameObject* panel = Object("Panel");
  GameObject* deep = Object("Deep", 0, 0, panel);
  game.RunFrames(1);
  EXPECT_EQ(panel->layer(), engine::Camera::kUILayer);
  EXPECT_EQ(deep->layer(), engine::Camera::kUILayer);
}

TEST_F(UiRootTest, AUiCameraInTheSceneDataIsKeptAsItIs) {
  game.WriteScene("S", R"({"objects": [ { "name": "UI", "components": [ { "type": "UiRoot" } ], "children": [
      { "name": "Cam", "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 2, "depth": 3 } ] } ] } ]})");
  game.Load("S");
  auto* r = engine().Find("UI")->GetComponent<engine::UiRoot>();
  ASSERT_NE(r->camera(), nullptr);
  EXPECT_EQ(r->camera()->gameObject().name(), "Cam");
  EXPECT_FLOAT_EQ(r->camera()->orthographicSize, 2.0f);
  EXPECT_EQ(engine().Find("UI")->transform().childCount(), 1) << "a second camera was made";
}

TEST_F(UiRootTest, SceneBoundButtonCallsItsOperationByNameAndItsListeners) {
  game.WriteScene("S", R"({"objects": [
    { "name": "Menu", "components": [ { "type": "OpCounter" } ] },
    { "name": "UI", "components": [ { "type": "UiRoot" } ], "children": [
      { "name": "Play", "transform": { "position": [0.25, 0, 0] },
        "components": [ { "type": "Button", "size": [200, 100], "cornerRadius": 20,
                          "target": "Menu", "onClick": "OnClicked" } ] } ] } ]})");
  game.Load("S");
  auto* r = engine().Find("UI")->GetComponent<engine::UiRoot>();
  auto* button = engine().Find("Play")->GetComponent<Button>();
  auto* counter = engine().Find("Menu")->GetComponent<OpCounter>();
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->cornerRadius, 20.0f);
  int heard = 0;
  button->AddListener([&] { ++heard; });

  glm::vec2 centre(r->camera()->WorldToScreenPoint(button->transform().position()));
  Click(centre);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(heard, 1);

  // 200 x 100 virtual px is 150 x 75 screen px here: 80 px to the side is beside it.
  Click(centre + glm::vec2(80, 0));
  Click(centre + glm::vec2(0, 40));
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(heard, 1);
  Click(centre + glm::vec2(70, 35));  // just inside the corner's square
  EXPECT_EQ(heard, 2);
}

TEST_F(UiRootTest, AnOperationThatNoComponentHasIsReportedNotSilentlyDropped) {
  Button* b = Make<Button>("B", 0, 0);
  b->onClick = "NoSuchThing";
  engine::LogCapture log;
  Click(Screen(0, 0));
  EXPECT_TRUE(log.Contains("has no operation 'NoSuchThing'")) << "nothing logged";
}

struct OverlapCase {
  const char* name;
  int sortingA, sortingB;
  const char* winner;
};

class TopmostButton : public UiFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(TopmostButton, GetsTheClickAndTheOneUnderneathDoesNot) {
  const OverlapCase& c = GetParam();
  Button* a = Make<Button>("A", 0, 0, 200, 200);
  Button* b = Make<Button>("B", 50, 0, 200, 200);  // made later: drawn over A where they overlap
  a->sortingOrder = c.sortingA;
  b->sortingOrder = c.sortingB;
  std::string clicked;
  a->AddListener([&] { clicked += "A"; });
  b->AddListener([&] { clicked += "B"; });
  Click(Screen(25, 0));
  EXPECT_EQ(clicked, c.winner);
  EXPECT_EQ(root->WidgetAt(Screen(25, 0))->gameObject().name(), c.winner);
  clicked.clear();
  Click(Screen(-90, 0));  // only A is here
  EXPECT_EQ(clicked, "A");
}

INSTANTIATE_TEST_SUITE_P(Ui, TopmostButton,
                         ::testing::Values(OverlapCase{"LaterSibling", 0, 0, "B"},
                                           OverlapCase{"HigherSortingOrder", 1, 0, "A"},
                                           OverlapCase{"LowerSortingOrder", 0, -1, "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An overlay with a root of its own, far from the first and with a camera that draws later, covers
// the first root: a press on the overlay's widgets never reaches the widgets under it.
TEST_F(UiRootTest, ARootWhoseCameraDrawsLaterCoversTheRootsUnderIt) {
  Button* under = Make<Button>("Under", 0, 0, 400, 400);
  int underHeard = 0, overHeard = 0;
  under->AddListener([&] { ++underHeard; });
  engine::GameObject* overlay = engine().CreateObject("Overlay");
  overlay->transform().SetPosition({1000.0f, 0.0f, 0.0f});
  engine::GameObject* cam = engine().scene().CreateObject("UICamera", &overlay->transform());
  cam->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1.0f;
  camera->cullingMask = 1 << engine::Camera::kUILayer;
  camera->depth = 50.0f;
  auto* overRoot = overlay->AddComponent<engine::UiRoot>();
  ASSERT_EQ(overRoot->camera(), camera);
  engine::GameObject* o = engine().scene().CreateObject("Over", &overlay->transform());
  auto* over = o->AddComponent<Button>();
  over->size = {200, 200};
  over->AddListener([&] { ++overHeard; });
  game.RunFrames(1);

  Click(Screen(0, 0));  // on both
  EXPECT_EQ(overHeard, 1);
  EXPECT_EQ(underHeard, 0) << "the press fell through the overlay";
  Click(Screen(150, 150));  // beside the overlay's button: the first root's own again
  EXPECT_EQ(underHeard, 1);
  camera->depth = 5.0f;  // drawn before the first root's camera: now the first root covers it
  Click(Screen(0, 0));
  EXPECT_EQ(underHeard, 2);
  EXPECT_EQ(overHeard, 1);
  overlay->SetActive(false);
  Click(Screen(0, 0));
  EXPECT_EQ(underHeard, 3);
}

TEST_F(UiRootTest, ADisabledButtonTakesThePressButDoesNothingAndHidesWhatIsUnder) {
  Button* under = Make<Button>("Under", 0, 0);
  Button* over = Make<Button>("Over", 0, 0);
  int underHeard = 0, overHeard = 0;
  under->AddListener([&] { ++underHeard; });
  over->AddListener([&] { ++overHeard; });
  over->interactable = false;
  Click(Screen(0, 0));
  EXPECT_EQ(overHeard, 0);
  EXPECT_EQ(underHeard, 0);
  // A plain sprite takes no presses unless marked as a target.
  over->interactable = true;
  over->gameObject().SetActive(false);
  auto* backdrop = Make<engine::Sprite>("Backdrop", 0, 0, 400, 400);
  Click(Screen(0, 0));
  EXPECT_EQ(underHeard, 1);
  backdrop->raycastTarget = true;
  Click(Screen(0, 0));
  EXPECT_EQ(underHeard, 1) << "the press went through a backdrop that takes presses";
}

struct PathCase {
  const char* name;
  std::vector<glm::vec2> moves;  // virtual px from the button's centre, after the press there
  glm::vec2 release;
  bool click;
};

class PressPath : public UiFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PressPath, IsAClickOnlyWhenReleasedOverTheButton) {
  const PathCase& c = GetParam();
  Button* b = Make<Button>("B", 0, 0, 200, 200);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  Press(Screen(0, 0));
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(root->pressedWidget(), b);
  for (glm::vec2 m : c.moves) MoveTo(Screen(m.x, m.y));
  Release(Screen(c.release.x, c.release.y));
  EXPECT_EQ(heard, c.click ? 1 : 0);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(root->pressedWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, PressPath,
    ::testing::Values(PathCase{"StaysOn", {{20, 10}}, {20, 10}, true},
                      PathCase{"MovesOffAndIsReleasedOff", {{60, 0}, {300, 0}}, {300, 0}, false},
                      PathCase{"MovesOffAndComesBack", {{300, 0}, {10, 0}}, {10, 0}, true},
                      PathCase{"ReleasedJustOutside", {}, {0, 110}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRootTest, APressThatStartsBesideAButtonNeverClicksIt) {
  Button* b = Make<Button>("B", 0, 0);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  Press(Screen(300, 0));
  MoveTo(Screen(0, 0));
  Release(Screen(0, 0));
  EXPECT_EQ(heard, 0);
}

TEST_F(UiRootTest, ATweenThatMovesOrScalesAButtonMovesItsHitArea) {
  Button* b = Make<Button>("B", 0, 0, 100, 100);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  // Half a screen up (y + 1) over half a second.
  engine().tweens().MoveTo(&b->gameObject(), {0.0f, 1.0f, 0.0f}, {.time = 0.5f, .easing = engine::Ease::Linear});
  game.RunSeconds(0.6f);
  Click(Screen(0, 0));
  EXPECT_EQ(heard, 0) << "the old place still takes clicks";
  Click(Screen(0, 640));
  EXPECT_EQ(heard, 1);
  engine::Rect r = b->ScreenRect();
  EXPECT_NEAR(r.y + r.height / 2, 960.0f, 0.5f);
  EXPECT_NEAR(r.width, 75.0f, 0.5f);

  // Scaled up three times, a point 120 px from the centre is on it.
  engine().tweens().ScaleTo(&b->gameObject(), {3.0f, 3.0f, 1.0f}, {.time = 0.1f});
  game.RunSeconds(0.2f);
  Click(Screen(120, 640));
  EXPECT_EQ(heard, 2);
  EXPECT_NEAR(b->ScreenRect().width, 225.0f, 0.5f);
}

// Reads the pointer as the throw logic does: every frame, whatever the interface did with it.
class PressWatcher : public engine::Component {
 public:
  int began = 0, ended = 0;
  void Update() override {
    if (engine().input().GetMouseButtonDown(0)) ++began;
    if (engine().input().GetMouseButtonUp(0)) ++ended;
  }
};

TEST_F(UiRootTest, TheGameStillSeesAPressThatAButtonTook) {
  Button* b = Make<Button>("B", 0, 0);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  auto* watcher = engine().CreateObject("Thrower")->AddComponent<PressWatcher>();
  Press(Screen(0, 0));
  EXPECT_EQ(root->pressedWidget(), b);
  ASSERT_EQ(engine().input().touchCount(), 1);
  EXPECT_EQ(engine().input().GetTouch(0).phase, engine::TouchPhase::Began);
  Release(Screen(0, 0));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(watcher->began, 1);
  EXPECT_EQ(watcher->ended, 1);
}

TEST_F(UiRootTest, AWidgetDestroyedWhilePressedEndsThePressQuietly) {
  Button* b = Make<Button>("B", 0, 0);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  Press(Screen(0, 0));
  engine().Destroy(&b->gameObject());
  game.RunFrames(1);
  Release(Screen(0, 0));
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(root->pressedWidget(), nullptr);
  Button* again = Make<Button>("Again", 0, 0);
  again->AddListener([&] { ++heard; });
  Click(Screen(0, 0));
  EXPECT_EQ(heard, 1);
}

TEST_F(UiRootTest, ACanceledPressIsNoClick) {
  Button* b = Make<Button>("B", 0, 0);
  int heard = 0;
  b->AddListener([&] { ++heard; });
  Press(Screen(0, 0));
  engine().input().PushFocusLost();
  game.RunFrames(2);
  Release(Screen(0, 0));
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(b->pressed());
}

}  // namespace
