#pragma once
// A headless game with a UI root at the origin, widgets made in code at virtual-pixel positions,
// and clicks and drags pushed as the window would push them (screen pixels, y up).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "support/EngineSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/IconShapes.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace ui_test {

/// Counts the operations called on it by name (button clicks, toggle changes bound in scene data).
class OpCounter : public engine::Component {
 public:
  int clicks = 0, changes = 0, submits = 0, centres = 0;
  void OnClicked() { ++clicks; }
  void OnChanged() { ++changes; }
  void OnSubmitted() { ++submits; }
  void OnCentred() { ++centres; }
};

inline void RegisterOpCounter(engine::ComponentRegistry& r) {
  r.Add<OpCounter>("OpCounter")
      .TENPIN_OP(OpCounter, OnClicked)
      .TENPIN_OP(OpCounter, OnChanged)
      .TENPIN_OP(OpCounter, OnSubmitted)
      .TENPIN_OP(OpCounter, OnCentred);
}

/// The four-pointed star of the test icon "test_star": outer points 0.9 from the centre, inner 0.4.
inline std::vector<glm::vec2> TestStarOutline() {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 8; ++i) {
    const float a = 1.5707963f + static_cast<float>(i) * 0.78539816f;
    const float r = i % 2 == 0 ? 0.9f : 0.4f;
    v.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return v;
}

/// Icons for the tests, registered as a game registers its own: a polygon ("test_star") and a
/// shape with clear parts inside and round it ("test_ring").
inline void RegisterTestIcons(engine::IconLibrary& icons) {
  icons.RegisterPolygon("test_star", TestStarOutline(), glm::vec2(0.0f));
  icons.Register("test_ring", [](glm::vec2 p) { return engine::icon_shapes::Ring(p, glm::vec2(0.0f), 0.6f, 0.15f); });
}

inline glm::vec3 Px(float x, float y) { return {x / engine::UiRoot::kPixelsPerUnit, y / engine::UiRoot::kPixelsPerUnit, 0.0f}; }

class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(engine::Video video = engine::Video::None, int width = 540, int height = 960)
      : game(false, 1, video, width, height) {
    RegisterOpCounter(engine().registry());
    RegisterTestIcons(engine().icons());
    engine::GameObject* o = engine().CreateObject("UI");
    root = o->AddComponent<engine::UiRoot>();
  }

  engine::Engine& engine() { return game.engine(); }

  /// A new object under `parent` (the root when none) at virtual pixels (x, y) from it.
  engine::GameObject* Object(const std::string& name, float x = 0, float y = 0, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine().scene().CreateObject(name, parent ? &parent->transform() : &root->transform());
    o->transform().SetLocalPosition(Px(x, y));
    return o;
  }
  /// A widget of type T on a new object, `w` x `h` virtual pixels.
  template <class T>
  T* Make(const std::string& name, float x, float y, float w = 100, float h = 100, engine::GameObject* parent = nullptr) {
    T* t = Object(name, x, y, parent)->template AddComponent<T>();
    t->size = {w, h};
    return t;
  }
  /// The screen point (pixels, y up) of a point given in virtual pixels from the root.
  glm::vec2 Screen(float x, float y) { return glm::vec2(root->camera()->WorldToScreenPoint(Px(x, y))); }
  glm::vec2 ScreenOf(engine::GameObject* o) {
    return glm::vec2(root->camera()->WorldToScreenPoint(o->transform().position()));
  }

  void Press(glm::vec2 p) {
    engine().input().PushPress(p);
    game.RunFrames(1);
  }
  void MoveTo(glm::vec2 p) {
    engine().input().PushMove(p);
    game.RunFrames(1);
  }
  void Release(glm::vec2 p) {
    engine().input().PushRelease(p);
    game.RunFrames(1);
  }
  void Click(glm::vec2 p) {
    Press(p);
    Release(p);
  }
  /// A press at `from`, `steps` frames of moves to `to`, `hold` still frames, then the release.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 10, int hold = 0) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    game.RunFrames(hold);
    Release(to);
  }

  testing_support::TestEngine game;
  engine::UiRoot* root = nullptr;
};

}  // namespace ui_test
