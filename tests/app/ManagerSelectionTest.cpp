// The in-memory mirrors of the ball and pin style marks, sized by the scene's catalogues, and the
// test-mode listing of the pin marks.

#include "app/Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "menus/BallManager.h"
#include "menus/PinManager.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

// Three ball styles and five pin styles.
constexpr const char* kCatalogues = R"({"objects": [
  {"name": "Balls", "components": [{"type": "BallManager", "effects": ["Balls/B0", "Balls/B1", "Balls/B2"]}],
   "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}]},
  {"name": "Pins", "components": [{"type": "PinManager", "mats": ["p0", "p1", "p2", "p3", "p4"],
                                   "colars": ["c0", "c1", "c2", "c3", "c4"]}]}
]})";

class ManagerSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.WriteScene("Catalogues", kCatalogues);
    game_.Load("Catalogues");
    ASSERT_EQ(BallManager::Instance().count(), 3);
    ASSERT_EQ(PinManager::Instance().count(), 5);
  }
  std::vector<int> PinMarks(size_t n) {
    std::vector<int> ids(n, -7);
    Manager::Instance().getPinSelection(ids);
    return ids;
  }
  TestGame game_;
};

TEST_F(ManagerSelectionTest, AFirstQueryMarksStyleZeroInTheCallersArrayAndTheMirror) {
  struct FillCase {
    size_t callerSize;
    std::vector<int> expected;
  };
  const FillCase cases[] = {
      {3, {1, 0, 0}},        // as long as the catalogue
      {5, {1, 0, 0, 0, 0}},  // longer: the rest reads 0
      {2, {1, 0}},           // shorter
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.callerSize);
    Manager& m = Manager::Instance();
    m.m_selectedBallIds.reset();  // a fresh run
    std::vector<int> ids(c.callerSize, 7);
    m.getBallSelection(ids);
    EXPECT_EQ(ids, c.expected);
    EXPECT_TRUE(m.isSelectedBall(0));
    EXPECT_FALSE(m.isSelectedBall(1));
    EXPECT_FALSE(m.isSelectedBall(2));
    ASSERT_TRUE(m.m_selectedBallIds.has_value());
    EXPECT_EQ(*m.m_selectedBallIds, (std::vector<int>{1, 0, 0})) << "the mirror has the catalogue's size";
  }
}

TEST_F(ManagerSelectionTest, ALaterQueryCopiesTheMirrorWithoutMarkingAnything) {
  Manager& m = Manager::Instance();
  m.saveBallSelection({0, 0, 1});
  std::vector<int> ids(4, 7);
  m.getBallSelection(ids);
  EXPECT_EQ(ids, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_FALSE(m.isSelectedBall(0));
}

TEST_F(ManagerSelectionTest, TheDefaultPinIsMarkedOnlyWhenNoneIs) {
  struct DefaultCase {
    const char* what;
    std::vector<int> mirror;
    std::vector<int> after;
  };
  const DefaultCase cases[] = {
      {"all zeros", {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"pin 3 marked", {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
      {"pin 0 marked", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"a mark of 2 is not a selection", {0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    Manager& m = Manager::Instance();
    m.savePinSelection(c.mirror);
    m.setDefaultPin();
    EXPECT_EQ(PinMarks(5), c.after);
  }
}

TEST_F(ManagerSelectionTest, WithoutAMirrorTheDefaultChangesNothing) {
  Manager& m = Manager::Instance();
  // The catalogues pushed their marks when they were created; start from no mirror at all.
  m.m_selectedPinIds.reset();
  m.m_selectedBallIds.reset();
  m.setDefaultPin();
  m.setDefaultBall();
  EXPECT_FALSE(m.m_selectedPinIds.has_value());
  EXPECT_FALSE(m.m_selectedBallIds.has_value());
}

TEST_F(ManagerSelectionTest, MarksAtOrPastTheEndAreIgnoredAndReadAsNotSelected) {
  Manager& m = Manager::Instance();
  m.m_selectedBallIds.reset();  // pushed by the ball catalogue at its creation
  m.savePinSelection({0, 1, 0, 0, 0});
  for (int idx : {5, 6, 1000, -1}) {
    SCOPED_TRACE(idx);
    m.setSelectedPin(idx, 1);
    EXPECT_FALSE(m.isSelectedPin(idx));
  }
  EXPECT_EQ(PinMarks(7), (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
  m.setSelectedPin(4, 1);
  EXPECT_TRUE(m.isSelectedPin(4));
  m.setSelectedBall(3, 1);  // creates the ball mirror of three, then ignores the mark
  EXPECT_FALSE(m.isSelectedBall(3));
  EXPECT_EQ(*m.m_selectedBallIds, (std::vector<int>{0, 0, 0}));
}

TEST(ManagerSelectionEmptyTest, WithEmptyCataloguesNothingIsSelectedAndNothingBreaks) {
  TestGame game;
  game.WriteScene("Empty", R"({"objects": []})");
  game.Load("Empty");
  Manager& m = Manager::Instance();
  EXPECT_FALSE(m.isSelectedPin(0));
  m.setSelectedPin(0, 1);
  m.setDefaultPin();
  EXPECT_FALSE(m.isSelectedPin(0));
  std::vector<int> ids(3, 7);
  m.getBallSelection(ids);
  EXPECT_EQ(ids, (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(m.isSelectedBall(0));
  m.setDefaultBall();
  std::vector<int> none;
  m.getPinSelection(none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(PinManager::Instance().count(), 0);
  EXPECT_EQ(BallManager::Instance().count(), 0);
}

TEST(ManagerPrintTest, InTestModeThePinMarksAreListedOneLineEach) {
  TestGame game;
  Manager& m = Manager::Instance();
  {
    engine::LogCapture log;
    m.printSelectedPin();
    EXPECT_FALSE(log.Contains("printSelectedPin")) << "only in test mode";
  }
  m.isTestingOnly = true;
  {
    engine::LogCapture log;
    m.printSelectedPin();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Manager.printSelectedPin",
                                                     "Manager.m_selectedPinIds == null - return"}));
  }
  m.savePinSelection({0, 1, 0});
  {
    engine::LogCapture log;
    m.printSelectedPin();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Manager.printSelectedPin", "Pin :0 : 0", "Pin :1 : 1", "Pin :2 : 0"}));
  }
}

}  // namespace
