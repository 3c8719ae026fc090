// The rack on the real pin and rack templates, on a deck with the lane's measured physics: building
// a new rack, the count-down and its result, the pins that stay down for the second ball, and the
// pin styles each new rack wears. No match controller: the rack runs without one.

#include "match/BowlingSetScript.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/PathFollower.h"
#include "match/BowlingPinScript.h"
#include "menus/PinManager.h"
#include "support/TestSupport.h"

namespace {

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string with no error here, so a wrong path first shows when the template is used.
std::string AssetText(const std::string& relative) {
  std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lane's measured world settings and its pin deck (top at y = 0).
constexpr const char* kWorld = R"(
  {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -20, 0], "substeps": 4,
     "restitutionVelocityThreshold": 0.6, "contactBreakingThreshold": 0.02}]},
  {"name": "Pin Deck", "tag": "Alley", "transform": {"position": [0, -0.8, -48.155]},
   "components": [{"type": "BoxCollider", "size": [7, 1.6, 7.31], "friction": 0.5, "restitution": 0.3}]})";

// Four pin styles; style 0 differs from the template's own material so a dressed pin shows.
constexpr const char* kCatalogue = R"(
  {"name": "Pins", "components": [{"type": "PinManager",
     "mats": ["Pin Silver", "Pin Gold", "Pin Stars", "Pin Striped"], "colars": ["c0", "c1", "c2", "c3"]}]})";

// Drives a rack by hand, with game time moving on only as a test runs frames. LoadRack must come
// first in each test, because rack(), pin() and body() dereference what it puts in the scene.
class PinSetTest : public ::testing::Test {
 protected:
  // The templates are written before any scene is loaded, since the scenes refer to them by name.
  // "spark" is a bare named object: enough to stand in for a ball style's effect and be counted as
  // a child of a pin.
  PinSetTest() {
    game_.WriteTemplate("pin", AssetText("templates/pin.json"));
    game_.WriteTemplate("pin_set", AssetText("templates/pin_set.json"));
    game_.WriteTemplate("spark", R"({"name": "spark"})");
  }

  engine::Engine& engine() { return game_.engine(); }
  float now() { return engine().time().time(); }

  /// Loads the deck, the catalogue and the rack; `rackFields` are BowlingSetScript fields (JSON
  /// members without braces). Runs one frame so every Start has run.
  void LoadRack(const std::string& rackFields = "", const std::string& rackEntry = "",
                bool withCatalogue = true) {
    // With rackFields set to "fromSky": false the entry becomes {"template": "pin_set",
    // "overrides": {"": {"BowlingSetScript": {"fromSky": false}}}}. A non-empty rackEntry replaces
    // all of this, and rackFields is then ignored.
    std::string rack = rackEntry.empty() ? R"({"template": "pin_set")" +
                                               (rackFields.empty() ? std::string()
                                                                   : R"(, "overrides": {"": {"BowlingSetScript": {)" +
                                                                         rackFields + "}}}") +
                                               "}"
                                         : rackEntry;
    // The catalogue brings its own comma, so leaving it out still gives a valid JSON list.
    game_.WriteScene("Rack", std::string(R"({"objects": [)") + kWorld + ", " +
                                 (withCatalogue ? std::string(kCatalogue) + ", " : "") + rack + "]}");
    game_.Load("Rack");
    game_.RunFrames(1);
    ASSERT_NE(rack_(), nullptr);
  }
  // Looks the rack up on each call instead of keeping a pointer, so it stays right after a second
  // load or a restart. Gives null when the object or its script is absent; rack() does not check
  // for that.
  BowlingSetScript* rack_() {
    engine::GameObject* o = engine().Find("BowlingSet");
    return o ? o->GetComponent<BowlingSetScript>() : nullptr;
  }
  BowlingSetScript& rack() { return *rack_(); }
  // Pins are numbered 1 to 10 as on a score sheet, while PinRefs counts from 0: pin(7) is
  // PinRefs[6]. The reference is not checked, so do not ask for a pin the scene leaves out.
  engine::GameObject& pin(int number) { return *rack().PinRefs[number - 1].get(); }
  engine::Rigidbody& body(int number) { return *pin(number).GetComponent<engine::Rigidbody>(); }
  // The name of the material the pin wears, or an empty string if it has none.
  std::string style(int number) {
    engine::MaterialRef m = pin(number).GetComponent<engine::MeshRenderer>()->sharedMaterial();
    return m ? m->name : "";
  }
  // The condition is tested before each frame, so one that already holds runs no frames. The last
  // test, after the deadline, catches a condition that came true in the final frame.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    const float end = now() + seconds;
    while (now() < end) {
      if (done()) return true;
      game_.RunFrames(1);
    }
    return done();
  }
  // Stops in the first frame at or past the given time, so it may overshoot by up to a frame. A
  // time already past runs nothing.
  void RunTo(float time) {
    while (now() < time) game_.RunFrames(1);
  }
  /// Clears the rack and runs until the new one is built.
  void NewRack() {
    // isNewFrame has to be up as soon as this call returns: RunUntil tests it before the first
    // frame and would otherwise end at once, with the old rack still there.
    rack().CreateNewFrame();
    ASSERT_TRUE(RunUntil([this] { return !rack().isNewFrame; }, 5.0f));
  }
  /// Starts the count-down and runs until it has ended.
  void Count() {
    // The same holds for isStartCountingTime. The limit is the rack's own wait plus a second, so a
    // changed timeCountWaiting needs no change here.
    rack().StartCountingTime();
    ASSERT_TRUE(RunUntil([this] { return !rack().isStartCountingTime; }, rack().timeCountWaiting + 1.0f));
  }
  std::vector<int> Standing() {
    // GetPinsExist is handed a bare pointer, so there must be room for all ten pins. The -1 makes
    // a slot it never wrote differ from both 0 (down) and 1 (standing).
    std::vector<int> pins(10, -1);
    rack().GetPinsExist(pins.data());
    return pins;
  }
  // Measured in all three axes, so a pin still above its spot is as far off as one that slid
  // sideways.
  float DistanceFromSpot(int number) {
    return glm::length(pin(number).transform().position() - rack().getPinLoc(number));
  }

  testing_support::TestGame game_;
};

TEST_F(PinSetTest, TheRackTemplateStandsOnTheRegulationSpots) {
  LoadRack();
  // Neighbours in a row stand 2.024 apart, and the rows 1.753 (2.024 times the sine of 60
  // degrees), which makes an equilateral triangle: -46, -47.753, -49.506, -51.259. Within each row
  // the numbers run from +x to -x, so pin 7 is at x = 3.036 and pin 10 at -3.036.
  const glm::vec3 spots[10] = {{0, 0.01f, -46},           {1.012f, 0.01f, -47.753f},  {-1.012f, 0.01f, -47.753f},
                               {2.024f, 0.01f, -49.506f}, {0, 0.01f, -49.506f},       {-2.024f, 0.01f, -49.506f},
                               {3.036f, 0.01f, -51.259f}, {1.012f, 0.01f, -51.259f},  {-1.012f, 0.01f, -51.259f},
                               {-3.036f, 0.01f, -51.259f}};
  ASSERT_EQ(rack().StartLocs.size(), 10u);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(pin(n).name(), "pin_" + std::to_string(n));
    EXPECT_LT(glm::length(rack().getPinLoc(n) - spots[n - 1]), 1e-5f);
    // Each start position is exactly 6 above its spot: the head pin starts at y = 6.01 and ends at
    // 0.01.
    EXPECT_LT(glm::length(rack().StartLocs[n - 1] - (spots[n - 1] + glm::vec3(0, 6, 0))), 1e-5f);
    EXPECT_TRUE(pin(n).activeSelf());
    EXPECT_TRUE(body(n).isKinematic());
  }
  EXPECT_EQ(Standing(), std::vector<int>(10, 1));
  EXPECT_EQ(rack().ballHit, "pin_hit_1");
}

TEST_F(PinSetTest, ARackLeftAloneForAMinuteLosesNoPin) {
  LoadRack();
  rack().stopStartPhysics(false);  // released as for a throw that never comes
  float drift = 0.0f;
  // 3600 frames make a minute at 60 frames a second. The drift is sampled once a second and the
  // largest value kept, so a pin that wandered off and came back by a later sample still shows.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    game_.RunFrames(1);
    if (frame % 60 == 0)
      for (int n = 1; n <= 10; ++n) drift = std::max(drift, DistanceFromSpot(n));
  }
  // A tenth of the 0.5 slide at which a pin is taken as fallen, so creep is noticed long before it
  // could cost a pin.
  EXPECT_LT(drift, 0.05f);
  Count();
  EXPECT_EQ(rack().Count, 10);
  EXPECT_EQ(Standing(), std::vector<int>(10, 1));
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(pin(n).activeSelf()) << n;
    EXPECT_TRUE(body(n).isKinematic()) << n << " frozen after the count";
  }
}

TEST_F(PinSetTest, ANewFrameClearsBuildsGlidesInAndSettles) {
  LoadRack();
  // Switched on by hand, so that finding them off at the end shows that the rack turned them off.
  for (int n = 1; n <= 10; ++n) pin(n).GetComponent<engine::TrailRenderer>()->emitting = true;
  // The timetable checked from here: cleared in the first frame, built at about 2 s, on the spots
  // by 4.1 s and settled at about 5 s. The checks stand about 0.05 s or more from each change, a
  // few frames of slack.
  const float t0 = now();
  rack().CreateNewFrame();
  game_.RunFrames(1);
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(pin(n).activeSelf()) << n << " cleared at once";
  EXPECT_TRUE(rack().isNewFrame);

  RunTo(t0 + 1.95f);
  EXPECT_FALSE(pin(1).activeSelf()) << "not before newFrameWait";
  RunTo(t0 + 2.05f);
  EXPECT_FALSE(rack().isNewFrame);
  EXPECT_TRUE(rack().start_movePinsToDest);
  EXPECT_EQ(rack().Count, 10);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(pin(n).activeSelf());
    EXPECT_TRUE(body(n).isKinematic());
    // The pins set out from y = 6.01 and the glide is at most a few frames old, so they must still
    // be in the upper half of the way down.
    EXPECT_GT(pin(n).transform().position().y, 3.0f) << "still high up, gliding down";
  }
  RunTo(t0 + 4.1f);
  for (int n = 1; n <= 10; ++n) EXPECT_LT(DistanceFromSpot(n), 1e-4f) << n << " on its spot after moveTime";
  RunTo(t0 + 4.95f);
  EXPECT_TRUE(pin(1).GetComponent<engine::TrailRenderer>()->emitting) << "the trails last until settled";
  RunTo(t0 + 5.1f);
  EXPECT_FALSE(rack().start_movePinsToDest);
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(pin(n).GetComponent<engine::TrailRenderer>()->emitting) << n;
}

TEST_F(PinSetTest, WithoutTheGlideANewRackStandsOnItsSpotsAtOnce) {
  LoadRack(R"("fromSky": false)");
  pin(4).transform().SetEulerAngles({0, 0, 70});  // left lying by the last ball
  NewRack();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_LT(DistanceFromSpot(n), 1e-6f);
    EXPECT_LT(glm::length(pin(n).transform().eulerAngles()), 1e-4f) << "upright";
    EXPECT_TRUE(body(n).isKinematic());
  }
  // Half a second more would show a glide that began in spite of the setting.
  game_.RunSeconds(0.5f);
  for (int n = 1; n <= 10; ++n) EXPECT_LT(DistanceFromSpot(n), 1e-6f) << n << " and stays there";
}

TEST_F(PinSetTest, ARestartedCountDownEndsAFullWaitAfterTheLastStart) {
  LoadRack();
  pin(5).transform().SetPosition(rack().getPinLoc(5) + glm::vec3(1, 0, 0));  // knocked aside
  const float t0 = now();
  rack().StartCountingTime();
  RunTo(t0 + 3.0f);
  const float t1 = now();
  rack().StartCountingTime();
  // With a wait of about 6 s, a count from t0 would be over by now, while the one from t1, about
  // t0 + 3, runs on to about t0 + 9. Pin 5, a full unit off its spot, must therefore still be
  // uncounted.
  RunTo(t0 + 6.2f);
  EXPECT_TRUE(rack().isStartCountingTime) << "the first start no longer counts";
  EXPECT_EQ(rack().Count, 10);
  EXPECT_TRUE(pin(5).activeSelf());
  RunTo(t1 + 5.95f);
  EXPECT_TRUE(rack().isStartCountingTime);
  EXPECT_EQ(rack().Count, 10);
  // The result comes in the first frame past the wait.
  while (rack().isStartCountingTime) game_.RunFrames(1);
  EXPECT_GT(now(), t1 + rack().timeCountWaiting);
  // One frame for the result to come in, and half a frame of slack for rounding in the clock.
  EXPECT_LE(now(), t1 + rack().timeCountWaiting + 1.5f / 60.0f);
  EXPECT_EQ(rack().Count, 9);
  EXPECT_FALSE(pin(5).activeSelf());
  EXPECT_EQ(Standing(), (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

TEST_F(PinSetTest, KnockedPinsStayDownForTheSecondBallAndComeBackWithTheNextRack) {
  LoadRack();
  rack().stopStartPhysics(false);
  // The corner pins are swept off the deck towards the gutters.
  body(7).SetVelocity({8, 0, 0});
  // Each corner pin is sent outwards, away from its neighbours, so it knocks none of them. The
  // deck is 7 wide, with edges at x = 3.5 and -3.5, less than half a unit from these pins.
  body(10).SetVelocity({-8, 0, 0});
  game_.RunSeconds(1.0f);
  Count();
  EXPECT_EQ(rack().Count, 8);
  EXPECT_EQ(Standing(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 1, 0}));
  EXPECT_FALSE(pin(7).activeSelf());
  EXPECT_FALSE(pin(10).activeSelf());

  // Second ball: the standing pins are set upright and released, the fallen ones stay away.
  rack().StablisePins();
  // Comes after StablisePins, so that the pins are released from an upright pose and do not carry
  // a lean from the first ball into the second.
  rack().stopStartPhysics(false);
  game_.RunSeconds(2.0f);
  EXPECT_FALSE(pin(7).activeSelf());
  EXPECT_FALSE(pin(10).activeSelf());
  Count();
  EXPECT_EQ(rack().Count, 8) << "a fallen pin is not counted twice";
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_LT(DistanceFromSpot(n), 0.05f) << n;

  NewRack();
  EXPECT_EQ(rack().Count, 10);
  EXPECT_EQ(Standing(), std::vector<int>(10, 1));
  EXPECT_TRUE(pin(7).activeSelf());
  EXPECT_TRUE(pin(10).activeSelf());
}

TEST_F(PinSetTest, TheMarkedPinStylesTakeTurnsRackByRack) {
  // The marks are stored before LoadRack because the catalogue reads them when it is created. Just
  // the value 1 is a mark, so styles 1 and 3 take turns and style 2 is passed over.
  engine().prefs().SetInt("PinSelection_1", 1);
  engine().prefs().SetInt("PinSelection_2", 2);  // not a mark
  engine().prefs().SetInt("PinSelection_3", 1);
  LoadRack(R"("fromSky": false)");
  std::vector<std::string> worn;
  // Four racks for two marks, so that the turn is seen to wrap round: 1, 3, 1, 3.
  for (int rackNo = 0; rackNo < 4; ++rackNo) {
    NewRack();
    worn.push_back(style(1));
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(style(n), worn.back()) << "the whole rack wears one style";
  }
  EXPECT_EQ(worn, (std::vector<std::string>{"Pin Gold", "Pin Striped", "Pin Gold", "Pin Striped"}));
}

TEST_F(PinSetTest, OnAFirstRunTheFirstRackWearsStyleZeroAndMarksIt) {
  LoadRack(R"("fromSky": false)");
  PinManager& styles = PinManager::Instance();
  EXPECT_EQ(styles.m_selectedIds, (std::vector<int>{0, 0, 0, 0})) << "nothing stored, nothing marked";
  // With no mark to pick from, the rack falls back on style 0 and marks it in memory. The next
  // rack then finds that one mark and wraps round to it again.
  NewRack();
  EXPECT_EQ(style(1), "Pin Silver");
  EXPECT_EQ(styles.m_selectedIds, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_FALSE(engine().prefs().HasKey("PinSelection_0")) << "marking is not saving";
  NewRack();
  EXPECT_EQ(style(1), "Pin Silver") << "the only mark, again";
}

TEST_F(PinSetTest, TheCatalogueKeepsItsMarksAcrossARestartAndDressesPastTheEndAsStyleZero) {
  engine().prefs().SetString("PinSelection_2", "yes");  // a wrong kind of value reads as no mark
  LoadRack();
  PinManager& styles = PinManager::Instance();
  ASSERT_EQ(styles.count(), 4);
  EXPECT_EQ(styles.getPinOptAtIdx(1).mat, "Pin Gold");
  EXPECT_EQ(styles.getPinOptAtIdx(1).colar, "c1");
  EXPECT_EQ(styles.getPinOptAtIdx(1).name, " ") << "a missing name reads as a space";
  EXPECT_FALSE(styles.getPinOptAtIdx(1).effect);
  EXPECT_EQ(styles.m_selectedIds, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(*Manager::Instance().m_selectedPinIds, styles.m_selectedIds) << "pushed to the mirror at creation";

  // A catalogue screen marks styles 0 and 2 in the mirror; closing it pulls and saves them.
  Manager::Instance().savePinSelection({1, 0, 1, 0});
  // The pull comes before the save, because until then the catalogue still holds its old marks, 0,
  // 0, 0, 0. Those would be written in place of the new ones.
  styles.reloadSelection();
  styles.saveSelection();
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_2"), 1);
  // The default of -1 tells a stored 0 from a missing key: unmarked styles are saved too.
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_3", -1), 0);

  for (int idx : {4, 99, -1}) {
    SCOPED_TRACE(idx);
    // Dressed in style 2 first, so that Pin Silver must come from the next call and cannot be left
    // over from the previous index. With four styles the valid indices are 0 to 3.
    styles.setPinOpt(&pin(3), 2);
    styles.setPinOpt(&pin(3), idx);
    EXPECT_EQ(style(3), "Pin Silver");
  }
  styles.setPinOpt(nullptr, 1);  // nothing to dress, no harm

  game_.Restart();  // the same data folder: a new run of the game
  // The scene must be loaded again to create the catalogue of the new run, and that one is fetched
  // afresh below: the reference styles belongs to the run before.
  LoadRack();
  EXPECT_EQ(PinManager::Instance().m_selectedIds, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(PinSetTest, ANewSkinDressesOnlyTheStandingPinsFromTheLowestMark) {
  engine().prefs().SetInt("PinSelection_2", 1);
  engine().prefs().SetInt("PinSelection_3", 1);
  LoadRack();
  // Reduce counts from 0, unlike pin(), so Reduce(0) takes down pin(1).
  rack().Reduce(0);  // the head pin is down
  rack().SetNewPinSkin();
  EXPECT_EQ(style(2), "Pin Stars");
  EXPECT_EQ(style(1), "Pin White") << "a fallen pin keeps what it wore";
  // Style 2 has just been used and the index already stands beyond it, at 3, which here is also
  // the next mark.
  EXPECT_EQ(rack().current_mat_idx, 3);
  EXPECT_EQ(rack().Count, 9);
  rack().Reduce(0);
  EXPECT_EQ(rack().Count, 9) << "reported twice, counted once";
}

TEST_F(PinSetTest, TheBallStylesEffectGoesToEveryPin) {
  LoadRack();
  std::string error;
  engine::TemplateRef spark(engine().templates().Get("spark", error));
  ASSERT_TRUE(spark) << error;
  rack().setPinEffect(spark);
  EXPECT_EQ(rack().pinEffect.name(), "spark");
  for (int n = 1; n <= 10; ++n) {
    // An assertion that ends the test, since GetChild(0) below needs the child to be there. The
    // effect is hung on the pin hidden, to be shown on a contact.
    ASSERT_EQ(pin(n).transform().childCount(), 1) << n;
    EXPECT_FALSE(pin(n).transform().GetChild(0)->gameObject().activeSelf());
  }
  rack().setPinEffect(engine::TemplateRef());
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(pin(n).transform().childCount(), 0) << n;
}

TEST_F(PinSetTest, AMovingBaseStartsWithEachBallFromTheMiddleAndIsResetAfterTheCount) {
  // The rack is a child of Base, so moving Base carries the pins along. Base starts at one end of
  // a path from x = 2 to x = -2, which puts the middle at x = 0, apart from where the scene placed
  // it.
  const std::string rackEntry = R"(
    {"name": "Base", "transform": {"position": [2, 0, 0]},
     "components": [{"type": "PathFollower", "points": [[2, 0, 0], [-2, 0, 0]], "speed": 1}],
     "children": [{"template": "pin_set", "overrides": {"": {"BowlingSetScript": {
        "isMovingBase": true, "movingBaseObj": "Base", "fromSky": false}}}}]})";
  LoadRack("", rackEntry);
  engine::GameObject* base = engine().Find("Base");
  auto* follower = base->GetComponent<engine::PathFollower>();
  EXPECT_FLOAT_EQ(rack().originalBaseLoc.x, 2.0f);
  rack().ballCreated();
  EXPECT_TRUE(follower->playing());
  EXPECT_FLOAT_EQ(base->transform().position().x, 0.0f);
  // At speed 1 this carries the base about one unit, twice the slide that would count as a fall on
  // a fixed rack.
  game_.RunSeconds(1.0f);
  EXPECT_GT(follower->distance(), 0.5f) << "carried along its path";
  Count();
  EXPECT_FALSE(follower->playing());
  EXPECT_EQ(rack().Count, 10) << "riding the base is no fall";
  for (int n = 1; n <= 10; ++n) {
    EXPECT_LT(DistanceFromSpot(n), 1e-5f) << n << " back on its spot";
    EXPECT_TRUE(body(n).isKinematic());
  }
  rack().CreateNewFrame();
  EXPECT_FLOAT_EQ(base->transform().position().x, 0.0f) << "later resets start from the middle too";
}

TEST_F(PinSetTest, ARackWithAMissingPinShortStartsAndNoCatalogueStillRuns) {
  // pin_4 is missing, only three start positions are given and the scene has no pin catalogue.
  std::string entry = R"({"name": "BowlingSet", "components": [{"type": "BowlingSetScript",
      "StartLocs": [[0, 6, -46], [1.012, 6, -47.753], [-1.012, 6, -47.753]]}], "children": [)";
  const float xs[10] = {0, 1.012f, -1.012f, 2.024f, 0, -2.024f, 3.036f, 1.012f, -1.012f, -3.036f};
  const float zs[10] = {-46, -47.753f, -47.753f, -49.506f, -49.506f, -49.506f, -51.259f, -51.259f, -51.259f, -51.259f};
  for (int i = 0; i < 10; ++i) {
    // Leaves out pin_4. The comma goes before each entry but the first, so the gap leaves no
    // double comma.
    if (i == 3) continue;
    entry += std::string(i ? ", " : "") + R"({"template": "pin", "name": "pin_)" + std::to_string(i + 1) +
             R"(", "transform": {"position": [)" + std::to_string(xs[i]) + ", 0.01, " + std::to_string(zs[i]) +
             R"(]}, "overrides": {"": {"Rigidbody": {"isKinematic": true}}}})";
  }
  entry += "]}";
  LoadRack("", entry, false);
  EXPECT_EQ(rack().PinRefs[3].get(), nullptr);
  rack().CreateNewFrame();
  RunUntil([this] { return !rack().isNewFrame; }, 5.0f);
  // The three start positions cover pins 1 to 3. Pin 1 therefore glides down from y = 6, while pin
  // 5 has none and is on its spot as soon as the rack is built.
  EXPECT_GT(pin(1).transform().position().y, 3.0f) << "from its start position";
  EXPECT_LT(DistanceFromSpot(5), 1e-4f) << "no start position: built on its spot";
  // Long enough for the glide and the settling after it, about 3 s from the moment the rack is
  // built.
  game_.RunSeconds(3.0f);
  EXPECT_LT(DistanceFromSpot(1), 1e-4f);
  rack().StablisePins();
  rack().stopStartPhysics(false);
  Count();
  std::vector<int> standing = Standing();
  EXPECT_EQ(standing[0], 1);
  EXPECT_EQ(standing[9], 1);
  // Numbers outside 1 to 10 give the origin instead of reading beyond the pins.
  EXPECT_EQ(rack().getPinLoc(0), glm::vec3(0.0f)) << "no pin 0";
  EXPECT_EQ(rack().getPinLoc(11), glm::vec3(0.0f)) << "no pin 11";
  EXPECT_EQ(style(1), "Pin White") << "no styles: the pins keep their own";
}

}  // namespace
