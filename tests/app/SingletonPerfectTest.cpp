// The find-or-create rule of the game's services: one instance, found in the scene or created to
// survive scene loads; duplicates are all destroyed and replaced.

#include "app/SingletonPerfect.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "menus/PinManager.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

constexpr const char* kDuplicateError =
    "You have more than one PinManager in the scene. You only need 1, it's a singleton!";

// A placed pin catalogue whose size tells the instances apart.
struct Placed {
  std::string name;
  int styles;  // the entries of `mats`, 1..9
  bool active = true;
};

std::string CatalogueScene(const std::vector<Placed>& placed) {
  std::string objects;
  for (const Placed& p : placed) {
    std::string mats;
    for (int i = 0; i < p.styles; ++i) mats += std::string(i ? "," : "") + "\"m" + std::to_string(i) + "\"";
    if (!objects.empty()) objects += ",";
    objects += R"({"name": ")" + p.name + R"(", "active": )" + (p.active ? "true" : "false") +
               R"(, "components": [{"type": "PinManager", "mats": [)" + mats + "]}]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

class SingletonPerfectTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.WriteScene("Empty", R"({"objects": []})"); }
  TestGame game_;
};

TEST_F(SingletonPerfectTest, FirstAccessCreatesANamedServiceThatSurvivesLoadsAndStaysTheSame) {
  engine::LogCapture log;
  game_.Load("Empty");
  SettingManager& first = SettingManager::Instance();
  EXPECT_EQ(first.gameObject().name(), "SettingManager");
  EXPECT_TRUE(first.gameObject().dontDestroyOnLoad());
  EXPECT_TRUE(first.isActiveAndEnabled());
  EXPECT_EQ(&SettingManager::Instance(), &first);

  engine::Ref<SettingManager> kept(&first);
  game_.WriteScene("Other", R"({"objects": [{"name": "Something"}]})");
  game_.Load("Other");
  ASSERT_TRUE(kept) << "the created service did not survive the scene load";
  EXPECT_EQ(&SettingManager::Instance(), kept.get());
  EXPECT_EQ(game_.engine().scene().FindObjectsOfType<SettingManager>().size(), 1u);
  EXPECT_FALSE(log.Contains("more than one"));
}

struct FindCase {
  const char* what;
  std::vector<Placed> placed;
  int expectStyles;       // styles of the instance returned: 0 for a new, empty one
  bool expectCreated;     // a new object, marked to survive loads
  bool expectDuplicates;  // the error line and every active placed one destroyed
};

class SingletonFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(SingletonFindTest, FindsTheOnePlacedOrReplacesAllDuplicates) {
  const FindCase& c = GetParam();
  TestGame game;
  game.WriteScene("Catalogue", CatalogueScene(c.placed));
  game.Load("Catalogue");
  std::vector<engine::Ref<engine::GameObject>> placed;
  for (const Placed& p : c.placed) {
    engine::GameObject* o = nullptr;
    for (engine::GameObject* root : game.engine().scene().Roots())
      if (root->name() == p.name) o = root;
    ASSERT_NE(o, nullptr) << p.name;
    placed.emplace_back(o);
  }

  engine::LogCapture log;
  PinManager& got = PinManager::Instance();
  EXPECT_EQ(got.count(), c.expectStyles);
  EXPECT_EQ(got.gameObject().name(), "PinManager");
  EXPECT_EQ(got.gameObject().dontDestroyOnLoad(), c.expectCreated);
  EXPECT_EQ(log.Count(kDuplicateError), c.expectDuplicates ? 1 : 0);
  EXPECT_EQ(&PinManager::Instance(), &got) << "a second access must return the same instance";

  game.RunFrames(1);  // destroys take effect at the end of the frame
  for (size_t i = 0; i < c.placed.size(); ++i) {
    const Placed& p = c.placed[i];
    bool destroyed = c.expectDuplicates && p.active;
    EXPECT_EQ(!placed[i], destroyed) << p.name;
    if (!destroyed && !p.active) {
      EXPECT_EQ(placed[i]->name(), p.name) << "an inactive one is left alone";
    }
  }
  EXPECT_EQ(&PinManager::Instance(), &got);
  EXPECT_EQ(game.engine().scene().FindObjectsOfType<PinManager>().size(), 1u);
  EXPECT_EQ(log.Count(kDuplicateError), c.expectDuplicates ? 1 : 0) << "the error is logged once";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SingletonFindTest,
    ::testing::Values(FindCase{"none placed", {}, 0, true, false},
                      FindCase{"one placed", {{"Pins", 3}}, 3, false, false},
                      FindCase{"one placed beside an inactive one", {{"Pins", 3}, {"Spare", 2, false}}, 3, false,
                               false},
                      FindCase{"only an inactive one", {{"Spare", 2, false}}, 0, true, false},
                      FindCase{"two placed", {{"PinsA", 1}, {"PinsB", 2}}, 0, true, true},
                      FindCase{"three placed", {{"PinsA", 1}, {"PinsB", 2}, {"PinsC", 3}}, 0, true, true}),
    [](const ::testing::TestParamInfo<FindCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(SingletonPerfectTest, APlacedServiceGoesWithItsSceneAndAFreshOneTakesItsPlace) {
  game_.WriteScene("Catalogue", CatalogueScene({{"Pins", 4}}));
  game_.Load("Catalogue");
  engine::Ref<PinManager> placed(&PinManager::Instance());
  ASSERT_EQ(placed->count(), 4);
  ASSERT_FALSE(placed->gameObject().dontDestroyOnLoad());

  game_.Load("Empty");
  EXPECT_FALSE(placed) << "the placed catalogue should have been unloaded with its scene";
  PinManager& fresh = PinManager::Instance();
  EXPECT_EQ(fresh.count(), 0) << "the fresh instance starts from the defaults, not the scene's values";
  EXPECT_EQ(fresh.gameObject().name(), "PinManager");
  EXPECT_TRUE(fresh.gameObject().dontDestroyOnLoad());
}

TEST_F(SingletonPerfectTest, AnInstanceDestroyedDuringTheRunIsReplacedAtTheNextAccess) {
  game_.Load("Empty");
  engine::Ref<SettingManager> first(&SettingManager::Instance());
  first->m_musicOn = false;
  game_.engine().Destroy(&first->gameObject());
  game_.RunFrames(1);
  ASSERT_FALSE(first);
  SettingManager& second = SettingManager::Instance();
  EXPECT_TRUE(second.m_musicOn);
  EXPECT_EQ(second.gameObject().name(), "SettingManager");
  EXPECT_EQ(game_.engine().scene().FindObjectsOfType<SettingManager>().size(), 1u);
}

}  // namespace
