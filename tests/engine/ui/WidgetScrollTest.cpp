// Scroll views and centre-on-child: dragging, limits, the glide, clipping and centring.

#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Button;
using engine::CenterOnChild;
using engine::GameObject;
using engine::ScrollView;
using ui_test::UiFixture;

// A 400 x 400 px view at the root's origin over a column of ten 400 x 100 px items whose tops
// start at the view's top: the content is 1000 px tall, so it may move up by 600 px.
class ScrollTest : public UiFixture {
 protected:
  void Build(bool buttons, bool centring = false) {
    view = Make<ScrollView>("View", 0, 0, 400, 400);
    content = Object("Content", 0, 0, &view->gameObject());
    for (int i = 0; i < 10; ++i) {
      float y = centring ? -100.0f * static_cast<float>(i) : 150.0f - 100.0f * static_cast<float>(i);
      std::string name = "Item" + std::to_string(i);
      if (buttons) {
        Button* b = Make<Button>(name, 0, y, 400, 100, content);
        b->AddListener([this, i] { clicked.push_back(i); });
        items.push_back(&b->gameObject());
      } else {
        items.push_back(&Make<engine::Sprite>(name, 0, y, 400, 100, content)->gameObject());
      }
    }
    if (centring) centre = content->AddComponent<CenterOnChild>();
    game.RunFrames(1);
  }
  float OffsetPx() { return view->offset().y * engine::UiRoot::kPixelsPerUnit; }

  ScrollView* view = nullptr;
  GameObject* content = nullptr;
  CenterOnChild* centre = nullptr;
  std::vector<GameObject*> items;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, DraggingMovesTheContentAlongItsAxisAndStopsAtTheLimits) {
  Build(false);
  glm::vec2 lo, hi;
  view->Limits(lo, hi);
  EXPECT_NEAR(lo.y * 640, 0, 1e-2f);
  EXPECT_NEAR(hi.y * 640, 600, 1e-2f);

  Drag(Screen(0, -100), Screen(40, 100), 10, 10);  // up 200 px, and a little sideways
  EXPECT_NEAR(OffsetPx(), 200, 0.5f);
  EXPECT_FLOAT_EQ(view->offset().x, 0.0f) << "a vertical view moved sideways";

  Drag(Screen(0, -180), Screen(0, 180), 4, 10);
  Drag(Screen(0, -180), Screen(0, 180), 4, 10);
  EXPECT_NEAR(OffsetPx(), 600, 1e-2f) << "the content's bottom went past the view's";
  Drag(Screen(0, 180), Screen(0, -180), 2, 10);
  Drag(Screen(0, 180), Screen(0, -180), 2, 10);
  EXPECT_NEAR(OffsetPx(), 0, 1e-2f) << "the content's top went past the view's";
}

TEST_F(ScrollTest, AReleaseWhileMovingGlidesOnAndSlowsToAStop) {
  Build(false);
  Drag(Screen(0, -100), Screen(0, 0), 5, 0);  // 100 px in 5 frames: 1200 px/s at the release
  float atRelease = OffsetPx();
  EXPECT_GT(view->velocity().y, 0.0f);
  game.RunSeconds(0.25f);
  float later = OffsetPx();
  EXPECT_GT(later, atRelease + 20.0f) << "no glide";
  game.RunSeconds(3.0f);
  EXPECT_EQ(view->velocity(), glm::vec2(0.0f));
  float rest = OffsetPx();
  EXPECT_LE(rest, 600.0f + 1e-2f);
  game.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(OffsetPx(), rest);

  // Holding still before the release leaves nothing to glide with.
  view->ResetPosition();
  Drag(Screen(0, -100), Screen(0, 0), 5, 10);
  float held = OffsetPx();
  game.RunSeconds(1.0f);
  EXPECT_NEAR(OffsetPx(), held, 1.0f);
}

TEST_F(ScrollTest, ADragThatStartsOnAButtonInsideScrollsAndDoesNotClick) {
  Build(true);
  Drag(Screen(0, 150), Screen(0, 250), 10, 5);  // starts on Item0
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(OffsetPx(), 100, 0.5f);
  // A tap still clicks: the item under the point is now Item1 (it moved up 100 px).
  Click(Screen(0, 150));
  EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(ScrollTest, ItemsScrolledOutOfTheClippingViewCannotBeClicked) {
  Build(true);
  // Item 5 lies 350 px below the view's centre, under the view's bottom edge.
  glm::vec2 item5 = ScreenOf(items[5]);
  EXPECT_FALSE(items[5]->GetComponent<Button>()->Contains(item5));
  Click(item5);
  EXPECT_TRUE(clicked.empty());
  view->ScrollTo({0.0f, 400.0f / 640.0f});
  game.RunFrames(1);
  Click(ScreenOf(items[5]));
  EXPECT_EQ(clicked, std::vector<int>{5});
  view->clipping = false;
  view->ResetPosition();
  game.RunFrames(1);
  Click(ScreenOf(items[5]));
  EXPECT_EQ(clicked, (std::vector<int>{5, 5})) << "without clipping the item is pressable where it is";
}

TEST_F(ScrollTest, ScrollToKeepsWithinTheLimits) {
  Build(false);
  view->ScrollTo({0.3f, 5.0f});
  EXPECT_NEAR(OffsetPx(), 600, 1e-2f);
  EXPECT_FLOAT_EQ(view->offset().x, 0.0f);
  view->ScrollTo({0.0f, -1.0f});
  EXPECT_NEAR(OffsetPx(), 0, 1e-2f);
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysAtTheTop) {
  view = Make<ScrollView>("View", 0, 0, 400, 400);
  content = Object("Content", 0, 0, &view->gameObject());
  Make<engine::Sprite>("Only", 0, 150, 400, 100, content);
  game.RunFrames(1);
  Drag(Screen(0, -100), Screen(0, 100), 5, 5);
  EXPECT_NEAR(OffsetPx(), 0, 1e-2f);
}

TEST_F(ScrollTest, AfterADragTheChildNearestTheCentreIsCentred) {
  Build(false, true);
  auto* counter = engine().CreateObject("Picker")->AddComponent<ui_test::OpCounter>();
  centre->target = &counter->gameObject();
  centre->onCenter = "OnCentred";
  GameObject* heard = nullptr;
  centre->AddCenterListener([&](GameObject* child) { heard = child; });

  // Up 230 px: Item2 is 30 px above the centre, Item3 70 px below it.
  Drag(Screen(0, -100), Screen(0, 130), 10, 10);
  EXPECT_EQ(centre->centeredObject(), items[2]);
  EXPECT_EQ(heard, items[2]);
  EXPECT_EQ(counter->centres, 1);
  game.RunSeconds(2.0f);
  EXPECT_FALSE(centre->centring());
  EXPECT_NEAR(OffsetPx(), 200, 0.5f);
  EXPECT_NEAR(ScreenOf(items[2]).y, Screen(0, 0).y, 0.5f);

  // The centring limits reach the last child, and CenterOn goes straight to one.
  centre->CenterOn(items[9]);
  game.RunSeconds(2.0f);
  EXPECT_NEAR(OffsetPx(), 900, 0.5f);
  centre->CenterOn(nullptr);
  centre->CenterOn(&view->gameObject());  // not a child of the content
  EXPECT_EQ(centre->centeredObject(), items[9]);

  // A drag far past the end centres the last child again, not a point beyond it.
  Drag(Screen(0, -180), Screen(0, 180), 3, 10);
  game.RunSeconds(2.0f);
  EXPECT_NEAR(OffsetPx(), 900, 0.5f);
}

TEST_F(ScrollTest, ANewDragStopsTheCentringSpring) {
  Build(false, true);
  centre->CenterOn(items[8]);
  game.RunFrames(3);
  ASSERT_TRUE(centre->centring());
  Press(Screen(0, 0));
  game.RunFrames(1);
  EXPECT_FALSE(centre->centring());
  float held = OffsetPx();
  game.RunFrames(10);
  EXPECT_FLOAT_EQ(OffsetPx(), held);
  Release(Screen(0, 0));
}

}  // namespace
