// The ball and pin catalogues on the beach lane: what a first run wears, how the marked styles take
// turns ball by ball and rack by rack, how a closed catalogue screen's choice survives a restart,
// and what an odd stored mark does.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"
#include "menus/BallManager.h"
#include "menus/DiskObjectsScript.h"
#include "menus/PinManager.h"
#include "match/MatchFixture.h"
#include "support/TestSupport.h"

namespace {


// Falls back to "?" when the object, its renderer or its shared material is missing, so a
// comparison fails with a readable value instead of a null dereference.
std::string FirstMaterial(engine::GameObject* o) {
  auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
  return r && r->sharedMaterial() ? r->sharedMaterial()->name : std::string("?");
}

// The match fixture's beach lane, driven with its swipes and waits.
class CatalogueMatchTest : public match_test::MatchTest {
 protected:
  CatalogueMatchTest() { Manager::Instance().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode); }

  // The key is the prefix plus the style index, so {2, 1} under "BallSelection_" is stored as
  // BallSelection_2 = 1. The tests call this before LoadBeach, so the marks are in place when the
  // scene comes up.
  void SetMarks(const std::string& prefix, const std::map<int, int>& marks) {
    for (auto [idx, mark] : marks) engine().prefs().SetInt(prefix + std::to_string(idx), mark);
  }
  void LoadBeach() { game_.Load("Bowling_beach"); }

  void WaitForBall() { MatchTest::WaitForBall(40.0f); }

  /// The ball style the waiting piece wears, found from its materials (-1 when none matches).
  int BallStyleWorn() {
    engine::GameObject* b = bowling()->ball();
    // A plain ball carries its material on its own renderer and leaves inside empty. A disk has
    // its materials on two ring objects instead, so both names are replaced below.
    std::string outside = FirstMaterial(b), inside;
    if (auto* disk = b->GetComponent<DiskObjectsScript>()) {
      outside = FirstMaterial(disk->outsideRing.get());
      inside = FirstMaterial(disk->insideRing.get());
    }
    BallManager& balls = BallManager::Instance();
    for (int i = 0; i < balls.count(); ++i) {
      const BallOption& o = balls.getBallOptAtIdx(i);
      // Both names have to match, because two disks could share an outer ring. The catalogue test
      // checks that these pairs are distinct, which is what makes the returned index unambiguous.
      if (o.matBallOutsideRing == outside && o.matInsideRing == inside) return i;
    }
    return -1;
  }
  /// The pin style the standing rack wears (-1 when its pins disagree or none matches).
  int PinStyleWorn() {
    // The first pin is the reference for the others, so a rack caught half changed gives -1 rather
    // than the first pin's style. The rack must hold at least one pin.
    const std::string head = FirstMaterial(rack()->PinRefs[0].get());
    for (const auto& pin : rack()->PinRefs)
      if (FirstMaterial(pin.get()) != head) return -1;
    const std::vector<std::string>& mats = PinManager::Instance().mats;
    for (size_t i = 0; i < mats.size(); ++i)
      if (mats[i] == head) return static_cast<int>(i);
    return -1;
  }
  /// A swipe straight at the left gutter: nothing falls, so every frame takes two balls.
  void GutterBall() {
    // The swipe starts on the ball itself, and the -40 in x against 300 in y is what turns it
    // towards the gutter.
    const glm::vec2 from = BallPoint();
    Swipe(from, from + glm::vec2(-40.0f, 300.0f), 8.0f / 60.0f);
  }
};

TEST_F(CatalogueMatchTest, TheBeachHasEightBallsTwoOfThemDisksAndSixPinsAllNamedAndDistinct) {
  LoadBeach();
  BallManager& balls = BallManager::Instance();
  PinManager& pins = PinManager::Instance();
  ASSERT_GE(balls.count(), 8);
  int disks = 0;
  std::set<std::string> looks;
  for (int i = 0; i < balls.count(); ++i) {
    SCOPED_TRACE(i);
    const BallOption& o = balls.getBallOptAtIdx(i);
    EXPECT_NE(o.name, " ");
    EXPECT_TRUE(engine().materials().Knows(o.matBallOutsideRing)) << o.matBallOutsideRing;
    if (!o.is_ball) {
      ++disks;
      EXPECT_TRUE(engine().materials().Knows(o.matInsideRing)) << o.matInsideRing;
    }
    // The outer and inner names are joined into one key, so disks sharing one ring still count as
    // different looks. A set drops duplicates, so its size equals the catalogue's count only when
    // no two keys agree.
    looks.insert(o.matBallOutsideRing + "/" + o.matInsideRing);
  }
  EXPECT_EQ(disks, 2);
  EXPECT_EQ(static_cast<int>(looks.size()), balls.count()) << "no two ball styles look alike";
  ASSERT_GE(pins.count(), 6);
  std::set<std::string> pinLooks;
  for (int i = 0; i < pins.count(); ++i) {
    SCOPED_TRACE(i);
    const PinOption& o = pins.getPinOptAtIdx(i);
    EXPECT_NE(o.name, " ");
    EXPECT_TRUE(engine().materials().Knows(o.mat)) << o.mat;
    pinLooks.insert(o.mat);
  }
  EXPECT_EQ(static_cast<int>(pinLooks.size()), pins.count()) << "no two pin styles look alike";
}

TEST_F(CatalogueMatchTest, AFirstRunThrowsBallStyleZeroAtPinStyleZeroAndStoresNothing) {
  LoadBeach();
  // The ball mark is already there after the load, while the pin marks are compared further down,
  // once a rack has been set.
  EXPECT_EQ(BallManager::Instance().m_selectedIds[0], 1);
  WaitForBall();
  EXPECT_EQ(BallStyleWorn(), 0);
  EXPECT_EQ(FirstMaterial(bowling()->ball()), "Ball Swirl Blue") << "the beach's usual look";
  EXPECT_EQ(PinStyleWorn(), 0);
  std::vector<int> pins(PinManager::Instance().count(), 0);
  pins[0] = 1;
  EXPECT_EQ(PinManager::Instance().m_selectedIds, pins) << "the first rack marks pin style 0";
  // HasKey is asked rather than GetInt, because a stored 0 would also be a write. The default
  // marks must exist in memory alone.
  for (int i = 0; i < BallManager::Instance().count(); ++i)
    EXPECT_FALSE(engine().prefs().HasKey("BallSelection_" + std::to_string(i)));
  for (int i = 0; i < PinManager::Instance().count(); ++i)
    EXPECT_FALSE(engine().prefs().HasKey("PinSelection_" + std::to_string(i)));
}

TEST_F(CatalogueMatchTest, EachBallAndEachRackTakeTheNextMarkedStyle) {
  struct CycleCase {
    const char* what;
    std::map<int, int> balls, pins;
    std::vector<int> ballStyles, pinStyles;  // per ball thrown; two balls a rack
  };
  // In the first case balls 2 and 5 alternate throw by throw, while pins 1 and 4 change every
  // second throw and then wrap back to 1. In the second case ball 3 holds the value 2 and is
  // missing from the expected turns: a mark of 1 puts a style into the rotation, a 2 does not.
  const CycleCase cases[] = {
      {"two balls and two pins", {{0, 0}, {2, 1}, {5, 1}}, {{1, 1}, {4, 1}},
       {2, 5, 2, 5, 2, 5}, {1, 1, 4, 4, 1, 1}},
      {"three with both disks, pins at the ends", {{1, 1}, {6, 1}, {9, 1}, {3, 2}}, {{0, 1}, {3, 1}, {5, 1}},
       {1, 6, 9, 1, 6, 9}, {0, 0, 3, 3, 5, 5}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the first case's balls 2 and 5 would still be marked in the second. The new
    // marks are written before Restart, so they have to come through it to reach the managers.
    engine().prefs().DeleteAll();
    SetMarks("BallSelection_", c.balls);
    SetMarks("PinSelection_", c.pins);
    game_.Restart();
    Manager::Instance().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadBeach();
    std::vector<int> ballStyles, pinStyles;
    for (size_t n = 0; n < c.ballStyles.size(); ++n) {
      WaitForBall();
      // The ball can be waiting before the pins are, so the rack is awaited separately; otherwise
      // the pin style might be read from a rack still being set.
      ASSERT_TRUE(RunUntil([this] { return rack()->IsRackReady(); }, 10.0f));
      ballStyles.push_back(BallStyleWorn());
      pinStyles.push_back(PinStyleWorn());
      EXPECT_EQ(bowling()->m_isDisk, !BallManager::Instance().getBallOptAtIdx(ballStyles.back()).is_ball)
          << "a disk style throws a disk";
      GutterBall();
      // A swipe that throws nothing would shift all later entries against the expected lists, so
      // the test stops here.
      ASSERT_TRUE(bowling()->hasThrow) << "ball " << n << " was not thrown";
    }
    EXPECT_EQ(ballStyles, c.ballStyles);
    EXPECT_EQ(pinStyles, c.pinStyles);
  }
}

TEST_F(CatalogueMatchTest, TheFlamesBallShedsEmbersAndHandsItsEffectToThePins) {
  SetMarks("BallSelection_", {{0, 0}, {4, 1}});
  LoadBeach();
  WaitForBall();
  ASSERT_EQ(BallStyleWorn(), 4);
  ASSERT_TRUE(BallManager::Instance().getBallOptAtIdx(4).effect);
  // The emitter needs some running time before it has particles to count.
  game_.RunSeconds(0.5f);
  auto* sparks = bowling()->ball()->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_GT(sparks->particleCount(), 0);
  for (const auto& pin : rack()->PinRefs) {
    ASSERT_EQ(pin->transform().childCount(), 1);
    EXPECT_FALSE(pin->transform().GetChild(0)->gameObject().activeSelf()) << "lit only when the pin is hit";
  }
}

TEST_F(CatalogueMatchTest, AClosedCatalogueScreensChoiceDressesTheWaitingBallAndSurvivesARestart) {
  LoadBeach();
  WaitForBall();
  Manager& m = Manager::Instance();
  // The ball screen moves the mark from style 0 to styles 3 and 6; the pin screen marks pin 4.
  m.setSelectedBall(0, 0);
  m.setSelectedBall(3, 1);
  m.setSelectedBall(6, 1);
  // These three calls, in this order, are what closing the ball screen does; CloseApplying in
  // CatalogueScreensTest.cpp follows the same sequence. The pin side repeats it with its own
  // manager.
  m.setDefaultBall();
  BallManager::Instance().reloadSelection();
  bowling()->OnBallSelectionBackButton();
  EXPECT_EQ(BallStyleWorn(), 3) << "the waiting ball takes the first marked style";
  m.setSelectedPin(0, 0);
  m.setSelectedPin(4, 1);
  m.setDefaultPin();
  PinManager::Instance().reloadSelection();
  bowling()->OnPinSelectionBackButton();
  EXPECT_EQ(PinStyleWorn(), 4);
  // The fallback of -1 tells a stored 0 from a missing key, so this proves that the unmarking was
  // written.
  EXPECT_EQ(engine().prefs().GetInt("BallSelection_0", -1), 0);
  EXPECT_EQ(engine().prefs().GetInt("BallSelection_6", -1), 1);
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_4", -1), 1);

  game_.Restart();
  Manager::Instance().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadBeach();
  // Full-length vectors are compared, so an extra mark on some other style fails the test as
  // surely as a missing one.
  std::vector<int> balls(BallManager::Instance().count(), 0), pins(PinManager::Instance().count(), 0);
  balls[3] = balls[6] = 1;
  pins[4] = 1;
  EXPECT_EQ(BallManager::Instance().m_selectedIds, balls);
  EXPECT_EQ(PinManager::Instance().m_selectedIds, pins);
  WaitForBall();
  EXPECT_EQ(BallStyleWorn(), 3);
  EXPECT_EQ(PinStyleWorn(), 4);
}

TEST_F(CatalogueMatchTest, UnmarkingTheLastMarkedStyleKeepsStyleZero) {
  SetMarks("BallSelection_", {{0, 0}, {5, 1}});
  SetMarks("PinSelection_", {{2, 1}});
  LoadBeach();
  WaitForBall();
  EXPECT_EQ(BallStyleWorn(), 5);
  Manager& m = Manager::Instance();
  // Style 5 was the one marked ball, so from here until the close sequence runs no ball is marked.
  m.setSelectedBall(5, 0);
  m.setDefaultBall();
  BallManager::Instance().reloadSelection();
  bowling()->OnBallSelectionBackButton();
  EXPECT_EQ(BallManager::Instance().m_selectedIds[0], 1);
  EXPECT_EQ(BallManager::Instance().m_selectedIds[5], 0);
  EXPECT_EQ(engine().prefs().GetInt("BallSelection_0", -1), 1) << "the kept mark is stored";
  EXPECT_EQ(BallStyleWorn(), 0);
  m.setSelectedPin(2, 0);
  m.setDefaultPin();
  PinManager::Instance().reloadSelection();
  bowling()->OnPinSelectionBackButton();
  // The test never wrote PinSelection_0, so a 1 here can only have come from closing the screen.
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_0", -1), 1);
  EXPECT_EQ(engine().prefs().GetInt("PinSelection_2", -1), 0);
  EXPECT_EQ(PinStyleWorn(), 0);
}

TEST_F(CatalogueMatchTest, AnOddStoredMarkCostsOnlyItsOwnStyle) {
  // A hand-edited preference file: text, a fraction, a list and a 2 among good marks.
  {
    // The inner block ends the stream's life, which flushes and closes the file before Restart
    // reads it. It is written by hand because SetInt cannot store text, a fraction or a list.
    std::ofstream out(engine().config().paths.PreferencesFile());
    out << R"({"BallSelection_0": "yes", "BallSelection_2": 1, "BallSelection_4": 1.0, "BallSelection_7": 1,
               "PinSelection_1": [1], "PinSelection_3": 1, "PinSelection_5": 2})";
  }
  game_.Restart();
  Manager::Instance().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadBeach();
  // The text, the 1.0 and the list all read as unmarked, while their neighbours keep their values.
  // The 2 is a proper integer and is therefore kept as 2, not turned into 0 or 1.
  std::vector<int> balls(BallManager::Instance().count(), 0), pins(PinManager::Instance().count(), 0);
  balls[2] = balls[7] = 1;
  pins[3] = 1;
  pins[5] = 2;
  EXPECT_EQ(BallManager::Instance().m_selectedIds, balls);
  EXPECT_EQ(PinManager::Instance().m_selectedIds, pins);
  WaitForBall();
  EXPECT_EQ(BallStyleWorn(), 2);
  EXPECT_EQ(PinStyleWorn(), 3);
}

}  // namespace
