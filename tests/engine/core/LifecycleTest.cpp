// Entry points, the order of one frame, destroys and weak handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Timer.h"
#include "engine/core/Transform.h"
#include "CoreFixtures.h"
#include "engine/core/Time.h"
#include "support/EngineSupport.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Lines = std::vector<std::string>;

/// How many entries ("3 OnDestroy") are of this event, whatever the frame.
int CountEvent(const Lines& lines, const std::string& event) {
  // An entry counts when it ends in the event name with a space right before it. For "3
  // OnDestroy", 11 characters long, the 9-letter event leaves index 1 as that space. Without the
  // space check, asking for "Update" would also count "FixedUpdate" and "LateUpdate". The size
  // test has to come first, since it keeps both subtractions from wrapping below zero.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0 &&
           l[l.size() - event.size() - 1] == ' ';
  }));
}

// Gives each test its own engine and journal. Tests change objects between calls to Run and then
// compare journal entries, which start with the frame number: 0 before the first Run, and after
// that the number of the last frame run. A change made after Run(2) is therefore recorded as frame
// 2, not 3.
class LifecycleTest : public testing::Test {
 protected:
  // Members are built before the constructor body runs, so the engine behind game_ already exists
  // here.
  LifecycleTest() { RegisterCoreTestComponents(engine().registry()); }

  engine::Engine& engine() { return game_.engine(); }
  // Without a parent the object becomes a root of the scene.
  GameObject* Spawn(const std::string& name, GameObject* parent = nullptr) {
    return engine().scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // The Recorder is added after the object has its parent, so the parent's active state already
  // decides whether Awake and OnEnable come at once or wait.
  GameObject* SpawnRecorded(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = Spawn(name, parent);
    o->AddComponent<Recorder>();
    return o;
  }
  void Run(int frames) { game_.RunFrames(frames); }

  // Declared before game_ so that it is built first and destroyed last: the journal is still there
  // while the engine is torn down.
  Journal journal_;
  testing_support::TestEngine game_;
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponent) {
  GameObject* a = Spawn("A");
  // Creating the object writes nothing; the entries checked below come from adding the component,
  // with no frame run in between.
  EXPECT_TRUE(journal_.Of("A").empty());
  auto* rec = a->AddComponent<Recorder>();
  EXPECT_EQ(journal_.Of("A"), (Lines{"0 Awake", "0 OnEnable"}));
  EXPECT_TRUE(rec->isActiveAndEnabled());
}

TEST_F(LifecycleTest, OneFrameRunsFixedStepsStartUpdateTimersThenLateUpdate) {
  GameObject* a = SpawnRecorded("A");
  SpawnRecorded("B");
  // A timer that calls again every frame shows where the timer phase sits.
  auto* ticker = a->AddComponent<Ticker>();
  // The lambda captures itself by reference in order to schedule itself again, so tick has to stay
  // in scope through the Run below.
  std::function<void()> tick = [&] {
    Note(engine(), "A", "Timer");
    // A zero delay asked for inside the callback lands in the next frame's timer phase, not the
    // current one. The expected list holds a single Timer entry per frame; running it in the same
    // phase would never end.
    ticker->handle.Schedule(0.0f, tick);
  };
  ticker->handle.Schedule(0.0f, tick);
  // Drops the Awake and OnEnable entries of frame 0, so the list below begins with frame 1.
  journal_.Clear();

  Run(3);
  // Frame 1 holds less than one fixed step (1/60 s < 0.02 s); frames 2 and 3 hold one each.
  const Lines expected = {
      "1 A Start",       "1 B Start",  "1 A Update",      "1 B Update",      "1 A Timer",  "1 A LateUpdate",
      "1 B LateUpdate",  "2 A FixedUpdate", "2 B FixedUpdate", "2 A Update", "2 B Update", "2 A Timer",
      "2 A LateUpdate",  "2 B LateUpdate",  "3 A FixedUpdate", "3 B FixedUpdate", "3 A Update", "3 B Update",
      "3 A Timer",       "3 A LateUpdate",  "3 B LateUpdate",
  };
  // Comparing the whole journal, not one object's lines, checks the order between objects too: a
  // phase finishes for A and B before the next phase begins, with A first as it was created first.
  EXPECT_EQ(journal_.Entries(), expected);
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  GameObject* a = SpawnRecorded("A");
  auto* rec = a->GetComponent<Recorder>();
  // Start belongs to frame 1 alone. Neither the component switch after frame 2 nor the object
  // switch after frame 3 brings it back, and frame 3 itself leaves no entries because the
  // component is disabled while it runs.
  Run(2);
  rec->SetEnabled(false);
  Run(1);
  rec->SetEnabled(true);
  a->SetActive(false);
  a->SetActive(true);
  Run(1);
  const Lines expected = {"0 Awake",    "0 OnEnable",    "1 Start",    "1 Update",    "1 LateUpdate",
                          "2 FixedUpdate", "2 Update",   "2 LateUpdate", "2 OnDisable", "3 OnEnable",
                          "3 OnDisable", "3 OnEnable",   "4 FixedUpdate", "4 Update",   "4 LateUpdate"};
  EXPECT_EQ(journal_.Of("A"), expected);
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsOnlyOnceEnabled) {
  GameObject* a = SpawnRecorded("A");
  auto* rec = a->GetComponent<Recorder>();
  rec->SetEnabled(false);
  // Start is held back for as long as the component is disabled, not lost: none of these five
  // frames may use it up.
  Run(5);
  EXPECT_EQ(journal_.Of("A"), (Lines{"0 Awake", "0 OnEnable", "0 OnDisable"}));
  EXPECT_FALSE(rec->isActiveAndEnabled());

  journal_.Clear();
  rec->SetEnabled(true);
  Run(1);
  // A fixed step is due in frame 6, as 6/60 s reaches the fifth step at 0.1 s, yet no FixedUpdate
  // is expected. Fixed steps come before Start within a frame, and a component that has not
  // started gets none.
  EXPECT_EQ(journal_.Of("A"), (Lines{"5 OnEnable", "6 Start", "6 Update", "6 LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledAndEnabledAgainBeforeItsFirstFrameStartsOnce) {
  GameObject* a = SpawnRecorded("A");
  auto* rec = a->GetComponent<Recorder>();
  // Off and on again before the first frame must neither queue a second Start nor lose the first
  // one. OnDisable and OnEnable are still called at once, in frame 0.
  rec->SetEnabled(false);
  rec->SetEnabled(true);
  Run(2);
  const Lines expected = {"0 Awake",  "0 OnEnable", "0 OnDisable",  "0 OnEnable",
                          "1 Start",  "1 Update",   "1 LateUpdate", "2 FixedUpdate",
                          "2 Update", "2 LateUpdate"};
  EXPECT_EQ(journal_.Of("A"), expected);
}

TEST_F(LifecycleTest, FixedStepsFollowTheVirtualClock) {
  struct Case {
    int frames;
    int steps;
  };
  // 60 frames of 1/60 s are one second: 50 steps of 0.02 s, with no step lost to rounding.
  const std::vector<Case> cases = {{1, 0}, {2, 1}, {3, 2}, {6, 5}, {59, 49}, {60, 50}, {120, 100}, {600, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames");
    // Each case needs an engine of its own so that its clock starts at zero. Three frames are 0.05
    // s, which holds two whole steps; six are 0.1 s, exactly five, where a small rounding error
    // would drop the last one.
    testing_support::TestEngine game;
    auto* counter = game.engine().scene().CreateObject("C")->AddComponent<Counter>();
    game.RunFrames(c.frames);
    EXPECT_EQ(counter->fixedUpdates, c.steps);
    EXPECT_EQ(counter->updates, c.frames);
    EXPECT_EQ(counter->lateUpdates, c.frames);
    EXPECT_EQ(counter->starts, 1);
    EXPECT_NEAR(game.engine().time().fixedTime(), c.steps * 0.02, 1e-4);
  }
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
  auto* spawner = Spawn("Spawner")->AddComponent<Hooks>();
  // The frame check makes the hook spawn once. Awake and OnEnable run right inside the update
  // phase of frame 2, but the new object joins neither the Update nor the LateUpdate of that
  // frame.
  spawner->update = [&](Hooks&) {
    if (engine().time().frameCount() == 2) SpawnRecorded("New");
  };
  Run(3);
  EXPECT_EQ(journal_.Of("New"), (Lines{"2 Awake", "2 OnEnable", "3 Start", "3 Update", "3 LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoEntryPointsUntilActivated) {
  GameObject* a = Spawn("A");
  a->SetActive(false);
  // On an inactive object AddComponent still returns the component, but Awake is put off until the
  // object is first activated.
  auto* rec = a->AddComponent<Recorder>();
  Run(3);
  EXPECT_TRUE(journal_.Of("A").empty());
  EXPECT_FALSE(rec->isActiveAndEnabled());
  EXPECT_FALSE(a->activeInHierarchy());

  a->SetActive(true);
  // Activation delivers the delayed Awake and OnEnable inside SetActive, without waiting for a
  // frame; Start still waits for frame 4.
  EXPECT_EQ(journal_.Of("A"), (Lines{"3 Awake", "3 OnEnable"}));
  Run(1);
  EXPECT_EQ(journal_.Of("A"), (Lines{"3 Awake", "3 OnEnable", "4 Start", "4 Update", "4 LateUpdate"}));
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedWithoutEntryPoints) {
  GameObject* a = Spawn("A");
  a->SetActive(false);
  // Awake never ran for this component, so its end must not call OnDestroy either. The handle
  // shows that the component really went, since the journal stays empty in both cases.
  Ref<Recorder> rec = a->AddComponent<Recorder>();
  engine().Destroy(a);
  Run(1);
  EXPECT_FALSE(rec);
  EXPECT_TRUE(journal_.Of("A").empty());
}

TEST_F(LifecycleTest, DeactivatingCallsOnDisableAndReactivatingOnEnableWithoutAwake) {
  GameObject* a = SpawnRecorded("A");
  Run(1);
  journal_.Clear();
  a->SetActive(false);
  Run(2);
  a->SetActive(true);
  Run(1);
  // Frames 2 and 3 leave nothing while the object is inactive. In frame 4 the component goes
  // straight to FixedUpdate, because Awake and Start are already behind it.
  EXPECT_EQ(journal_.Of("A"), (Lines{"1 OnDisable", "3 OnEnable", "4 FixedUpdate", "4 Update", "4 LateUpdate"}));
  // Switching to the state it is already in changes nothing.
  journal_.Clear();
  a->SetActive(true);
  EXPECT_TRUE(journal_.Of("A").empty());
}

TEST_F(LifecycleTest, ChildFollowsItsParentsActiveState) {
  GameObject* parent = SpawnRecorded("Parent");
  GameObject* child = SpawnRecorded("Child", parent);
  Run(1);
  journal_.Clear();

  // The child's own flag stays set while its place in the hierarchy makes it inactive. Both have
  // to be true for its components to run.
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(false);
  child->SetActive(true);  // its own flag alone does not wake it
  Run(1);
  EXPECT_EQ(journal_.Of("Child"), (Lines{"1 OnDisable"}));

  parent->SetActive(true);
  Run(1);
  EXPECT_EQ(journal_.Of("Child"), (Lines{"1 OnDisable", "2 OnEnable", "3 FixedUpdate", "3 Update", "3 LateUpdate"}));

  // Born under an inactive parent: asleep until the parent wakes.
  parent->SetActive(false);
  journal_.Clear();
  // The component is added while the parent is inactive, so even Awake waits, and it comes in
  // frame 4 when the parent is switched on.
  GameObject* late = SpawnRecorded("Late", parent);
  EXPECT_FALSE(late->activeInHierarchy());
  Run(1);
  EXPECT_TRUE(journal_.Of("Late").empty());
  parent->SetActive(true);
  EXPECT_EQ(journal_.Of("Late"), (Lines{"4 Awake", "4 OnEnable"}));

  // Moving under an inactive parent deactivates, moving out again reactivates.
  GameObject* shelf = Spawn("Shelf");
  shelf->SetActive(false);
  journal_.Clear();
  // The new parent's state takes effect inside SetParent, so both entries carry frame 4 with no
  // frame run in between.
  child->transform().SetParent(&shelf->transform());
  EXPECT_EQ(journal_.Of("Child"), (Lines{"4 OnDisable"}));
  child->transform().SetParent(nullptr);
  EXPECT_EQ(journal_.Of("Child"), (Lines{"4 OnDisable", "4 OnEnable"}));
}

TEST_F(LifecycleTest, SetEnabledSwitchesOnlyThatComponent) {
  GameObject* a = Spawn("A");
  auto* one = a->AddComponent<Recorder>();
  // The label is the name the journal is asked for, which keeps two recorders on one object apart.
  // It can only be set after AddComponent has already run Awake and OnEnable, so those entries are
  // cleared below.
  one->label = "One";
  auto* two = a->AddComponent<Recorder>();
  two->label = "Two";
  Run(1);
  journal_.Clear();

  one->SetEnabled(false);
  one->SetEnabled(false);  // twice: still one OnDisable
  Run(1);
  EXPECT_EQ(journal_.Of("One"), (Lines{"1 OnDisable"}));
  EXPECT_EQ(journal_.Of("Two"), (Lines{"2 FixedUpdate", "2 Update", "2 LateUpdate"}));
  EXPECT_FALSE(one->enabled());
  EXPECT_FALSE(one->isActiveAndEnabled());
  EXPECT_TRUE(two->isActiveAndEnabled());

  one->SetEnabled(true);
  Run(1);
  EXPECT_EQ(journal_.Of("One"), (Lines{"1 OnDisable", "2 OnEnable", "3 FixedUpdate", "3 Update", "3 LateUpdate"}));

  // Enabling a component of an inactive object only marks it: OnEnable waits for the object.
  a->SetActive(false);
  // Disabled while the object is already inactive, so that enabling it again is a real change of
  // its flag and not a repeat.
  one->SetEnabled(false);
  journal_.Clear();
  one->SetEnabled(true);
  EXPECT_TRUE(one->enabled());
  EXPECT_FALSE(one->isActiveAndEnabled());
  EXPECT_TRUE(journal_.Of("One").empty());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameWithOnDisableThenOnDestroy) {
  GameObject* killerObject = Spawn("Killer");
  killerObject->AddComponent<Recorder>();
  auto* killer = killerObject->AddComponent<Hooks>();
  GameObject* victim = SpawnRecorded("Victim");
  Ref<GameObject> victimRef = victim;
  Ref<Recorder> victimRec = victim->GetComponent<Recorder>();
  // A handle to the base type made from one to the derived type must follow the same target and go
  // empty with it.
  Ref<engine::Component> asComponent = victimRec;

  bool refsDuringFrame = false;
  killer->update = [&](Hooks&) {
    if (engine().time().frameCount() == 2) engine().Destroy(victimRef.get());
  };
  // Update has already asked for the destroy when this runs, so it shows that the victim stays
  // alive and reachable, marked as pending, for the rest of the frame.
  killer->lateUpdate = [&](Hooks&) {
    if (engine().time().frameCount() == 2)
      refsDuringFrame = victimRef && victimRec && asComponent && victimRef->IsAlive() && victimRef->destroyPending();
  };
  Run(3);

  EXPECT_TRUE(refsDuringFrame);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(victimRec);
  EXPECT_FALSE(asComponent);
  EXPECT_EQ(victimRef.get(), nullptr);
  // Both calls come in the frame of the destroy, after its LateUpdate phase, and nothing follows.
  Lines victimLines = journal_.Of("Victim");
  // Guards the step back of two from the end below, which would be undefined on a shorter list.
  ASSERT_GE(victimLines.size(), 2u);
  EXPECT_EQ((Lines{victimLines.end() - 2, victimLines.end()}), (Lines{"2 OnDisable", "2 OnDestroy"}));
  EXPECT_GT(journal_.IndexOf("2 Victim OnDisable"), journal_.IndexOf("2 Killer LateUpdate"));
  EXPECT_LT(journal_.IndexOf("2 Victim OnDestroy"), journal_.IndexOf("3 Killer Update"));
  EXPECT_EQ(engine().Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
  GameObject* parent = SpawnRecorded("Parent");
  GameObject* child = SpawnRecorded("Child", parent);
  GameObject* grandchild = SpawnRecorded("Grandchild", child);
  SpawnRecorded("Bystander");
  Ref<GameObject> refs[] = {parent, child, grandchild};
  Ref<Recorder> recs[] = {parent->GetComponent<Recorder>(), child->GetComponent<Recorder>(),
                          grandchild->GetComponent<Recorder>()};
  Run(1);
  // Four objects here: the family of three and the bystander. Only the bystander may be left after
  // the destroy, hence the count minus three further down.
  size_t before = engine().scene().objectCount();

  // Only the parent is named; its descendants at both depths have to follow. The call comes
  // between frames 1 and 2, so it is carried out at the end of frame 2.
  engine().Destroy(parent);
  EXPECT_EQ(engine().Find("Grandchild"), nullptr);  // waiting to go: no longer found
  EXPECT_TRUE(refs[2]);                             // but still there until the frame ends
  Run(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(refs[i]) << i;
    EXPECT_FALSE(recs[i]) << i;
  }
  for (const char* name : {"Parent", "Child", "Grandchild"}) {
    SCOPED_TRACE(name);
    Lines lines = journal_.Of(name);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ((Lines{lines.end() - 2, lines.end()}), (Lines{"2 OnDisable", "2 OnDestroy"}));
  }
  EXPECT_EQ(engine().scene().objectCount(), before - 3);
  Run(1);
  EXPECT_EQ(journal_.Of("Bystander").back(), "3 LateUpdate");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* a = Spawn("A");
  Ref<Recorder> gone = a->AddComponent<Recorder>();
  gone->label = "Gone";
  auto* kept = a->AddComponent<Recorder>();
  kept->label = "Kept";
  Run(1);
  // The destroyed component was added first, so GetComponent has to skip it to reach the second
  // one.
  engine().Destroy(gone.get());
  EXPECT_TRUE(gone);
  EXPECT_EQ(a->GetComponent<Recorder>(), kept);  // the one waiting to go is no longer handed out
  Run(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(a->IsAlive());
  EXPECT_EQ(a->components().size(), 1u);
  EXPECT_EQ(journal_.Of("Gone").back(), "2 OnDestroy");
  EXPECT_EQ(journal_.Of("Kept").back(), "2 LateUpdate");
}

TEST_F(LifecycleTest, OverlappingDestroysEndEveryoneOnce) {
  // Different ways of asking for the same objects to go in one frame; each must end each once.
  enum class Order { ChildThenParent, ParentThenChild, ComponentThenObject, ObjectThenComponent, Twice, Self };
  // All rounds share one engine. The names P and C can be used again because each round's frame
  // ends with both objects gone, and clearing the journal keeps the counts below per round.
  for (Order order : {Order::ChildThenParent, Order::ParentThenChild, Order::ComponentThenObject,
                      Order::ObjectThenComponent, Order::Twice, Order::Self}) {
    SCOPED_TRACE(static_cast<int>(order));
    journal_.Clear();
    GameObject* parent = SpawnRecorded("P");
    GameObject* child = SpawnRecorded("C", parent);
    auto* hooks = parent->AddComponent<Hooks>();
    Ref<GameObject> parentRef = parent, childRef = child;
    Ref<Recorder> parentRec = parent->GetComponent<Recorder>();
    // The hook refers to handles local to this round. That holds because the parent, and the hook
    // with it, is gone before the round ends.
    hooks->update = [&, order](Hooks& self) {
      switch (order) {
        case Order::ChildThenParent:
          engine().Destroy(childRef.get());
          engine().Destroy(parentRef.get());
          break;
        case Order::ParentThenChild:
          engine().Destroy(parentRef.get());
          engine().Destroy(childRef.get());
          break;
        case Order::ComponentThenObject:
          engine().Destroy(parentRec.get());
          engine().Destroy(parentRef.get());
          break;
        case Order::ObjectThenComponent:
          engine().Destroy(parentRef.get());
          engine().Destroy(parentRec.get());
          break;
        case Order::Twice:
          engine().Destroy(parentRef.get());
          engine().Destroy(parentRef.get());
          break;
        // The object asks for its own end from inside its Update. Since destroys wait for the end
        // of the frame, self can still be used on the next line.
        case Order::Self:
          engine().Destroy(&self.gameObject());
          engine().Destroy(&self);
          break;
      }
    };
    Run(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(CountEvent(journal_.Of("P"), "OnDestroy"), 1);
    EXPECT_EQ(CountEvent(journal_.Of("C"), "OnDestroy"), 1);
    EXPECT_EQ(CountEvent(journal_.Of("C"), "OnDisable"), 1);
  }
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOthersInTheSameFrame) {
  GameObject* first = SpawnRecorded("First");
  GameObject* second = SpawnRecorded("Second");
  Ref<GameObject> secondRef = second;
  auto* hooks = first->AddComponent<Hooks>();
  // Runs while the end of frame 1 is already carrying out destroys. The request for Second must be
  // picked up in that same pass, not left for frame 2.
  hooks->destroy = [&](Hooks&) {
    engine().Destroy(secondRef.get());
    SpawnRecorded("Heir");  // born while the frame ends: lives on
  };
  engine().Destroy(first);
  Run(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(journal_.Of("Second").back(), "1 OnDestroy");
  GameObject* heir = engine().Find("Heir");
  ASSERT_NE(heir, nullptr);
  Run(1);
  // The heir wakes in frame 1 but missed its phases, so Start comes in frame 2.
  EXPECT_EQ(journal_.Of("Heir"), (Lines{"1 Awake", "1 OnEnable", "2 Start", "2 Update", "2 LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyOfNothingOrOfTheDeadIsHarmless) {
  // The casts try null both as an object and as a component.
  engine().Destroy(static_cast<GameObject*>(nullptr));
  engine().Destroy(static_cast<engine::Component*>(nullptr));
  Ref<GameObject> a = SpawnRecorded("A");
  engine().Destroy(a.get());
  Run(1);
  engine().Destroy(a.get());  // reads as none now
  Run(1);
  EXPECT_FALSE(a);
  EXPECT_EQ(engine().scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, RefComparesByTarget) {
  GameObject* a = Spawn("A");
  GameObject* b = Spawn("B");
  Ref<GameObject> ra = a, ra2 = a, rb = b, none;
  EXPECT_TRUE(ra == ra2);
  EXPECT_FALSE(ra == rb);
  EXPECT_TRUE(ra == a);
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
  ra2.reset();
  EXPECT_FALSE(ra2);
  engine().Destroy(a);
  // The destroy takes effect only when a frame ends, so without this run ra would still point at a
  // live object.
  Run(1);
  EXPECT_TRUE(ra == none);  // a dead handle is none
}

}  // namespace
}  // namespace core_test
