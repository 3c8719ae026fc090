// Scene loading by name, survivors, the scene-loaded notification, broken files, templates and Find.

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineSupport.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Lines = std::vector<std::string>;

// Checks how the engine loads, replaces and keeps scenes, copies templates and looks objects up.
// The base fixture writes small JSON scenes for a test engine; the recording components in them
// and a scene-loaded listener put what happens into one shared journal. Tests load scenes, run a
// set number of frames, and compare journal lines, which carry the frame number, so both the order
// of events and their frame are checked. Component types have to be registered before a scene that
// names them is loaded. The template and Find fixtures extend the same base with files of their
// own.
constexpr const char* kSceneOne = R"({"objects": [
  {"name": "Keeper", "components": [{"type": "Recorder"}, {"type": "Counter"}, {"type": "Hooks"}]},
  {"name": "Board", "tag": "Score", "components": [{"type": "Recorder"}],
   "children": [{"name": "Row", "components": [{"type": "Recorder"}]}]}
]})";

constexpr const char* kSceneTwo = R"({"objects": [
  {"name": "Lane", "components": [{"type": "Recorder"}]}
]})";

constexpr const char* kSceneThree = R"({"objects": [
  {"name": "Gutter", "components": [{"type": "Recorder"}]}
]})";

// Base fixture with three scenes ready on disk and none loaded. Each journal line reads "frame
// label event", as in "0 Row OnEnable"; Of(label) gives back that label's lines without the label,
// while IndexOf takes the whole line. Loads made before the first Run are therefore noted under
// frame 0.
class SceneTest : public testing::Test {
 protected:
  SceneTest() {
    // Has to come before any Load: a scene that names an unregistered type fails to load, as the
    // 'Nope' case below shows.
    RegisterCoreTestComponents(engine().registry());
    game_.WriteScene("One", kSceneOne);
    game_.WriteScene("Two", kSceneTwo);
    game_.WriteScene("Three", kSceneThree);
    // The listener writes to the same journal as the components, so its place among their lines
    // tells whether a load was announced before or after the objects woke or ended.
    engine().scenes().AddSceneLoadedListener([this](const std::string& name, engine::LoadSceneMode mode) {
      Note(engine(), "Listener", name + " " + engine::ToString(mode));
    });
  }

  engine::Engine& engine() { return game_.engine(); }
  void Load(const std::string& name) { game_.Load(name); }
  void Run(int frames) { game_.RunFrames(frames); }
  // Only usable while scene One is loaded, since the result of Find is used unchecked. The pointer
  // is plain and goes stale once Keeper is destroyed.
  Hooks* KeeperHooks() { return engine().Find("Keeper")->GetComponent<Hooks>(); }

  // Declared before game_ so that it is built first and destroyed last: the journal still exists
  // while the engine is being torn down.
  Journal journal_;
  testing_support::TestEngine game_;
};

// Load is done from outside the frame loop here, so the scene must be complete when the call
// returns, without a frame having run. Start is the part that waits: it comes in frame 1, just
// ahead of the first Update.
TEST_F(SceneTest, LoadNowBuildsTheSceneAndWakesItInsideTheCall) {
  EXPECT_EQ(engine().scene().name(), "");
  Load("One");
  EXPECT_EQ(engine().scene().name(), "One");
  EXPECT_EQ(engine().scenes().activeSceneName(), "One");
  ASSERT_NE(engine().Find("Board/Row"), nullptr);
  EXPECT_EQ(engine().Find("Board/Row")->transform().parent(), &engine().Find("Board")->transform());
  EXPECT_EQ(engine().Find("Board")->tag(), "Score");
  for (const char* name : {"Keeper", "Board", "Row"})
    EXPECT_EQ(journal_.Of(name), (Lines{"0 Awake", "0 OnEnable"})) << name;
  // The objects are awake before anyone hears of the load.
  EXPECT_GT(journal_.IndexOf("0 Listener One Single"), journal_.IndexOf("0 Row OnEnable"));
  // Frame 1 lasts 1/60 s, less than the 0.02 s fixed step, so no FixedUpdate line is expected
  // among those of this frame.
  Run(1);
  EXPECT_EQ(journal_.Of("Row"), (Lines{"0 Awake", "0 OnEnable", "1 Start", "1 Update", "1 LateUpdate"}));
}

// LoadScene only files a request. The test asks for the load in Update and looks again in
// LateUpdate of the same frame, when the old scene must still be whole and the request still
// pending.
TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
  Load("One");
  bool oldSceneDuringFrame = false;
  KeeperHooks()->update = [&](Hooks&) {
    // The hook also runs in frame 1, so the frame check puts the request in the second frame,
    // after Keeper has been through an ordinary first one.
    if (engine().time().frameCount() == 2) engine().scenes().LoadScene("Two");
  };
  KeeperHooks()->lateUpdate = [&](Hooks&) {
    if (engine().time().frameCount() == 2)
      oldSceneDuringFrame = engine().scene().name() == "One" && engine().Find("Lane") == nullptr &&
                            engine().scenes().loadPending();
  };
  // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
  // plain pointer would dangle.
  Ref<GameObject> keeper = engine().Find("Keeper");
  Run(2);
  EXPECT_TRUE(oldSceneDuringFrame);
  EXPECT_FALSE(engine().scenes().loadPending());
  EXPECT_EQ(engine().scene().name(), "Two");
  EXPECT_FALSE(keeper);
  EXPECT_EQ(engine().Find("Board"), nullptr);
  ASSERT_NE(engine().Find("Lane"), nullptr);

  // The old scene ends, then the new one wakes, then the listeners hear of it.
  Lines keeperLines = journal_.Of("Keeper");
  // Only the last two lines matter here; those before them are Keeper's ordinary frames.
  EXPECT_EQ((Lines{keeperLines.end() - 2, keeperLines.end()}), (Lines{"2 OnDisable", "2 OnDestroy"}));
  // The new scene wakes while the frame counter still says 2, but its Start waits for frame 3, as
  // the last check of the test confirms.
  EXPECT_EQ(journal_.Of("Lane"), (Lines{"2 Awake", "2 OnEnable"}));
  EXPECT_LT(journal_.IndexOf("2 Row OnDestroy"), journal_.IndexOf("2 Lane Awake"));
  EXPECT_LT(journal_.IndexOf("2 Lane OnEnable"), journal_.IndexOf("2 Listener Two Single"));
  Run(1);
  EXPECT_EQ(journal_.Of("Lane"), (Lines{"2 Awake", "2 OnEnable", "3 Start", "3 Update", "3 LateUpdate"}));
}

// Both requests are made at frame 0 and only one is carried out, at the end of frame 1. Two must
// not even be built in passing: Lane has no journal lines and the listener hears of Three alone.
TEST_F(SceneTest, LastLoadRequestOfAFrameWins) {
  Load("One");
  engine().scenes().LoadScene("Two");
  engine().scenes().LoadScene("Three");
  Run(1);
  EXPECT_EQ(engine().scene().name(), "Three");
  EXPECT_TRUE(journal_.Of("Lane").empty());
  EXPECT_EQ(journal_.Of("Listener"), (Lines{"0 One Single", "1 Three Single"}));
}

// "scene-shown:NAME" comes with the first frame drawn after a load, once per load: the start-up
// figures and scripts wait for it. A scene replaced in the frame that loaded it was never shown.
TEST_F(SceneTest, SceneShownSignalComesWithTheFirstFrameOfEachLoad) {
  std::vector<std::string> heard;
  engine().signals().Subscribe([&](const std::string& name) {
    heard.push_back(std::to_string(engine().time().frameCount()) + " " + name);
  });
  Load("One");
  EXPECT_TRUE(heard.empty()) << "nothing is drawn before the first frame";
  Load("Two");  // replaces One before any frame shows it
  Run(3);
  engine().scenes().LoadScene("Three");
  Run(2);
  engine().scenes().ReloadScene();
  Run(1);
  EXPECT_EQ(heard, (Lines{"1 scene-shown:Two", "4 scene-shown:Three", "6 scene-shown:Three"}));
}

// A reload goes through the same end-of-frame path as LoadScene, using the active scene's own
// name. The old Counter lives through frame 6 and is then replaced by one that starts from zero.
TEST_F(SceneTest, ReloadSceneGivesFreshObjects) {
  Load("One");
  Ref<Counter> oldCounter = engine().Find("Keeper")->GetComponent<Counter>();
  Run(5);
  EXPECT_EQ(oldCounter->updates, 5);
  engine().scenes().ReloadScene();
  Run(1);
  EXPECT_FALSE(oldCounter);
  EXPECT_EQ(engine().scene().name(), "One");
  GameObject* keeper = engine().Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // The new Counter was made after the Update phase of frame 6, so it has counted nothing yet; two
  // more frames bring it to 2.
  EXPECT_EQ(keeper->GetComponent<Counter>()->updates, 0);
  Run(2);
  EXPECT_EQ(keeper->GetComponent<Counter>()->updates, 2);
  EXPECT_EQ(journal_.Of("Listener"), (Lines{"0 One Single", "6 One Single"}));
  Lines lines = journal_.Of("Keeper");
  // Both Keepers write under the same label, so the journal holds the lines of two lives. One
  // Awake in frame 6 means that the scene was built once, not twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "6 Awake"), 1);
}

// Marked objects must come through two loads as the same objects, not as rebuilt copies: the
// pointer, the update count and the single Start all have to carry over.
TEST_F(SceneTest, ObjectsMarkedToSurviveKeepTheirStateAcrossLoads) {
  Load("One");
  GameObject* keeper = engine().Find("Keeper");
  Ref<Counter> counter = keeper->GetComponent<Counter>();
  engine().DontDestroyOnLoad(keeper);
  engine().DontDestroyOnLoad(engine().Find("Board/Row"));  // marks its root: the whole tree stays
  // Made at run time and not marked, so it has to go with the old scene like the objects that came
  // from the file.
  Ref<GameObject> temporary = engine().CreateObject("Temporary");
  Run(5);
  // Drops the lines of frames 1 to 5, so that any OnDisable, OnDestroy or second Awake caused by
  // the load would stand out.
  journal_.Clear();

  engine().scenes().LoadScene("Two");
  // At the end of frame 6 the clock reads 0.1 s, five fixed steps of 0.02 s, against four at the
  // end of frame 5. That is why one FixedUpdate is expected for this frame below.
  Run(1);
  EXPECT_EQ(engine().scene().name(), "Two");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->updates, 6);
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(engine().Find("Keeper"), keeper);
  ASSERT_NE(engine().Find("Board/Row"), nullptr);
  EXPECT_TRUE(engine().Find("Board")->dontDestroyOnLoad());
  EXPECT_FALSE(temporary);
  EXPECT_NE(engine().Find("Lane"), nullptr);
  // The survivors were neither ended nor woken again.
  EXPECT_EQ(journal_.Of("Keeper"), (Lines{"6 FixedUpdate", "6 Update", "6 LateUpdate"}));

  // A second load shows that the mark is not used up by the first. Lane arrived with Two unmarked,
  // so it goes while Keeper and Board's tree stay.
  engine().scenes().LoadScene("Three");
  Run(1);
  EXPECT_EQ(counter->updates, 7);
  EXPECT_EQ(engine().Find("Lane"), nullptr);
  EXPECT_NE(engine().Find("Gutter"), nullptr);
  EXPECT_NE(engine().Find("Board/Row"), nullptr);
}

// Calls LoadNow from each of four callbacks, so the scene ends while the loop is still going
// through that scene's components. Nothing of the old scene may be left afterwards, and the new
// scene must be in place.
TEST_F(SceneTest, LoadNowFromInsideAFramePhaseEndsTheOldSceneSafely) {
  // Loading at once from an entry point pulls the scene away under the loop that called it.
  enum class Phase { Fixed, Update, Late, Start };
  for (Phase phase : {Phase::Fixed, Phase::Update, Phase::Late, Phase::Start}) {
    SCOPED_TRACE(static_cast<int>(phase));
    Load("One");
    Run(1);
    bool loaded = false;
    // LoadNow returns an optional error message, so an empty result means success. The flag lives
    // in the test, outside the scene, and so can still be written after the load has destroyed the
    // Hooks that is running this call.
    auto load = [&](Hooks&) { loaded = !engine().scenes().LoadNow("Two").has_value(); };
    Hooks* hooks = KeeperHooks();
    if (phase == Phase::Fixed) hooks->fixedUpdate = load;
    if (phase == Phase::Update) hooks->update = load;
    if (phase == Phase::Late) hooks->lateUpdate = load;
    if (phase == Phase::Start) {
      // A second Hooks that starts in the next frame, with others queued to start after it.
      auto* late = engine().Find("Board")->AddComponent<Hooks>();
      // Board is already awake, so this Start falls in the next frame. The Counter added to Row
      // afterwards is still waiting for its own Start when the load destroys it.
      late->start = load;
      engine().Find("Board/Row")->AddComponent<Counter>();
    }
    Ref<GameObject> row = engine().Find("Board/Row");
    // Two frames last 1/30 s, longer than the 0.02 s fixed step, so the Fixed round is sure to
    // reach its callback whatever time was left over before.
    Run(2);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(row);
    EXPECT_EQ(engine().scene().name(), "Two");
    ASSERT_NE(engine().Find("Lane"), nullptr);
    EXPECT_EQ(engine().Find("Keeper"), nullptr);
  }
}

// The id returned on adding is what removes the listener. It hears the load of One, is removed,
// and misses Two, which leaves the count at 1.
TEST_F(SceneTest, RemovedListenerHearsNothing) {
  int heard = 0;
  int id = engine().scenes().AddSceneLoadedListener([&](const std::string&, engine::LoadSceneMode) { ++heard; });
  Load("One");
  engine().scenes().RemoveSceneLoadedListener(id);
  Load("Two");
  EXPECT_EQ(heard, 1);
}

// One way for a scene file to be bad, with the text the error must contain so that the mistake can
// be found.
struct BrokenCase {
  const char* name;
  const char* json;  // nullptr: no file at all
  const char* says;  // a fragment the message must hold besides the file
};

// A failed LoadNow must change nothing: the file has to be found good as a whole before the old
// scene is ended or any new object wakes.
TEST_F(SceneTest, BrokenSceneFileLeavesTheRunningSceneIntact) {
  // In the unknown component and dangling reference cases a valid Recorder stands ahead of the
  // mistake. If objects woke as they were read, that Recorder would leave an Awake line in the
  // journal.
  const std::vector<BrokenCase> cases = {
      {"missing file", nullptr, "Broken.json"},
      {"not JSON", R"({"objects": [ {"name": "A", )", "Broken.json"},
      {"not an object", R"([1, 2])", "objects"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "Broken"}]},
                                             {"name": "B", "components": [{"type": "Nope"}]}]})",
       "'Nope'"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "volume": 3}]}]})",
       "'volume'"},
      {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "many"}]}]})",
       "'count'"},
      {"reference to nothing",
       R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "Broken"},
                                                      {"type": "Holder", "partner": "Nowhere"}]}]})",
       "'Nowhere'"},
  };
  Load("One");
  Ref<GameObject> keeper = engine().Find("Keeper");
  // Gets Start out of the way, so that the frame after all the failures should hold nothing but
  // ordinary phase lines.
  Run(1);
  size_t objects = engine().scene().objectCount();
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the previous case, so that a case without JSON really has no file.
    // std::filesystem::remove merely returns false when there is nothing to delete.
    std::filesystem::remove(game_.assets().path() / "scenes/Broken.json");
    if (c.json) game_.WriteScene("Broken", c.json);
    journal_.Clear();
    auto err = engine().scenes().LoadNow("Broken");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("Broken.json"), std::string::npos) << *err;
    EXPECT_NE(err->find(c.says), std::string::npos) << *err;
    EXPECT_EQ(engine().scene().name(), "One");
    EXPECT_TRUE(keeper);
    EXPECT_EQ(engine().scene().objectCount(), objects);
    EXPECT_TRUE(journal_.Entries().empty()) << "no object ended, none of the broken file woke, no one heard";
  }
  // The failed loads must not have filed anything for later either: frame 2 runs as if they had
  // not been tried.
  Run(1);
  EXPECT_EQ(journal_.Of("Keeper"), (Lines{"2 FixedUpdate", "2 Update", "2 LateUpdate"}));
}

// A deferred load has no caller left to hand its error to, so the failure ends the run: exit code
// 2, the message kept in failure() and also logged. The old scene stays loaded.
TEST_F(SceneTest, FailedLoadAtTheEndOfAFrameStopsTheRunWithCodeTwo) {
  // The cast gives both list elements the type const char*; a bare nullptr next to a string
  // literal would leave the loop no single type to deduce.
  for (const char* json : {static_cast<const char*>(nullptr), "{ not json"}) {
    SCOPED_TRACE(json ? json : "missing file");
    // Each case needs an engine of its own, because the failure leaves the engine asking to quit.
    testing_support::TestEngine game;
    RegisterCoreTestComponents(game.engine().registry());
    game.WriteScene("One", kSceneOne);
    if (json) game.WriteScene("Broken", json);
    game.Load("One");
    Ref<GameObject> keeper = game.engine().Find("Keeper");
    engine::LogCapture log;
    game.engine().scenes().LoadScene("Broken");
    // Up to 100 frames are allowed, but the load fails at the end of the first, so frameCount must
    // stand at 1.
    EXPECT_EQ(game.engine().Run(100), 2);
    EXPECT_EQ(game.engine().exitCode(), 2);
    EXPECT_TRUE(game.engine().quitRequested());
    EXPECT_EQ(game.engine().time().frameCount(), 1);
    EXPECT_NE(game.engine().failure().find("Broken.json"), std::string::npos) << game.engine().failure();
    EXPECT_TRUE(log.Has(game.engine().failure()));
    EXPECT_EQ(game.engine().scene().name(), "One");
    EXPECT_TRUE(keeper);
  }
}

// Templates.

constexpr const char* kCrate = R"({"name": "Crate", "transform": {"position": [9, 9, 9]},
  "components": [
    {"type": "Recorder", "label": "Crate"},
    {"type": "Holder", "count": 3, "speed": 2.5, "word": "oak", "offset": [1, 2, 3], "list": [4, 5],
     "partner": "Crate/Lid", "recorder": "Crate"}],
  "children": [
    {"name": "Lid", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Holder", "count": 7}]}]})";

// Adds the crate template. Its Holder refers to its own Lid and Recorder by name, which lets tests
// see whether references are resolved inside each copy. The root position (9, 9, 9) in the file
// must give way to the pose passed to Instantiate.
class TemplateTest : public SceneTest {
 protected:
  TemplateTest() { game_.WriteTemplate("crate", kCrate); }
  GameObject* Crate(const glm::vec3& p, const glm::quat& q = glm::quat(1, 0, 0, 0),
                    engine::Transform* parent = nullptr) {
    return engine().Instantiate("crate", p, q, parent);
  }
};

TEST_F(TemplateTest, InstantiateMakesADeepCopyAwakeAtItsPose) {
  // A quarter turn about Y carries the forward axis from +Z to +X, hence the expected forward of
  // (1, 0, 0). Lid sits one unit up along the turning axis, so the turn does not move it: (1, 0,
  // -5) + (0, 1, 0) = (1, 1, -5).
  const glm::quat turned = engine::EulerToQuat({0, 90, 0});
  GameObject* a = Crate({1, 0, -5}, turned);
  ASSERT_NE(a, nullptr);
  // Awake and OnEnable ran inside the call, with the pose already in place.
  EXPECT_EQ(journal_.Of("Crate"), (Lines{"0 Awake", "0 OnEnable"}));
  auto* holder = a->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->awakePosition, glm::vec3(1, 0, -5));
  // Lid is looked up through this copy's transform, not by a name search over the scene, which
  // could return the Lid of another copy.
  GameObject* lid = a->transform().Find("Lid") ? &a->transform().Find("Lid")->gameObject() : nullptr;
  ASSERT_NE(lid, nullptr);
  EXPECT_NEAR(glm::distance(lid->transform().position(), glm::vec3(1, 1, -5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(lid->GetComponent<Holder>()->awakePosition, glm::vec3(1, 1, -5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(a->transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

  // Field values from the template, references inside this copy.
  EXPECT_EQ(holder->count, 3);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_EQ(holder->word, "oak");
  EXPECT_EQ(holder->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(holder->list, (std::vector<int>{4, 5}));
  EXPECT_EQ(holder->partner.get(), lid);
  EXPECT_EQ(holder->recorder.get(), a->GetComponent<Recorder>());
  EXPECT_EQ(lid->GetComponent<Holder>()->count, 7);

  // A second copy is its own: its references point into itself, changes to one leave the other.
  GameObject* b = Crate({-1, 0, -5});
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b, a);
  auto* other = b->GetComponent<Holder>();
  EXPECT_EQ(other->partner.get(), &b->transform().Find("Lid")->gameObject());
  EXPECT_EQ(other->recorder.get(), b->GetComponent<Recorder>());
  // Changes a number, a list and a child's name in the first copy. Any storage shared between
  // copies, or a reference crossing from one to the other, would show up in b.
  holder->count = 99;
  holder->list.push_back(6);
  holder->partner->SetName("Changed");
  EXPECT_EQ(other->count, 3);
  EXPECT_EQ(other->list, (std::vector<int>{4, 5}));
  EXPECT_NE(b->transform().Find("Lid"), nullptr);
  // This third crate stays in the scene, which is why the journal below has three of each line.
  // They are grouped by phase: all three Starts come before the first Update.
  EXPECT_EQ(Crate({0, 0, 0})->GetComponent<Holder>()->count, 3);  // the template itself is untouched

  Run(1);
  EXPECT_EQ(journal_.Of("Crate"), (Lines{"0 Awake", "0 OnEnable", "0 Awake", "0 OnEnable", "0 Awake", "0 OnEnable",
                                         "1 Start", "1 Start", "1 Start", "1 Update", "1 Update", "1 Update",
                                         "1 LateUpdate", "1 LateUpdate", "1 LateUpdate"}));
  Ref<GameObject> bRef = b;
  // Destroying a must leave b alone, with its partner still pointing at its own Lid.
  engine().Destroy(a);
  Run(1);
  EXPECT_TRUE(bRef);
  EXPECT_EQ(other->partner.get(), &b->transform().Find("Lid")->gameObject());
}

// The pose given is a world pose even when there is a parent. With Shelf at (10, 0, 0) and turned
// by 90 degrees, taking (1, 2, 3) as local would put the crate at (13, 2, -1); instead its local
// position has to come out as (-3, 2, -9).
TEST_F(TemplateTest, InstantiateUnderAParentKeepsTheWorldPoseAndWakes) {
  GameObject* parent = engine().CreateObject("Shelf");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  GameObject* crate = Crate({1, 2, 3}, glm::quat(1, 0, 0, 0), &parent->transform());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->transform().parent(), &parent->transform());
  EXPECT_NEAR(glm::distance(crate->transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(crate->transform().forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(journal_.Of("Crate"), (Lines{"0 Awake", "0 OnEnable"}));
  EXPECT_NEAR(glm::distance(crate->GetComponent<Holder>()->awakePosition, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_EQ(engine().Find("Shelf/Crate/Lid"), &crate->transform().Find("Lid")->gameObject());
  Run(1);
  EXPECT_EQ(journal_.Of("Crate"), (Lines{"0 Awake", "0 OnEnable", "1 Start", "1 Update", "1 LateUpdate"}));

  // Under an inactive parent it sleeps until the parent wakes.
  parent->SetActive(false);
  // Clears after the switch-off, so the OnDisable of the first crate is not among the lines
  // compared.
  journal_.Clear();
  GameObject* asleep = Crate({0, 0, 0}, glm::quat(1, 0, 0, 0), &parent->transform());
  ASSERT_NE(asleep, nullptr);
  EXPECT_FALSE(asleep->activeInHierarchy());
  EXPECT_TRUE(journal_.Of("Crate").empty());
  parent->SetActive(true);
  // The first line belongs to the older crate, which is enabled again but does not wake twice. The
  // other two belong to the new one, whose Awake was held back until now.
  EXPECT_EQ(journal_.Of("Crate"), (Lines{"1 OnEnable", "1 Awake", "1 OnEnable"}));
}

// Instantiate reports failure as a null result plus a log message. The object count shows that no
// half-built object is left in the scene.
TEST_F(TemplateTest, InstantiateOfAMissingOrBrokenTemplateGivesNothingAndSaysWhy) {
  game_.WriteTemplate("broken", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
  game_.WriteTemplate("garbled", R"({"name": )");
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case& c : {Case{"absent", "absent.json"}, Case{"broken", "'Nope'"}, Case{"garbled", "garbled.json"}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    size_t before = engine().scene().objectCount();
    EXPECT_EQ(engine().Instantiate(c.name, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(engine().scene().objectCount(), before);
    EXPECT_TRUE(log.Contains(c.says));
  }
  engine::LogCapture log;
  // A default-made TemplateRef names no template, and its message differs from that for a missing
  // file.
  EXPECT_EQ(engine().Instantiate(engine::TemplateRef(), {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(log.Contains("empty"));
}

// Find.

constexpr const char* kFindScene = R"({"objects": [
  {"name": "HUD", "tag": "UI", "children": [
    {"name": "Panel", "children": [
      {"name": "Score", "components": [{"type": "Recorder", "label": "PanelScore"}]},
      {"name": "Hidden", "active": false, "children": [
        {"name": "Deep", "tag": "Player", "components": [{"type": "Recorder", "label": "Deep"}]}]}]}]},
  {"name": "Score", "tag": "Counter"},
  {"name": "Off", "tag": "UI", "active": false, "components": [{"type": "Recorder", "label": "Off"}]},
  {"name": "Ball", "tag": "Player", "components": [{"type": "Recorder", "label": "Ball"}]}
]})";

// Loads a scene made for lookups: two objects named Score, tags shared by active and inactive
// objects, and an active object, Deep, below an inactive one.
class FindTest : public SceneTest {
 protected:
  FindTest() {
    game_.WriteScene("Finds", kFindScene);
    Load("Finds");
  }
  // Keeps the order in which the scene returns the components, so tests compare order as well as
  // content.
  std::vector<std::string> RecorderLabels() {
    std::vector<std::string> out;
    for (Recorder* r : engine().scene().FindObjectsOfType<Recorder>()) out.push_back(r->Label());
    return out;
  }
  /// "HUD/Panel/Score" for an object, "" for none.
  static std::string PathOf(GameObject* o) {
    if (!o) return "";
    std::string path = o->name();
    // Walks up to the root and puts each parent's name in front: Score, then Panel/Score, then
    // HUD/Panel/Score. The full path tells the two Scores apart, which the name alone would not.
    for (engine::Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
  }
};

TEST_F(FindTest, FindsActiveObjectsByNameOrPath) {
  struct Case {
    const char* query;
    const char* found;  // the found object's full path, "" for none
  };
  // An inactive object cannot be found by name or path, and neither can Deep, whose own flag is on
  // but whose parent is off. An empty query and a path ending in a slash give nothing too.
  const std::vector<Case> cases = {
      {"HUD", "HUD"},
      {"HUD/Panel", "HUD/Panel"},
      {"HUD/Panel/Score", "HUD/Panel/Score"},
      {"Score", "HUD/Panel/Score"},  // the first of that name in creation order
      {"Ball", "Ball"},
      {"Panel", "HUD/Panel"},  // a name alone finds children too
      {"Panel/Score", ""},     // but a path starts at a root
      {"Hidden", ""},
      {"HUD/Panel/Hidden", ""},
      {"HUD/Panel/Hidden/Deep", ""},
      {"Deep", ""},
      {"Off", ""},
      {"HUD/Nope", ""},
      {"Nope", ""},
      {"", ""},
      {"HUD/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(PathOf(engine().Find(c.query)), c.found);
  }
}

TEST_F(FindTest, FindsByTagAndComponentTypeOnlyAmongActiveObjects) {
  EXPECT_EQ(PathOf(engine().FindWithTag("UI")), "HUD");
  // Deep carries the same tag and comes earlier in the file, but it is passed over because its
  // parent is inactive.
  EXPECT_EQ(PathOf(engine().FindWithTag("Player")), "Ball");
  EXPECT_EQ(PathOf(engine().FindWithTag("Counter")), "Score");
  EXPECT_EQ(engine().FindWithTag("Nope"), nullptr);
  EXPECT_EQ(engine().scene().FindGameObjectsWithTag("UI").size(), 1u);
  EXPECT_EQ(engine().scene().FindGameObjectsWithTag("Untagged").size(), 2u);  // Panel and its Score
  EXPECT_EQ(RecorderLabels(), (Lines{"PanelScore", "Ball"}));
  EXPECT_EQ(engine().scene().FindObjectOfType<Recorder>()->Label(), "PanelScore");
  EXPECT_EQ(engine().scene().FindObjectOfType<Ticker>(), nullptr);

  // Switching things on and off shows at once.
  engine().Find("HUD/Panel")->transform().Find("Hidden")->gameObject().SetActive(true);
  EXPECT_EQ(PathOf(engine().Find("Deep")), "HUD/Panel/Hidden/Deep");
  EXPECT_EQ(RecorderLabels(), (Lines{"PanelScore", "Deep", "Ball"}));
  // Switching off the root hides the whole tree, Deep included, so a search for Score now falls
  // through to the root object of that name.
  engine().Find("HUD")->SetActive(false);
  EXPECT_EQ(engine().Find("HUD/Panel/Score"), nullptr);
  EXPECT_EQ(PathOf(engine().Find("Score")), "Score");
  EXPECT_EQ(PathOf(engine().FindWithTag("Player")), "Ball");
  EXPECT_EQ(RecorderLabels(), (Lines{"Ball"}));
}

// Destroy hides its target from lookups at once, though removal waits for the frame to run.
// Searches made in between must already act as if it were gone, and so must those for the children
// of a destroyed object.
TEST_F(FindTest, ObjectsWaitingToBeDestroyedAreNotFound) {
  GameObject* ball = engine().Find("Ball");
  engine().Destroy(ball->GetComponent<Recorder>());
  EXPECT_EQ(RecorderLabels(), (Lines{"PanelScore"}));
  EXPECT_EQ(engine().Find("Ball"), ball);  // only its component goes

  engine().Destroy(ball);
  engine().Destroy(engine().Find("HUD"));
  EXPECT_EQ(engine().Find("Ball"), nullptr);
  EXPECT_EQ(engine().FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine().Find("HUD/Panel"), nullptr);
  EXPECT_EQ(engine().Find("Panel"), nullptr);
  EXPECT_TRUE(RecorderLabels().empty());
  Run(1);
  EXPECT_EQ(engine().Find("Ball"), nullptr);
  EXPECT_EQ(PathOf(engine().Find("Score")), "Score");
  // The scene began with eight objects. HUD's tree of five and Ball are gone, and the inactive Off
  // still counts.
  EXPECT_EQ(engine().scene().objectCount(), 2u);  // Score and Off
}

}  // namespace
}  // namespace core_test
