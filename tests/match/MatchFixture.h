#pragma once
// A headless match on the real lane, rack, ball and HUD templates: the game's assets are copied
// into the test's own asset folder, so a test can write a location scene of its own around the
// shared match template (other options, no dressing) and drive it with real input.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "support/TestSupport.h"

namespace match_test {

class MatchTest : public ::testing::Test {
 protected:
  explicit MatchTest(uint32_t seed = 1) : game_(false, seed) {
    std::filesystem::copy(TENPIN_ASSET_DIR, game_.assets().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The engine read its (empty) asset folder before the copy.
    engine().materials().LoadDefinitions((game_.assets().path() / "materials.json").string());
  }

  engine::Engine& engine() { return game_.engine(); }
  Manager& manager() { return Manager::Instance(); }

  /// Loads a scene of the match template with `controller` as extra BowlingScript fields (JSON
  /// object members without braces) and `extra` as more top-level object entries.
  void LoadMatch(const std::string& controller = "", const std::string& extra = "") {
    std::string overrides = controller.empty() ? "" : R"(, "overrides": {"Controller": {"BowlingScript": {)" + controller + "}}}";
    game_.WriteScene("TestMatch", R"({"objects": [{"template": "match", "name": "Match")" + overrides + "}" +
                                      (extra.empty() ? "" : ", " + extra) + "]}");
    game_.Load("TestMatch");
  }

  BowlingScript* bowling() { return Utils::getBowlingScript(); }
  BowlingSetScript* rack() { return bowling() ? bowling()->bowlingSet.get() : nullptr; }
  float now() { return engine().time().time(); }

  /// Runs frames until `done` holds or `seconds` of game time pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    float end = now() + seconds;
    while (now() < end) {
      if (done()) return true;
      game_.RunFrames(1);
    }
    return done();
  }
  bool BallWaiting() {
    BowlingScript* b = bowling();
    return b && b->isBallExist && !b->hasThrow && b->ball();
  }
  /// Waits for the next ball on the spot; fails the test when none comes within `seconds`.
  void WaitForBall(float seconds = 30.0f) { ASSERT_TRUE(RunUntil([this] { return BallWaiting(); }, seconds)); }

  /// A finger swipe through the input queue: press at `from`, a move every frame, release at `to`
  /// after `seconds` (pixels, y up).
  void Swipe(glm::vec2 from, glm::vec2 to, float seconds) {
    int frames = std::max(2, static_cast<int>(std::lround(seconds * 60.0f)));
    engine().input().PushPress(from);
    game_.RunFrames(1);
    for (int i = 1; i < frames; ++i) {
      engine().input().PushMove(from + (to - from) * (static_cast<float>(i) / frames));
      game_.RunFrames(1);
    }
    engine().input().PushRelease(to);
    game_.RunFrames(2);  // the release is applied at the start of the next frame
  }
  /// The waiting ball's screen point.
  glm::vec2 BallPoint() {
    glm::vec2 p{0.0f};
    EXPECT_TRUE(bowling()->BallScreenPoint(p));
    return p;
  }
  /// A swipe up the screen from the ball at `angle` degrees (90 straight) and `speed` pixels/s,
  /// `length` pixels high.
  void Throw(float angle = 90.0f, float speed = 2500.0f, float length = 300.0f) {
    glm::vec2 from = BallPoint();
    float dx = 4.0f * length / std::tan(angle * 3.14159265f / 180.0f);
    glm::vec2 to = from + glm::vec2(dx, length);
    Swipe(from, to, glm::length(to - from) / speed);
  }

  testing_support::TestGame game_;
};

}  // namespace match_test
