// The ball catalogue: which styles are marked on a first run and after a restart, how new balls
// cycle through the marked styles, and how a model is dressed with a style.

#include "menus/BallManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

/// Scene entries of a catalogue with `balls` ball styles followed by `disks` disk styles. Style i
/// is dressed in "out<i>" (and "in<i>" for a disk); the effect template `effect` goes with every
/// style when given.
std::string Catalogue(int balls, int disks = 0, const std::string& effect = "") {
  std::string refs, children, names;
  for (int i = 0; i < balls + disks; ++i) {
    const std::string n = std::to_string(i);
    const std::string sep = i ? ", " : "";
    refs += sep + "\"Balls/S" + n + "\"";
    names += sep + "\"Style " + n + "\"";
    children += sep + R"({"name": "S)" + n + R"(", "components": [{"type": "BallDiskMaterialsScript",
      "matBallOutsideRing": "out)" + n + R"(", "matInsideRing": ")" + (i >= balls ? "in" + n : "") +
                R"(", "effect": )" + (effect.empty() ? "null" : "\"" + effect + "\"") + "}]}";
  }
  return R"({"name": "Balls", "components": [{"type": "BallManager", "effects": [)" + refs + R"(], "names": [)" +
         names + R"(]}], "children": [)" + children + "]}";
}

// A ball model and a disk model to dress; each renderer has a second material that must stay.
constexpr const char* kModels = R"(
  {"name": "BallModel", "transform": {"position": [3, 1, 2]},
   "components": [{"type": "MeshRenderer", "materials": ["plain", "glaze"]}]},
  {"name": "DiskModel", "transform": {"position": [-3, 1, 2]}, "children": [
    {"name": "Outside", "components": [{"type": "MeshRenderer", "materials": ["plain"]}]},
    {"name": "Inside", "components": [{"type": "MeshRenderer", "materials": ["plain"]}]}]})";

class BallCatalogueTest : public ::testing::Test {
 protected:
  BallCatalogueTest() {
    game_.WriteTemplate("glow", R"({"name": "Glow", "children": [{"name": "Sparks"}]})");
  }
  /// Stores `marks` ("BallSelection_<i>" = value) as an earlier run would have, then loads the scene.
  void Load(const std::string& entries, const std::map<int, int>& marks = {}) {
    for (auto [idx, mark] : marks) game_.engine().prefs().SetInt("BallSelection_" + std::to_string(idx), mark);
    game_.WriteScene("Test", R"({"objects": [)" + entries + "]}");
    game_.Load("Test");
  }
  BallManager& balls() { return BallManager::Instance(); }
  engine::GameObject* Find(const std::string& path) { return game_.engine().Find(path); }
  static std::string FirstMaterial(engine::GameObject* o) {
    return o->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name;
  }
  TestGame game_;
};

TEST_F(BallCatalogueTest, LoadingMarksStyleZeroOnlyWhenNothingWasEverStored) {
  struct LoadCase {
    const char* what;
    std::map<int, int> stored;
    std::vector<int> marks;
    int startIdx;
  };
  const LoadCase cases[] = {
      {"first run", {}, {1, 0, 0, 0}, 0},
      {"a stored zero is a choice too", {{1, 0}}, {0, 0, 0, 0}, 0},
      {"a stored 2 is not a mark", {{0, 2}, {2, 1}}, {2, 0, 1, 0}, 2},
      {"a key past the catalogue counts for nothing", {{4, 1}}, {1, 0, 0, 0}, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    game_.engine().prefs().DeleteAll();
    Manager::Instance().m_selectedBallIds.reset();
    Load(Catalogue(4), c.stored);
    EXPECT_EQ(balls().m_selectedIds, c.marks);
    ASSERT_TRUE(Manager::Instance().m_selectedBallIds.has_value());
    EXPECT_EQ(*Manager::Instance().m_selectedBallIds, c.marks) << "pushed into the mirror at creation";
    EXPECT_EQ(balls().getStartBallIdx(), c.startIdx);
  }
}

TEST_F(BallCatalogueTest, NewBallsCycleThroughTheMarkedStyles) {
  struct CycleCase {
    const char* what;
    int styles;
    std::map<int, int> stored;
    int start;
    std::vector<int> next;
  };
  const CycleCase cases[] = {
      {"only style 3 of five", 5, {{0, 0}, {3, 1}}, 3, {3, 3, 3}},
      {"styles 0 and 2 of four", 4, {{0, 1}, {2, 1}}, 0, {2, 0, 2, 0}},
      {"one style", 1, {}, 0, {0, 0}},
      {"nothing marked: the search stops two on", 4, {{0, 0}}, 0, {2, 0, 2}},
      {"nothing marked of five", 5, {{0, 0}}, 0, {2, 4, 1}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.what);
    game_.engine().prefs().DeleteAll();
    Load(Catalogue(c.styles), c.stored);
    EXPECT_EQ(balls().getStartBallIdx(), c.start);
    std::vector<int> got;
    for (size_t i = 0; i < c.next.size(); ++i) got.push_back(balls().getNexBallIdx());
    EXPECT_EQ(got, c.next);
  }
}

TEST_F(BallCatalogueTest, TheMarksGoThroughTheMirrorIntoStorageAndSurviveARestart) {
  Load(Catalogue(3));
  Manager& m = Manager::Instance();
  // A catalogue screen edits the mirror; on closing, the catalogue pulls and saves it.
  m.setSelectedBall(0, 0);
  m.setSelectedBall(2, 1);
  balls().reloadSelection();
  EXPECT_EQ(balls().m_selectedIds, (std::vector<int>{0, 0, 1}));
  balls().saveSelection();
  EXPECT_EQ(balls().getNexBallIdx(), 2);

  std::vector<int> ids(5, 9);
  balls().getMarkedSelected(ids);
  EXPECT_EQ(ids, (std::vector<int>{0, 0, 1, 9, 9})) << "no default added, the rest left alone";

  game_.Restart();
  Load(Catalogue(3));
  EXPECT_EQ(BallManager::Instance().m_selectedIds, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(BallManager::Instance().getStartBallIdx(), 2);
}

TEST_F(BallCatalogueTest, StylesAreBuiltFromTheSceneListWithTheirNames) {
  engine::LogCapture log;
  game_.WriteScene("Short", R"({"objects": [
    {"name": "Balls", "components": [{"type": "BallManager", "effects": ["Balls/A", "Balls/B"], "names": ["Red"]}],
     "children": [
       {"name": "A", "components": [{"type": "BallDiskMaterialsScript", "matBallOutsideRing": "red"}]},
       {"name": "B", "components": [{"type": "BallDiskMaterialsScript", "matBallOutsideRing": "rim",
                                     "matInsideRing": "hub", "effect": "glow"}]}]}]})");
  game_.Load("Short");
  game_.RunFrames(1);
  ASSERT_EQ(balls().count(), 2);
  const BallOption& a = balls().getBallOptAtIdx(0);
  const BallOption& b = balls().getBallOptAtIdx(1);
  EXPECT_EQ(a.name, "Red");
  EXPECT_TRUE(a.is_ball);
  EXPECT_FALSE(a.effect);
  EXPECT_EQ(b.name, " ") << "a missing name reads as one space";
  EXPECT_FALSE(b.is_ball);
  EXPECT_EQ(b.matInsideRing, "hub");
  EXPECT_EQ(b.effect.name(), "glow");
  EXPECT_EQ(&balls().getBallOptAtIdx(2), &a) << "past the end: style 0";
  EXPECT_EQ(log.Count("BallManger.Start"), 1);
}

TEST_F(BallCatalogueTest, DressingAModelSetsItsFirstMaterialsAndAddsTheEffect) {
  struct DressCase {
    const char* what;
    bool disk;
    int idx;
    bool display;
    std::string outside, inside;  // expected first materials
    float effectScale;
    int effectLayer;
  };
  // Styles 0 and 1 are balls, 2 is a disk; all carry the "glow" effect.
  const DressCase cases[] = {
      {"a ball in the match", false, 1, false, "out1", "", 1.0f, 0},
      {"an index past the end dresses as style 0", false, 3, false, "out0", "", 1.0f, 0},
      {"a ball in a catalogue screen", false, 0, true, "out0", "", 0.5f, 5},
      {"a disk in a catalogue screen", true, 2, true, "out2", "in2", 0.7f, 5},
      {"a disk in the match", true, 2, false, "out2", "in2", 1.0f, 0},
  };
  for (const DressCase& c : cases) {
    SCOPED_TRACE(c.what);
    Load(Catalogue(2, 1, "glow") + "," + kModels);
    engine::GameObject* outside = Find(c.disk ? "DiskModel/Outside" : "BallModel");
    engine::GameObject* inside = c.disk ? Find("DiskModel/Inside") : nullptr;
    balls().setBallDiskOpt(outside, inside, c.idx, c.display);
    EXPECT_EQ(FirstMaterial(outside), c.outside);
    if (!c.disk) {
      EXPECT_EQ(outside->GetComponent<engine::MeshRenderer>()->sharedMaterials()[1]->name, "glaze");
    }
    if (inside) {
      EXPECT_EQ(FirstMaterial(inside), c.inside);
    }
    ASSERT_EQ(outside->transform().childCount(), 1);
    engine::GameObject& glow = outside->transform().GetChild(0)->gameObject();
    EXPECT_EQ(glow.name(), "Glow");
    EXPECT_TRUE(glow.activeInHierarchy());
    EXPECT_EQ(glow.transform().localPosition(), glm::vec3(0.0f)) << "centred on the model";
    EXPECT_EQ(glow.transform().localScale(), glm::vec3(c.effectScale));
    EXPECT_EQ(glow.layer(), c.effectLayer);
    EXPECT_EQ(glow.transform().GetChild(0)->gameObject().layer(), c.effectLayer) << "the whole effect";
  }
}

TEST_F(BallCatalogueTest, AStyleWithoutEffectDressesOnlyTheMaterials) {
  Load(Catalogue(1, 1) + "," + kModels);
  engine::GameObject* outside = Find("DiskModel/Outside");
  balls().setBallDiskOpt(outside, Find("DiskModel/Inside"), 1, true);
  EXPECT_EQ(FirstMaterial(outside), "out1");
  EXPECT_EQ(FirstMaterial(Find("DiskModel/Inside")), "in1");
  EXPECT_EQ(outside->transform().childCount(), 0);
  // A disk model dressed with a ball style keeps its inside ring as it was.
  balls().setBallDiskOpt(outside, Find("DiskModel/Inside"), 0, false);
  EXPECT_EQ(FirstMaterial(outside), "out0");
  EXPECT_EQ(FirstMaterial(Find("DiskModel/Inside")), "in1");
}

TEST_F(BallCatalogueTest, TheGamesCatalogueHasBallsAndTwoDisksInKnownMaterials) {
  // The catalogue and the effect templates its styles name.
  for (const char* name : {"ball_catalogue", "ball_flame_sparks"}) {
    std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/templates/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    game_.WriteTemplate(name, text.str());
  }
  Load(R"({"name": "Catalogue", "template": "ball_catalogue"})");
  const int n = balls().count();
  ASSERT_GE(n, 2);
  int disks = 0;
  std::vector<std::string> looks;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const BallOption& o = balls().getBallOptAtIdx(i);
    EXPECT_NE(o.name, " ") << "every style has a name";
    EXPECT_TRUE(game_.engine().materials().Knows(o.matBallOutsideRing)) << o.matBallOutsideRing;
    if (!o.is_ball) {
      ++disks;
      EXPECT_TRUE(game_.engine().materials().Knows(o.matInsideRing)) << o.matInsideRing;
    }
    looks.push_back(o.matBallOutsideRing + "/" + o.matInsideRing);
  }
  EXPECT_EQ(disks, 2);
  std::sort(looks.begin(), looks.end());
  EXPECT_EQ(std::adjacent_find(looks.begin(), looks.end()), looks.end()) << "no two styles look alike";
  EXPECT_TRUE(balls().getBallOptAtIdx(0).is_ball) << "the first run's style is a ball";
}

}  // namespace
