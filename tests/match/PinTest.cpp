// One pin of the rack on a real body: the fall tests after a throw, the clatter and effect on
// contact, and the effect it carries for the ball style.

#include "match/BowlingPinScript.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "app/Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsFixtures.h"
#include "engine/physics/Rigidbody.h"
#include "match/BowlingSetScript.h"

namespace {

using physics_test::ContactRecorder;

// Gives an empty string when the file cannot be opened.
std::string AssetText(const std::string& relative) {
  std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lane's measured world settings.
constexpr const char* kMeasured =
    R"("gravity": [0, -20, 0], "substeps": 4, "restitutionVelocityThreshold": 0.6, "contactBreakingThreshold": 0.02)";

// Adds the game's pin to the engine's physics fixture, which supplies the scene loading, the
// lookups by name and the contact recorder. Most tests use a pin with no rack, so they also show
// what the script does without one.
class PinTest : public physics_test::PhysicsTest {
 protected:
  PinTest() {
    // Done before anything is loaded, since the pin template names components that belong to the
    // game.
    RegisterGame(engine());  // the engine's physics fixture, with the game on it
    game_.WriteTemplate("pin", AssetText("templates/pin.json"));
    game_.WriteTemplate("spark", R"({"name": "spark"})");
  }
  BowlingPinScript* Script(const std::string& name) { return Get<BowlingPinScript>(name); }
  engine::TemplateRef Spark() {
    std::string error;
    auto t = engine().templates().Get("spark", error);
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value. On a failure the caller goes on with an empty reference.
    EXPECT_TRUE(t) << error;
    return engine::TemplateRef(t);
  }
};

TEST_F(PinTest, TheTemplateCarriesTheMeasuredBodyAndStartsUprightWhereItStands) {
  // The 30 degree lean is there to be undone: the script sets the pin upright when it is created,
  // while its position is kept as its spot.
  LoadObjects(R"({"template": "pin", "name": "pin_1", "transform": {"position": [1, 0.01, -46], "rotation": [0, 0, 30]}})");
  engine::GameObject* pin = Find("pin_1");
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->tag(), "BowlingPin");
  engine::Rigidbody* body = Body("pin_1");
  EXPECT_FLOAT_EQ(body->mass(), 1.81f);
  EXPECT_FALSE(body->isKinematic());
  physics_test::ExpectNear(body->centerOfMass(), {0, 0.98f, 0}, 1e-6f, "centre of mass");
  physics_test::ExpectNear(body->inertiaTensor(), {0.677f, 0.0975f, 0.677f}, 1e-6f, "inertia");
  ASSERT_NE(pin->GetComponent<engine::AudioSource>(), nullptr);
  BowlingPinScript* script = Script("pin_1");
  physics_test::ExpectNear(script->originalPos, {1, 0.01f, -46}, 1e-6f, "spot taken at creation");
  // A tolerance of 0 asks for exactly these limits. The slides of 0.4 and 0.6 in the fall cases
  // below are chosen to lie on either side of 0.5.
  physics_test::ExpectNear(script->movedDetected, {0.5f, 0.5f, 0.5f}, 0, "limits");
  physics_test::ExpectNear(pin->transform().eulerAngles(), {0, 0, 0}, 1e-4f, "set upright at creation");
}

// Each case places the pin after the throw (offset from its spot, Euler angles in degrees) and
// asks whether it fell.
struct FallCase {
  const char* what;
  // Passed on to CheckPin, where it selects a different test: on a moving base the distance from
  // the spot does not count, and the tilt limits are tighter.
  bool movingBase;
  glm::vec3 offset;
  glm::vec3 angles;
  bool fallen;
  // Compared whole, in order and to the space. On a fixed rack a fallen pin writes one line and a
  // standing one none; on a moving base a standing pin writes one line and a fallen one the same
  // line twice.
  std::vector<std::string> log;  // diagnostic lines in test mode
};

// GoogleTest calls this to print a parameter; it puts the case's name in the report instead of the
// raw bytes of the struct.
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.what; }

class PinFallTest : public PinTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(PinFallTest, TheFallTestDecidesAndAFallenPinLeavesTheRack) {
  const FallCase& c = GetParam();
  // The pin stands in a rack of one, on a deck, frozen as a new rack is.
  LoadObjects(physics_test::Settings(kMeasured) + R"(,
    {"name": "BowlingSet", "components": [{"type": "BowlingSetScript"}], "children": [
      {"template": "pin", "name": "pin_1", "transform": {"position": [0, 0.01, -46]},
       "overrides": {"": {"Rigidbody": {"isKinematic": true}}}}]})");
  // Lets the rack start up, so that PinRefs is filled before it is read.
  game_.RunFrames(2);
  auto* rack = Get<BowlingSetScript>("BowlingSet");
  engine::GameObject* pin = rack->PinRefs[0].get();
  ASSERT_NE(pin, nullptr);
  BowlingPinScript* script = pin->GetComponent<BowlingPinScript>();
  script->bowlingSet = rack;
  // The offset of each case is measured from this position, so it must be the same spot as the one
  // used for placing the pin below.
  script->SetOriginalPos(rack->getPinLoc(1));
  engine::Rigidbody* body = pin->GetComponent<engine::Rigidbody>();
  body->SetKinematic(false);  // released for the throw
  // No frame runs between placing the pin and CheckPin, so gravity and contacts cannot change the
  // pose and the angles in the log come out as given.
  pin->transform().SetPosition(rack->getPinLoc(1) + c.offset);
  pin->transform().SetEulerAngles(c.angles);
  Manager& m = Manager::Instance();
  m.isTestingOnly = true;
  // The script finds its manager on a contact, and there is none here. Without this line the test
  // mode set above would not reach it and no lines would be written.
  script->manager = &m;

  // Capturing starts just before the call, so lines written while loading do not get into the
  // comparison.
  engine::LogCapture log;
  script->CheckPin(c.movingBase);

  EXPECT_TRUE(body->isKinematic()) << "the pin is frozen either way";
  EXPECT_EQ(!pin->activeSelf(), c.fallen);
  // The count starts at 10 even in this rack of one, so a single fall leaves 9.
  EXPECT_EQ(rack->Count, c.fallen ? 9 : 10);
  EXPECT_EQ(rack->Pins[0].isExist, !c.fallen);
  EXPECT_EQ(log.Lines(), c.log);
}

// The start shared by both tilt messages. What follows differs by a space: "0z angle: 12" on a
// fixed rack, "0 z angle: 4" on a moving base.
const char* const kTilt = "pin_number: 1 ======= in pin , x angle : ";

// Angles are read as 0 to 360, so a lean of -12 arrives as 348 and must fall just as 12 does,
// while 352 stands like 8. Slides are judged axis by axis: 0.4 in both x and z is 0.57 in a
// straight line, beyond 0.5, yet the pin stands. Fixed racks ignore the angle about x, where even
// 30 passes; on a moving base 1 degree about x is a fall, and about z the limit lies between 3 and
// 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinFallTest,
    ::testing::Values(
        FallCase{"slid 0.6 sideways, upright", false, {0.6f, 0, 0}, {0, 0, 0}, true, {"pin_number: 1 location moved"}},
        FallCase{"slid 0.6 down the lane", false, {0, 0, -0.6f}, {0, 0, 0}, true, {"pin_number: 1 location moved"}},
        FallCase{"slid 0.4, leaning 8 about z", false, {-0.4f, 0, 0.4f}, {0, 0, 8}, false, {}},
        FallCase{"leaning 12 about z", false, {0, 0, 0}, {0, 0, 12}, true, {std::string(kTilt) + "0z angle: 12"}},
        FallCase{"leaning 12 the other way (348)", false, {0, 0, 0}, {0, 0, -12}, true,
                 {std::string(kTilt) + "0z angle: 348"}},
        FallCase{"leaning 8 the other way (352)", false, {0, 0, 0}, {0, 0, -8}, false, {}},
        FallCase{"nodding 30 about x only", false, {0, 0, 0.3f}, {30, 0, 0}, false, {}},
        FallCase{"base: 1 about x", true, {0, 0, 0}, {1, 0, 0}, true,
                 {std::string(kTilt) + "1 z angle: 0", std::string(kTilt) + "1 z angle: 0"}},
        FallCase{"base: -1 about x (359)", true, {0, 0, 0}, {-1, 0, 0}, true,
                 {std::string(kTilt) + "359 z angle: 0", std::string(kTilt) + "359 z angle: 0"}},
        FallCase{"base: 3 about z", true, {0, 0, 0}, {0, 0, 3}, false, {std::string(kTilt) + "0 z angle: 3"}},
        FallCase{"base: 4 about z", true, {0, 0, 0}, {0, 0, 4}, true,
                 {std::string(kTilt) + "0 z angle: 4", std::string(kTilt) + "0 z angle: 4"}},
        FallCase{"base: carried 2 units, upright", true, {2, 0, 0}, {0, 0, 0}, false,
                 {std::string(kTilt) + "0 z angle: 0"}}),
    [](const ::testing::TestParamInfo<FallCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a test name, and the names must
      // differ. Dropping the rest turns "base: 1 about x" and "base: -1 about x (359)" into
      // base1aboutx and base1aboutx359, so the bracketed angle is what keeps them apart.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(PinTest, OutsideTestModeTheFallTestsWriteNothing) {
  LoadObjects(R"({"template": "pin", "name": "pin_1"})");
  BowlingPinScript* script = Script("pin_1");
  // 20 degrees about z is well past the limit, so the pin does fall and the silence cannot come
  // from a test that found nothing to report.
  Find("pin_1")->transform().SetEulerAngles({0, 0, 20});
  engine::LogCapture log;
  script->CheckPin(false);  // no manager yet: no contact has happened
  // The lookup passes over inactive objects, so null means that the pin has been hidden.
  EXPECT_EQ(engine().Find("pin_1"), nullptr) << "fallen and hidden";
  EXPECT_FALSE(log.Contains("pin_number"));
}

// A pin meets the other object at 5 units/s in an empty world; the other is a standing pin or the
// alley itself.
struct ContactCase {
  const char* what;
  std::string other;  // object entry
  bool effectShown;
};

TEST_F(PinTest, AContactPlaysTheClatterByImpactSpeedAndOnlyAPinOrDiskShowsTheEffect) {
  const ContactCase cases[] = {
      {"another pin", R"({"template": "pin", "name": "other", "transform": {"position": [2, 0, 0]}})", true},
      {"the alley",
       R"({"name": "other", "tag": "Alley", "transform": {"position": [2.5, 1, 0]},
           "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]})",
       false},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Called for its effect: it makes the Manager object exist, which the pin looks for on its
    // first contact. Without it the contact would be silent.
    Manager::Instance();
    LoadObjects(physics_test::Settings(R"("gravity": [0, 0, 0], "substeps": 4)") + R"(,
      {"template": "pin", "name": "pin_1", "components": [{"type": "ContactRecorder"}]}, )" + c.other);
    BowlingPinScript* script = Script("pin_1");
    script->hitCan = "pin_hit_1";
    script->createPinEffect(Spark());
    Body("pin_1")->SetVelocity({5, 0, 0});
    auto* source = Find("pin_1")->GetComponent<engine::AudioSource>();
    source->volume = 1.0f;
    // At 5 units/s and 60 frames a second, 50 frames cover about 4 units, more than the gap to
    // either object. Stopping at the first contact keeps the volume below comparable with the
    // first one recorded.
    for (int i = 0; i < 50 && Recorder("pin_1")->collisions.empty(); ++i) game_.RunFrames(1);
    ASSERT_FALSE(Recorder("pin_1")->collisions.empty()) << "the pin never met it";
    const engine::Collision& hit = Recorder("pin_1")->collisions.front();
    EXPECT_EQ(hit.otherTag, c.effectShown ? "BowlingPin" : "Alley");
    // The volume is the impact speed divided by 10, so 5 units/s gives 0.5. This line checks
    // against the recorded speed, the next one that the speed was about as planned.
    EXPECT_NEAR(source->volume, glm::length(hit.relativeVelocity) / 10.0f, 1e-5f);
    EXPECT_NEAR(source->volume, 0.5f, 0.05f);
    EXPECT_TRUE(source->isPlaying()) << "the clatter plays";
    ASSERT_EQ(Find("pin_1")->transform().childCount(), 1);
    EXPECT_EQ(Find("pin_1")->transform().GetChild(0)->gameObject().activeSelf(), c.effectShown);
  }
}

// Contacts reported straight to the pin: which tags and switches let it sound.
struct GateCase {
  const char* what;
  std::string tag;
  std::string clip;
  bool soundOn;
  // Also settles the volume expected: 0.5 from the impact if it sounds, or the 0.9 set beforehand
  // if the contact leaves the source alone.
  bool sounds;
  bool effectShown;
};

TEST_F(PinTest, OnlyKnownTagsWithAClipAndSoundOnMakeAClatter) {
  const GateCase cases[] = {
      {"a disk", "Disk", "pin_hit_2", true, true, true},
      {"a pin", "BowlingPin", "pin_hit_1", true, true, true},
      {"the alley", "Alley", "pin_hit_1", true, true, false},
      {"the ball", "Ball", "pin_hit_1", true, false, false},
      {"the lane", "Lane", "pin_hit_1", true, false, false},
      {"no clip", "BowlingPin", "", true, false, false},
      {"sound off", "BowlingPin", "pin_hit_1", false, false, false},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Manager::Instance().soundOn = c.soundOn;
    LoadObjects(R"({"template": "pin", "name": "pin_1"}, {"name": "Thing"})");
    BowlingPinScript* script = Script("pin_1");
    script->hitCan = c.clip;
    script->createPinEffect(Spark());
    auto* source = Find("pin_1")->GetComponent<engine::AudioSource>();
    source->volume = 0.9f;
    // The velocity (0, 3, -4) has length 5, which gives a volume of 0.5 and needs more than one
    // axis to be counted. The tag comes from the collision itself, so one plain object can play
    // every part.
    script->OnCollisionEnter({Find("Thing"), c.tag, {0, 3, -4}});
    EXPECT_EQ(script->manager, &Manager::Instance()) << "found on the first contact of any kind";
    EXPECT_EQ(source->isPlaying(), c.sounds);
    EXPECT_FLOAT_EQ(source->volume, c.sounds ? 0.5f : 0.9f);
    // A pin contact with no clip or with the sound off shows no effect either: the effect depends
    // on the same conditions as the clatter, and on the tag being a pin or a disk.
    EXPECT_EQ(Find("pin_1")->transform().GetChild(0)->gameObject().activeSelf(), c.effectShown);
  }
  // The last case leaves the sound off on the shared Manager.
  Manager::Instance().soundOn = true;
}

TEST_F(PinTest, WithoutAManagerObjectAContactIsSilent) {
  LoadObjects(R"({"template": "pin", "name": "pin_1"}, {"name": "Thing"})");
  // Checks the premise: an earlier call to Manager::Instance() in this test would create the
  // object and make the contact sound.
  ASSERT_EQ(engine().Find("Manager"), nullptr);
  BowlingPinScript* script = Script("pin_1");
  script->hitCan = "pin_hit_1";
  // Tag, clip and speed would all make a clatter if there were a manager, so its absence is the
  // one reason for the silence.
  script->OnCollisionEnter({Find("Thing"), "BowlingPin", {5, 0, 0}});
  EXPECT_EQ(script->manager, nullptr);
  EXPECT_FALSE(Find("pin_1")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(PinTest, ANewEffectReplacesTheOldOneAndTheCountHidesIt) {
  LoadObjects(R"({"template": "pin", "name": "pin_1", "transform": {"position": [1, 0, -3]}})");
  BowlingPinScript* script = Script("pin_1");
  engine::Transform& pin = Find("pin_1")->transform();
  script->setEffectActive(true);  // nothing to show yet: no effect, no harm
  EXPECT_EQ(pin.childCount(), 0);

  script->createPinEffect(Spark());
  script->createPinEffect(Spark());
  // Counted before any frame has run, so the old copy must leave the pin at once even if it is
  // destroyed later.
  ASSERT_EQ(pin.childCount(), 1) << "the second copy replaced the first";
  // This reference is good until the effect is removed below; do not use it after that.
  engine::GameObject& effect = pin.GetChild(0)->gameObject();
  EXPECT_FALSE(effect.activeSelf()) << "made hidden";
  physics_test::ExpectNear(effect.transform().position(), {1, 0, -3}, 1e-5f, "on the pin");
  script->setEffectActive(true);
  EXPECT_TRUE(effect.activeSelf());
  script->CheckPin(false);  // standing: it stays, the effect goes dark
  EXPECT_TRUE(Find("pin_1"));
  EXPECT_FALSE(effect.activeSelf());

  script->createPinEffect(engine::TemplateRef());
  EXPECT_EQ(pin.childCount(), 0) << "none only removes";
  // Gives the engine a frame to finish destroying the removed copies before looking for them by
  // name.
  game_.RunFrames(1);
  EXPECT_EQ(engine().Find("spark"), nullptr) << "the old copies are destroyed";
}

}  // namespace
