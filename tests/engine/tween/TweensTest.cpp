// Tweens on the virtual clock (1/60 s frames): where an object is at a given frame, delays, the one
// completion after the last step, replacing, pausing, destroyed objects, completions by operation
// name, and paths with the object facing along them.

#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TweenFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tween_test {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Ref;
using engine::TweenArgs;
using engine::TweenHandle;

TEST_F(TweenTest, LinearMoveIsWhereTheClockSays) {
  GameObject* box = Make("Box", {0, 1, 0});
  tweens().MoveTo(box, {6, 1, -12}, {.time = 1.0f, .easing = Ease::Linear});
  // Frames run, position expected: the tween counts time from the first frame after the call.
  struct Step {
    int frame;
    glm::vec3 at;
  } steps[] = {{0, {0, 1, 0}},    {1, {0.1f, 1, -0.2f}}, {15, {1.5f, 1, -3}}, {30, {3, 1, -6}},
               {45, {4.5f, 1, -9}}, {59, {5.9f, 1, -11.8f}}, {60, {6, 1, -12}}, {90, {6, 1, -12}}};
  for (const Step& s : steps) {
    Run(s.frame - static_cast<int>(Frame()));
    SCOPED_TRACE(s.frame);
    ExpectNear(box->transform().position(), s.at);
  }
  ExpectExact(box->transform().position(), {6, 1, -12});
  EXPECT_EQ(tweens().count(), 0u);
}

/// Runs a function in its Update once, in the frame given.
class UpdateHook : public engine::Component {
 public:
  long frame = 1;
  std::function<void()> fn;
  void Update() override {
    if (engine().time().frameCount() == frame && fn) fn();
  }
};

TEST_F(TweenTest, ATweenStartedInUpdateCountsFromTheNextFrame) {
  GameObject* box = Make("Box");
  auto* hook = box->AddComponent<UpdateHook>();
  hook->frame = 3;
  hook->fn = [&] { tweens().MoveTo(box, {6, 0, 0}, {.time = 1.0f, .easing = Ease::Linear}); };
  Run(3);  // the tween starts in frame 3's Update, and does not move in frame 3
  ExpectExact(box->transform().position(), {0, 0, 0});
  Run(1);
  ExpectNear(box->transform().position(), {0.1f, 0, 0});
  Run(58);
  EXPECT_LT(box->transform().position().x, 6.0f);
  Run(1);
  ExpectExact(box->transform().position(), {6, 0, 0});  // 60 frames after the one it started in
}

TEST_F(TweenTest, WithoutAnEasingTheMoveEasesOutExpo) {
  GameObject* box = Make("Box");
  tweens().MoveTo(box, {10, 0, 0}, {.time = 1.0f});
  Run(30);
  EXPECT_NEAR(box->transform().position().x, 10.0f * engine::Evaluate(Ease::OutExpo, 0.5f), 1e-3f);
  EXPECT_NEAR(box->transform().position().x, 9.6875f, 1e-3f);
}

TEST_F(TweenTest, EveryEasingLeavesFromTheStartAndLandsExactlyOnTheEnd) {
  for (Ease e : engine::AllEases()) {
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    GameObject* box = Make("Box", {1, 2, 3});
    box->transform().SetLocalScale({2, 2, 2});
    int moved = 0, scaled = 0;
    tweens().MoveTo(box, {4.3f, -5.7f, 6.1f}, {.time = 0.5f, .easing = e, .onComplete = [&] { ++moved; }});
    tweens().ScaleTo(box, {0.3f, 1.7f, 2.9f}, {.time = 0.5f, .easing = e, .onComplete = [&] { ++scaled; }});
    Run(1);
    // One frame in: 1/30 of the time, and the share of the way the curve gives for it.
    const glm::vec3 from(1, 2, 3), to(4.3f, -5.7f, 6.1f);
    ExpectNear(box->transform().position(), from + (to - from) * engine::Evaluate(e, 1.0f / 30.0f), 1e-4f);
    Run(28);
    EXPECT_EQ(moved + scaled, 0) << "not before the last step";
    Run(1);
    ExpectExact(box->transform().position(), {4.3f, -5.7f, 6.1f});
    ExpectExact(box->transform().localScale(), {0.3f, 1.7f, 2.9f});
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(scaled, 1);
    engine().Destroy(box);
    Run(1);
  }
}

TEST_F(TweenTest, DelayHoldsTheObjectThenStartsFromWhereItIs) {
  GameObject* box = Make("Box", {0, 0, 0});
  tweens().MoveTo(box, {10, 0, 0}, {.time = 0.5f, .delay = 0.5f, .easing = Ease::Linear});
  Run(15);
  ExpectExact(box->transform().position(), {0, 0, 0});
  box->transform().SetLocalPosition({2, 0, 0});  // moved by something else while the tween waits
  Run(15);
  ExpectExact(box->transform().position(), {2, 0, 0});  // the delay is over; nothing has moved yet
  Run(15);
  ExpectNear(box->transform().position(), {6, 0, 0});  // half way from where it was when the delay ended
  Run(15);
  ExpectExact(box->transform().position(), {10, 0, 0});
}

TEST_F(TweenTest, CompletionRunsOnceInTheFrameOfTheLastStepWithTheObjectInPlace) {
  GameObject* box = Make("Box");
  std::vector<long> frames;
  std::vector<glm::vec3> seen;
  tweens().MoveTo(box, {0, 3, 0}, {.time = 0.5f, .delay = 0.25f, .onComplete = [&] {
                                     frames.push_back(Frame());
                                     seen.push_back(box->transform().position());
                                   }});
  Run(200);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 45);  // 15 frames of delay, 30 of motion
  ExpectExact(seen[0], {0, 3, 0});
}

TEST_F(TweenTest, ZeroTimeJumpsToTheEndOnTheNextFrame) {
  GameObject* box = Make("Box");
  int done = 0;
  tweens().ScaleTo(box, {3, 3, 3}, {.time = 0.0f, .onComplete = [&] { ++done; }});
  ExpectExact(box->transform().localScale(), {1, 1, 1});
  Run(1);
  ExpectExact(box->transform().localScale(), {3, 3, 3});
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaleByMultipliesAndMoveByAdds) {
  GameObject* box = Make("Box", {1, 1, 1});
  box->transform().SetLocalScale({2, 4, 1});
  tweens().ScaleBy(box, {0.5f, 2, 3}, {.time = 0.25f});
  tweens().MoveBy(box, {0, -1, 5}, {.time = 0.25f});
  Run(15);
  ExpectExact(box->transform().localScale(), {1, 8, 3});
  ExpectExact(box->transform().position(), {1, 0, 6});
}

TEST_F(TweenTest, RotateToTurnsTheShortWayAndEndsExactly) {
  GameObject* box = Make("Box");
  box->transform().SetEulerAngles({0, 350, 0});
  tweens().RotateTo(box, {0, 30, 0}, {.time = 1.0f, .easing = Ease::Linear});
  Run(30);
  EXPECT_NEAR(box->transform().eulerAngles().y, 10.0f, 0.01f);  // 350 -> 30 through 0, not back through 180
  Run(30);
  EXPECT_NEAR(box->transform().eulerAngles().y, 30.0f, 1e-3f);
}

struct ReplaceCase {
  const char* name;
  int first;   // which tween starts first (index into the starters below)
  int second;  // which starts one frame later
  bool firstSurvives;
};

// 0 MoveTo, 1 MoveBy, 2 MoveAlongPath, 3 ScaleTo, 4 ScaleBy, 5 RotateTo, 6 MoveTo facing its path.
const ReplaceCase kReplace[] = {
    {"move replaces move", 0, 0, false},
    {"move-by replaces move", 0, 1, false},
    {"path replaces move", 0, 2, false},
    {"move replaces path", 2, 0, false},
    {"scale-by replaces scale", 3, 4, false},
    {"scale replaces scale", 3, 3, false},
    {"turn replaces turn", 5, 5, false},
    {"turn replaces a move that faces its path", 6, 5, false},
    {"a move that faces its path replaces a turn", 5, 6, false},
    {"scale runs beside move", 0, 3, true},
    {"move runs beside scale", 3, 0, true},
    {"turn runs beside move", 0, 5, true},
    {"move runs beside turn", 5, 0, true},
};

TEST_F(TweenTest, ANewTweenReplacesTheSameKindAndRunsBesideOthers) {
  for (const ReplaceCase& c : kReplace) {
    SCOPED_TRACE(c.name);
    GameObject* box = Make("Box");
    int firstDone = 0, secondDone = 0;
    auto start = [&](int which, int& done, float target) -> TweenHandle {
      TweenArgs a{.time = 0.5f, .onComplete = [&done] { ++done; }};
      switch (which) {
        case 0: return tweens().MoveTo(box, {target, 0, 0}, std::move(a));
        case 1: return tweens().MoveBy(box, {target, 0, 0}, std::move(a));
        case 2: return tweens().MoveAlongPath(box, {{0, 0, 1}, {target, 0, 1}}, std::move(a));
        case 3: return tweens().ScaleTo(box, glm::vec3(target), std::move(a));
        case 4: return tweens().ScaleBy(box, glm::vec3(target), std::move(a));
        case 5: return tweens().RotateTo(box, {0, target * 10, 0}, std::move(a));
        default:
          a.orientToPath = true;
          return tweens().MoveTo(box, {target, 0, 0}, std::move(a));
      }
    };
    TweenHandle first = start(c.first, firstDone, 2.0f);
    Run(1);
    TweenHandle second = start(c.second, secondDone, 3.0f);
    EXPECT_EQ(first.running(), c.firstSurvives);
    Run(60);
    EXPECT_EQ(firstDone, c.firstSurvives ? 1 : 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(second.running());
    engine().Destroy(box);
    Run(1);
  }
}

TEST_F(TweenTest, AReplacedMoveLeavesTheObjectToTheNewOne) {
  GameObject* box = Make("Box");
  int firstDone = 0;
  tweens().MoveTo(box, {10, 0, 0}, {.time = 1.0f, .easing = Ease::Linear, .onComplete = [&] { ++firstDone; }});
  Run(30);
  // The new move starts from where the old one had got to.
  tweens().MoveTo(box, {5, 5, 0}, {.time = 1.0f, .easing = Ease::Linear});
  Run(30);
  ExpectNear(box->transform().position(), {5, 2.5f, 0});
  Run(60);
  ExpectExact(box->transform().position(), {5, 5, 0});
  EXPECT_EQ(firstDone, 0);
}

TEST_F(TweenTest, AReplacementDuringTheDelayCancelsTheWaitingTween) {
  GameObject* box = Make("Box");
  int shrinkDone = 0;
  tweens().ScaleTo(box, glm::vec3(0.5f), {.time = 0.5f, .delay = 1.0f, .onComplete = [&] { ++shrinkDone; }});
  Run(10);
  tweens().ScaleTo(box, glm::vec3(2.0f), {.time = 0.5f});
  Run(120);
  ExpectExact(box->transform().localScale(), glm::vec3(2.0f));  // the waiting shrink never ran
  EXPECT_EQ(shrinkDone, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndRealtimeTweensRunOn) {
  GameObject* game = Make("Game");
  GameObject* menu = Make("Menu");
  tweens().MoveTo(game, {10, 0, 0}, {.time = 1.0f, .easing = Ease::Linear});
  tweens().MoveTo(menu, {10, 0, 0}, {.time = 1.0f, .easing = Ease::Linear, .realtime = true});
  Run(30);
  engine().time().SetTimeScale(0.0f);
  Run(120);
  ExpectNear(game->transform().position(), {5, 0, 0});
  ExpectExact(menu->transform().position(), {10, 0, 0});
  engine().time().SetTimeScale(0.5f);  // half speed: the other half takes twice as long
  Run(59);
  EXPECT_LT(game->transform().position().x, 10.0f);
  Run(1);
  ExpectExact(game->transform().position(), {10, 0, 0});
}

TEST_F(TweenTest, AnInactiveObjectsTweenWaitsUntilItIsActiveAgain) {
  GameObject* panel = Make("Panel");
  GameObject* label = Make("Label");
  label->transform().SetParent(&panel->transform(), false);
  tweens().MoveTo(label, {10, 0, 0}, {.time = 1.0f, .easing = Ease::Linear, .local = true});
  Run(30);
  panel->SetActive(false);  // the parent: the label is inactive in the hierarchy
  Run(100);
  ExpectNear(label->transform().localPosition(), {5, 0, 0});
  EXPECT_TRUE(tweens().IsTweening(label));
  panel->SetActive(true);
  Run(30);
  ExpectExact(label->transform().localPosition(), {10, 0, 0});
}

TEST_F(TweenTest, ADestroyedObjectsTweenStopsSilently) {
  // Destroyed between frames, destroyed in the frame the tween would have ended, and destroyed while waiting.
  struct Case {
    const char* name;
    int framesBefore;
    float delay;
  } cases[] = {{"moving", 10, 0.0f}, {"on the last frame", 29, 0.0f}, {"waiting out the delay", 10, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* box = Make("Box");
    box->AddComponent<Receiver>();
    int done = 0;
    tweens().MoveTo(box, {1, 0, 0}, {.time = 0.5f, .delay = c.delay, .onComplete = [&] { ++done; },
                                     .onCompleteOp = "Arrived"});
    tweens().ScaleTo(box, {2, 2, 2}, {.time = 0.5f, .delay = c.delay});
    Run(c.framesBefore);
    engine().Destroy(box);  // takes effect at the end of the next frame; the tween must not finish in it
    Run(200);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens().count(), 0u);
  }
}

TEST_F(TweenTest, ACompletionMayChainTweensOnTheSameObject) {
  // Grow for 1 s, hold 1 s, shrink for 1 s: the shape of a score banner.
  GameObject* banner = Make("Banner");
  banner->transform().SetLocalScale(glm::vec3(0.1f));
  std::vector<long> ends;
  tweens().ScaleTo(banner, glm::vec3(1.0f), {.time = 1.0f, .onComplete = [&] {
                                               ends.push_back(Frame());
                                               tweens().ScaleTo(banner, glm::vec3(0.1f), {.time = 1.0f, .delay = 1.0f,
                                                                                           .onComplete = [&] {
                                                                                             ends.push_back(Frame());
                                                                                           }});
                                             }});
  Run(61);
  ExpectExact(banner->transform().localScale(), glm::vec3(1.0f));  // holding
  Run(59);
  ExpectExact(banner->transform().localScale(), glm::vec3(1.0f));  // frame 120: the shrink starts from here
  Run(1);
  EXPECT_LT(banner->transform().localScale().x, 0.95f);
  Run(100);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], 60);
  EXPECT_EQ(ends[1], 180);
  ExpectExact(banner->transform().localScale(), glm::vec3(0.1f));
}

TEST_F(TweenTest, ACompletionMayDestroyItsObjectOrStopOthers) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  Ref<GameObject> watch = a;
  int bDone = 0;
  tweens().MoveTo(a, {1, 0, 0}, {.time = 0.5f, .onComplete = [&] {
                                   engine().Destroy(a);
                                   tweens().Stop(b);  // b finishes in this same frame, later in the list
                                 }});
  tweens().MoveTo(b, {1, 0, 0}, {.time = 0.5f, .onComplete = [&] { ++bDone; }});
  Run(30);
  EXPECT_FALSE(watch);
  EXPECT_EQ(bDone, 0);
  Run(5);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, CompletionsThatStartManyTweensAreSafe) {
  // Each completion starts two more tweens while the list is being walked (it grows under the walk).
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 40; ++i) boxes.push_back(Make("Box" + std::to_string(i)));
  int finished = 0;
  for (int i = 0; i < 40; ++i) {
    tweens().MoveTo(boxes[i], {1, 0, 0}, {.time = 0.1f, .onComplete = [&, i] {
                                            ++finished;
                                            tweens().ScaleTo(boxes[i], glm::vec3(2.0f), {.time = 0.1f});
                                            tweens().MoveTo(boxes[(i + 1) % 40], {2, 0, 0}, {.time = 0.1f});
                                          }});
  }
  Run(60);
  // All forty end in frame 6, in order: box 0's completion replaces box 1's move before box 1's last
  // step, so box 1's completion never runs; box 2's does, and replaces box 3's; and so on.
  EXPECT_EQ(finished, 20);
  EXPECT_EQ(tweens().count(), 0u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    ExpectExact(boxes[i]->transform().localScale(), glm::vec3(i % 2 == 0 ? 2.0f : 1.0f));
    ExpectExact(boxes[i]->transform().position(), {i % 2 == 0 ? 1.0f : 2.0f, 0, 0});
  }
}

TEST_F(TweenTest, CompletionByOperationName) {
  GameObject* box = Make("Box");
  auto* own = box->AddComponent<Receiver>();
  GameObject* hud = Make("HUD");
  auto* menu = hud->AddComponent<Receiver>();
  GameObject* other = Make("Other");
  auto* second = other->AddComponent<Receiver>();
  other->AddComponent<Receiver>();  // two receivers: the component-bound call reaches only the one named

  tweens().MoveTo(box, {0, 0, -4}, {.time = 0.5f, .onCompleteOp = "Arrived"});
  tweens().ScaleTo(box, {2, 2, 2}, {.time = 0.25f, .onCompleteOp = "Arrived", .onCompleteTarget = hud});
  tweens().RotateTo(box, {0, 90, 0}, {.time = 0.25f, .onCompleteOp = "Other", .onCompleteComponent = second});
  Run(60);
  EXPECT_EQ(own->arrived, 1);  // no target: the tweened object's components
  ASSERT_EQ(own->positions.size(), 1u);
  ExpectExact(own->positions[0], {0, 0, -4});
  EXPECT_EQ(menu->arrived, 1);
  EXPECT_EQ(second->other, 1);
  EXPECT_EQ(other->GetComponents<Receiver>()[1]->other, 0);
}

TEST_F(TweenTest, CompletionOperationsThatCannotRunAreReportedOrSkipped) {
  engine::LogCapture log;
  GameObject* box = Make("Box");
  box->AddComponent<Receiver>();
  GameObject* gone = Make("Gone");
  gone->AddComponent<Receiver>();
  tweens().MoveTo(box, {1, 0, 0}, {.time = 0.1f, .onCompleteOp = "Arive"});
  tweens().ScaleTo(box, {2, 2, 2}, {.time = 0.1f, .onCompleteOp = "Arrived", .onCompleteTarget = gone});
  engine().Destroy(gone);
  Run(30);
  EXPECT_TRUE(log.Contains("tween of 'Box': no active component of 'Box' has an operation 'Arive'"));
  EXPECT_FALSE(log.Contains("'Gone'"));  // a target destroyed meanwhile is skipped silently
  ExpectExact(box->transform().localScale(), {2, 2, 2});
}

TEST_F(TweenTest, HandlesAndStop) {
  GameObject* box = Make("Box");
  int done = 0;
  TweenHandle move = tweens().MoveTo(box, {10, 0, 0}, {.time = 1.0f, .delay = 0.5f, .easing = Ease::Linear,
                                                      .onComplete = [&] { ++done; }});
  TweenHandle scale = tweens().ScaleTo(box, {3, 3, 3}, {.time = 1.0f});
  EXPECT_TRUE(move.running());  // waiting out its delay counts as running
  EXPECT_TRUE(tweens().IsTweening(box));
  EXPECT_EQ(tweens().count(), 2u);
  Run(60);
  move.Stop();
  EXPECT_FALSE(move.running());
  glm::vec3 held = box->transform().position();
  EXPECT_NEAR(held.x, 5.0f, 1e-3f);
  Run(60);
  ExpectExact(box->transform().position(), held);  // stopped where it stood
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(scale.running());  // completed
  move.Stop();                    // stopping again, or an empty handle: nothing happens
  TweenHandle().Stop();
  EXPECT_FALSE(TweenHandle().running());

  tweens().MoveTo(box, {0, 0, 0}, {.time = 1.0f});
  tweens().ScaleTo(box, {1, 1, 1}, {.time = 1.0f});
  tweens().Stop(box);
  EXPECT_FALSE(tweens().IsTweening(box));
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, AHandleOutlivesItsEngine) {
  TweenHandle h;
  {
    testing_support::TestEngine other;
    GameObject* box = other.engine().CreateObject("Box");
    h = other.engine().tweens().MoveTo(box, {1, 0, 0});
    EXPECT_TRUE(h.running());
  }
  EXPECT_FALSE(h.running());
  h.Stop();
}

TEST_F(TweenTest, LocalAndWorldMovesUnderAMovedParent) {
  GameObject* rack = Make("Rack", {100, 0, 0});
  GameObject* pin = Make("Pin");
  pin->transform().SetParent(&rack->transform(), false);
  GameObject* pin2 = Make("Pin2");
  pin2->transform().SetParent(&rack->transform(), false);
  tweens().MoveTo(pin, {1, 2, 3}, {.time = 0.5f, .local = true});
  tweens().MoveTo(pin2, {1, 2, 3}, {.time = 0.5f});
  Run(30);
  ExpectExact(pin->transform().localPosition(), {1, 2, 3});
  ExpectNear(pin->transform().position(), {101, 2, 3});
  ExpectNear(pin2->transform().position(), {1, 2, 3});
  ExpectNear(pin2->transform().localPosition(), {-99, 2, 3});
}

TEST_F(TweenTest, BadRequestsAreRefusedWithAWarning) {
  engine::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject* box = Make("Box", {1, 1, 1});
  EXPECT_FALSE(tweens().MoveTo(nullptr, {1, 0, 0}).running());
  EXPECT_FALSE(tweens().MoveTo(box, {nan, 0, 0}).running());
  EXPECT_FALSE(tweens().ScaleTo(box, {1, std::numeric_limits<float>::infinity(), 1}).running());
  EXPECT_FALSE(tweens().MoveAlongPath(box, {}).running());
  EXPECT_FALSE(tweens().MoveAlongPath(box, {{nan, 0, 0}}).running());
  EXPECT_FALSE(tweens().RotateTo(box, {0, nan, 0}).running());
  EXPECT_TRUE(log.Contains("Tweens::MoveTo: no object to tween"));
  EXPECT_TRUE(log.Contains("Tweens::MoveTo of 'Box': the target is not finite; not started"));
  EXPECT_TRUE(log.Contains("Tweens::MoveAlongPath of 'Box': the path has no usable points; not started"));
  // A path with a broken point runs through the others, from where the object stands.
  tweens().MoveAlongPath(box, {{nan, 0, 0}, {1, 1, 3}}, {.time = 0.5f, .easing = Ease::Linear});
  EXPECT_TRUE(log.Contains("Tweens::MoveAlongPath of 'Box': 1 points are not finite and are left out"));
  Run(15);
  ExpectNear(box->transform().position(), {1, 1, 2});
  Run(15);
  ExpectExact(box->transform().position(), {1, 1, 3});
  // A time that is not a number becomes 0: the move jumps to its end instead of never ending.
  tweens().MoveTo(box, {2, 0, 0}, {.time = nan, .delay = -3.0f});
  EXPECT_TRUE(log.Contains("time is not a number"));
  Run(1);
  ExpectExact(box->transform().position(), {2, 0, 0});
  EXPECT_EQ(tweens().count(), 0u);
}

// ---- paths ----

// An L on the lane: 10 units down the lane (-z), then 10 to the right (+x).
const std::vector<glm::vec3> kCorner = {{0, 0, 0}, {0, 0, -10}, {10, 0, -10}};

TEST_F(TweenTest, PathMoveFollowsThePolylineAndFacesAlongIt) {
  GameObject* ship = Make("Ship");
  int done = 0;
  tweens().MoveAlongPath(ship, kCorner, {.time = 2.0f, .easing = Ease::Linear, .orientToPath = true,
                                         .smooth = false, .onComplete = [&] { ++done; }});
  struct Step {
    int frame;
    glm::vec3 at;
    glm::vec3 facing;
  } steps[] = {{30, {0, 0, -5}, {0, 0, -1}}, {90, {5, 0, -10}, {1, 0, 0}}, {119, {9.8333f, 0, -10}, {1, 0, 0}}};
  for (const Step& s : steps) {
    Run(s.frame - static_cast<int>(Frame()));
    SCOPED_TRACE(s.frame);
    ExpectNear(ship->transform().position(), s.at, 1e-3f);
    EXPECT_LT(FacingError(ship->transform(), s.facing), 0.01f);
    EXPECT_GT(ship->transform().up().y, 0.999f);  // upright
  }
  EXPECT_EQ(done, 0);
  Run(1);
  ExpectExact(ship->transform().position(), {10, 0, -10});
  EXPECT_LT(FacingError(ship->transform(), {1, 0, 0}), 0.01f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SmoothPathEndsOnTheLastPointFacingAlongIt) {
  GameObject* ship = Make("Ship");
  tweens().MoveAlongPath(ship, kCorner, {.time = 2.0f, .easing = Ease::Linear, .orientToPath = true,
                                         .lookTime = 0.5f});
  float worstFromPath = 0.0f;
  for (int f = 1; f < 120; ++f) {
    Run(1);
    glm::vec3 p = ship->transform().position();
    // The curve rounds the corner but stays close to the two straight legs.
    float offDown = std::hypot(p.x, std::max(0.0f, p.z) + std::max(0.0f, -10.0f - p.z));
    float offAcross = std::hypot(p.z + 10.0f, std::max(0.0f, -p.x) + std::max(0.0f, p.x - 10.0f));
    worstFromPath = std::max(worstFromPath, std::min(offDown, offAcross));
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  }
  EXPECT_LT(worstFromPath, 1.5f);
  EXPECT_GT(worstFromPath, 0.1f);  // it is a curve, not the polyline
  Run(1);
  ExpectExact(ship->transform().position(), {10, 0, -10});
  EXPECT_LT(FacingError(ship->transform(), {1, 0, 0}), 0.01f);
}

TEST_F(TweenTest, LookTimeTurnsGraduallyAfterACorner) {
  GameObject* quick = Make("Quick");
  GameObject* slow = Make("Slow");
  TweenArgs args{.time = 2.0f, .easing = Ease::Linear, .orientToPath = true, .smooth = false};
  tweens().MoveAlongPath(quick, kCorner, args);
  args.lookTime = 1.0f;
  tweens().MoveAlongPath(slow, kCorner, args);
  Run(66);  // 0.1 s past the corner
  EXPECT_LT(FacingError(quick->transform(), {1, 0, 0}), 0.01f);
  float behind = FacingError(slow->transform(), {1, 0, 0});
  EXPECT_GT(behind, 10.0f);  // still turning
  Run(30);
  EXPECT_LT(FacingError(slow->transform(), {1, 0, 0}), behind);
  Run(30);
  EXPECT_LT(FacingError(slow->transform(), {1, 0, 0}), 0.01f);  // exact at the end
}

TEST_F(TweenTest, PathMoveStartsFromWhereTheObjectStands) {
  GameObject* a = Make("A", {0, 0, 10});
  GameObject* b = Make("B", {0, 0, 10});
  TweenArgs args{.time = 1.0f, .easing = Ease::Linear, .smooth = false};
  tweens().MoveAlongPath(a, kCorner, args);  // runs to the first point first: 30 units in all
  args.fromCurrent = false;
  tweens().MoveAlongPath(b, kCorner, args);  // starts on the first point: 20 units
  Run(1);
  ExpectNear(a->transform().position(), {0, 0, 9.5f});
  ExpectNear(b->transform().position(), {0, 0, -20.0f / 60.0f});
  Run(59);
  ExpectExact(a->transform().position(), {10, 0, -10});
  ExpectExact(b->transform().position(), {10, 0, -10});
}

TEST_F(TweenTest, MoveToCanFaceItsWay) {
  GameObject* star = Make("Star");
  tweens().MoveTo(star, {-3, 0, 4}, {.time = 0.5f, .orientToPath = true});
  Run(1);
  EXPECT_LT(FacingError(star->transform(), {-3, 0, 4}), 0.01f);
}

}  // namespace
}  // namespace tween_test
