// ScreenAnchor: a widget kept to an edge or corner of the screen's safe area through changes of the
// window's shape, and a window that shrinks to fit a narrow screen.

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Widget.h"
#include "support/EngineSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The anchor on its own: a widget kept to a corner follows the screen's changes, a window shrinks
// to fit a narrow screen and never grows past its size, and an unknown edge falls back to the centre.
TEST(ScreenAnchorTest, KeepsItsCornerFitsNarrowScreensAndNamesABadEdge) {
  testing_support::TestEngine game(false, 1, engine::Video::None, 540, 960);
  game.WriteScene("Anchored", R"({"objects": [{"name": "UI", "components": [{"type": "UiRoot"}], "children": [
    {"name": "Corner", "components": [{"type": "Sprite", "size": [100, 50]},
      {"type": "ScreenAnchor", "edge": "topRight", "offset": [-60, -40]}]},
    {"name": "Window", "components": [{"type": "Sprite", "size": [600, 400]},
      {"type": "ScreenAnchor", "edge": "center", "fitWidth": 640}]},
    {"name": "Odd", "components": [{"type": "Sprite", "size": [10, 10]},
      {"type": "ScreenAnchor", "edge": "upperLeft", "offset": [5, 0]}]}]}]})");
  struct Case {
    int width, height;
    float windowScale;
  };
  const Case cases[] = {
      {1600, 900, 1.0f},               // far more room: never grown
      {400, 960, 533.3333f / 640.0f},  // less room than the window's 640
      {540, 960, 1.0f},                // 720 virtual pixels wide: room to spare
  };
  game.engine().screen().Resize(540, 960);
  game.Load("Anchored");
  game.RunFrames(1);
  GameObject* corner = game.engine().scene().Find("UI/Corner");
  GameObject* window = game.engine().scene().Find("UI/Window");
  GameObject* odd = game.engine().scene().Find("UI/Odd");
  ASSERT_TRUE(corner && window && odd);
  // A move under way when the screen first changes still ends where it meant to, relative to the edge.
  game.engine().tweens().MoveTo(corner, corner->transform().position() + glm::vec3(-0.5f, 0.0f, 0.0f), {.time = 1.0f});
  game.RunFrames(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    game.engine().screen().Resize(c.width, c.height);
    game.RunSeconds(1.0f);
    const float k = static_cast<float>(c.height) / 1280.0f;  // pixels per virtual pixel
    Rect r = corner->GetComponent<engine::Widget>()->ScreenRect();
    // 60 + 50 virtual pixels from the right edge, and the move's half unit (320) further left.
    EXPECT_NEAR(r.x, c.width - (60.0f + 50.0f + 320.0f) * k, 0.5f);
    EXPECT_NEAR(r.y, c.height - (40.0f + 25.0f) * k, 0.5f);
    EXPECT_NEAR(r.width, 100.0f * k, 0.5f);
    EXPECT_NEAR(window->transform().localScale().x, c.windowScale, 1e-3f);
    Rect w = window->GetComponent<engine::Widget>()->ScreenRect();
    EXPECT_NEAR(w.x + w.width / 2, c.width / 2.0f, 0.5f) << "the window stays centred";
    Rect o = odd->GetComponent<engine::Widget>()->ScreenRect();
    EXPECT_NEAR(o.x + o.width / 2, c.width / 2.0f + 5.0f * k, 0.5f) << "an unknown edge is the centre";
  }
}

}  // namespace
