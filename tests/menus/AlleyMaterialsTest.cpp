// The alley materials on the real match template: what a first visit to a location wears and stores,
// a choice made in the picker that holds for its own location only (and after a restart), the reset
// to the default, stored names the scene does not offer, a location whose alley is missing, the
// light rims that keep the lane's arrows readable on dark alleys, and the lane's marks on every
// location, which outlast a change of alley.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "match/MatchFixture.h"
#include "menus/AlleyMatItem.h"
#include "menus/AlleyMatList.h"
#include "menus/AlleyMaterialManager.h"

namespace {

constexpr const char* kEntries = "PickerUI/AlleyMatGroup/List/Content/";

class AlleyMaterialsTest : public match_test::MatchTest {
 protected:
  // The engine read its (empty) asset folder before the fixture copied the game's texts in.
  AlleyMaterialsTest() { engine().localization().Load((game_.assets().path() / "localization.json").string()); }

  /// A location scene of the shared match template under `scene`'s name, with the alley window
  /// open in a UI of its own (the HUD that normally holds it is not part of this test).
  void WriteLocation(const std::string& scene, const std::string& controller = "") {
    std::string overrides =
        controller.empty() ? "" : R"(, "overrides": {"Controller": {"BowlingScript": {)" + controller + "}}}";
    game_.WriteScene(scene, R"({"objects": [{"template": "match", "name": "Match")" + overrides + R"(},
      {"name": "PickerUI", "components": [{"type": "UiRoot"}],
       "children": [{"template": "alley_window", "name": "AlleyMatGroup"}]}]})");
  }
  /// Loads `scene` and runs its first frames (every Start has run).
  void Visit(const std::string& scene) {
    game_.Load(scene);
    game_.RunFrames(3);
  }
  std::string AlleyWears() {
    engine::GameObject* bed = engine().Find("Match/Lane/LaneBed");
    auto* r = bed ? bed->GetComponent<engine::MeshRenderer>() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->name : std::string("?");
  }
  std::string Stored(const std::string& scene) {
    const std::string key = AlleyMaterialManager::keyOf(scene);
    return engine().prefs().HasKey(key) ? engine().prefs().GetString(key) : std::string("<absent>");
  }
  AlleyMatList* Picker() {
    engine::GameObject* list = engine().Find("PickerUI/AlleyMatGroup/List");
    return list ? list->GetComponent<AlleyMatList>() : nullptr;
  }
  /// The names of the picker's entries whose toggle is on.
  std::vector<std::string> EntriesOn() {
    std::vector<std::string> on;
    for (const auto& item : Picker()->m_items)
      if (item->isSelected()) on.push_back(item->m_name);
    return on;
  }
};

TEST_F(AlleyMaterialsTest, EveryLocationOffersEveryAlleyMaterialWithItsOwnLook) {
  game_.Load(std::string(Constants::Beach_scene));
  AlleyMaterialManager& alleys = AlleyMaterialManager::Instance();
  ASSERT_GE(alleys.count(), 8);
  std::set<std::string> offered(alleys.m_mats.begin(), alleys.m_mats.end());
  EXPECT_EQ(static_cast<int>(offered.size()), alleys.count()) << "a material is offered twice";
  for (const Constants::Location& l : Constants::Locations)
    EXPECT_TRUE(offered.count(std::string(l.defaultMaterial))) << l.defaultMaterial;
  std::set<std::string> textures;
  for (const std::string& name : alleys.m_mats) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine().materials().Knows(name));
    const engine::MaterialRef m = engine().materials().Get(name);
    EXPECT_FALSE(m->texture.empty());
    EXPECT_GT(m->gloss, 0.0f);
    textures.insert(m->texture);
    EXPECT_TRUE(engine().localization().Has(name)) << "the picker shows the name in the player's language";
  }
  EXPECT_EQ(static_cast<int>(textures.size()), alleys.count()) << "no two materials share a texture";
}

TEST_F(AlleyMaterialsTest, AFirstVisitWearsAndStoresTheLocationsDefault) {
  struct Case {
    std::string_view scene, material;
  };
  for (const Case& c : {Case{Constants::Beach_scene, "Brown Marble"}, Case{Constants::Camping_scene, "Gloss Orange Metal"},
                        Case{Constants::Sky_island_scene, "Old Wood"}, Case{Constants::Undersea_scene, "Star Tile"}}) {
    SCOPED_TRACE(std::string(c.scene));
    const std::string scene(c.scene);
    EXPECT_EQ(Stored(scene), "<absent>");
    engine::LogCapture log;
    Visit(scene);
    EXPECT_TRUE(log.Has("AlleyMaterialManager.Start"));
    EXPECT_EQ(AlleyWears(), c.material);
    EXPECT_EQ(Stored(scene), c.material);
    EXPECT_EQ(AlleyMaterialManager::Instance().getActiveSceneMat(), c.material);
  }
}

TEST_F(AlleyMaterialsTest, WoodPlankChosenInCampingHoldsThereOnlyAndAfterARestart) {
  const std::string camping(Constants::Camping_scene), beach(Constants::Beach_scene), desert(Constants::Desert_scene);
  WriteLocation(camping);
  Visit(camping);
  ASSERT_EQ(AlleyWears(), "Gloss Orange Metal");
  Picker()->setupDetail();
  EXPECT_EQ(EntriesOn(), std::vector<std::string>{"Gloss Orange Metal"});
  engine::LogCapture log;
  ASSERT_TRUE(game_.Tap(std::string(kEntries) + "Wood Plank"));
  EXPECT_EQ(EntriesOn(), std::vector<std::string>{"Wood Plank"});
  EXPECT_EQ(log.Count("Mat :Wood Plank  selected"), 1) << "one choice, applied once";
  EXPECT_EQ(AlleyWears(), "Wood Plank") << "the lane takes it at once";
  EXPECT_EQ(Stored(camping), "Wood Plank");
  EXPECT_EQ(Stored(beach), "<absent>");
  EXPECT_EQ(Stored(desert), "<absent>");

  Visit(beach);
  EXPECT_EQ(AlleyWears(), "Brown Marble");
  EXPECT_EQ(AlleyMaterialManager::Instance().m_currentMats.at(camping), "Wood Plank");
  EXPECT_EQ(AlleyMaterialManager::Instance().m_currentMats.at(desert), "Wood Plank") << "the desert's own default";
  EXPECT_EQ(AlleyMaterialManager::Instance().m_currentMats.at(std::string(Constants::Space_scene)), "Gloss Orange Metal");

  game_.Restart();
  Visit(camping);
  EXPECT_EQ(AlleyWears(), "Wood Plank");
  Picker()->setupDetail();
  EXPECT_EQ(EntriesOn(), std::vector<std::string>{"Wood Plank"});
  EXPECT_EQ(Stored(beach), "Brown Marble");
}

TEST_F(AlleyMaterialsTest, ResetRestoresAndStoresTheDefaultAndThePickerCentresOnIt) {
  const std::string camping(Constants::Camping_scene);
  engine().prefs().SetString(AlleyMaterialManager::keyOf(camping), "Checker Tile");
  WriteLocation(camping);
  Visit(camping);
  ASSERT_EQ(AlleyWears(), "Checker Tile");
  Picker()->setupDetail();
  game_.RunSeconds(1.5f);
  engine::LogCapture log;
  ASSERT_TRUE(game_.Tap("PickerUI/AlleyMatGroup/Reset"));
  EXPECT_EQ(AlleyWears(), "Gloss Orange Metal");
  EXPECT_EQ(Stored(camping), "Gloss Orange Metal");
  EXPECT_EQ(EntriesOn(), std::vector<std::string>{"Gloss Orange Metal"});
  EXPECT_TRUE(log.Has("Set alley material: Gloss Orange Metal"));
  engine::GameObject* entry = engine().Find(std::string(kEntries) + "Gloss Orange Metal");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Picker()->m_centerOnChild->centeredObject(), entry);
  game_.RunSeconds(1.5f);
  const float view = engine().Find("PickerUI/AlleyMatGroup/List")->transform().position().y;
  EXPECT_NEAR(entry->transform().position().y, view, 0.01f) << "the default's entry sits in the middle";
}

TEST_F(AlleyMaterialsTest, StoredNamesTheSceneDoesNotOfferLeaveTheDefaultsAndLoseNothingElse) {
  const std::string beach(Constants::Beach_scene), camping(Constants::Camping_scene), desert(Constants::Desert_scene),
      garden(Constants::Garden_scene);
  engine().prefs().SetString(AlleyMaterialManager::keyOf(beach), "Plaid Carpet");
  engine().prefs().SetInt(AlleyMaterialManager::keyOf(desert), 7);
  engine().prefs().SetString(AlleyMaterialManager::keyOf(garden), "star tile");  // names match exactly
  engine().prefs().SetString(AlleyMaterialManager::keyOf(camping), "Diamond Plate");
  engine().prefs().SetInt("Bowling_beach_highest_score", 120);
  engine().prefs().SetString("Player1Name", "Zed");
  engine::LogCapture log;
  Visit(beach);
  EXPECT_EQ(AlleyWears(), "Brown Marble");
  EXPECT_TRUE(log.Contains("'Bowling_beach:Material' names no alley material of this scene ('Plaid Carpet')"));
  AlleyMaterialManager& alleys = AlleyMaterialManager::Instance();
  EXPECT_EQ(alleys.m_currentMats.at(desert), "Wood Plank");
  EXPECT_EQ(alleys.m_currentMats.at(garden), "Floral Design");
  EXPECT_EQ(alleys.m_currentMats.at(camping), "Diamond Plate");
  EXPECT_EQ(engine().prefs().GetString("Player1Name"), "Zed");
  EXPECT_EQ(engine().prefs().GetInt("Bowling_beach_highest_score"), 120);
  EXPECT_EQ(Stored(camping), "Diamond Plate");
  EXPECT_EQ(engine().prefs().GetInt(AlleyMaterialManager::keyOf(desert)), 7) << "another location's key is left alone";

  // A name the scene does not offer changes nothing.
  alleys.setAlleyOpt("Plaid Carpet");
  EXPECT_EQ(AlleyWears(), "Brown Marble");
  EXPECT_EQ(Stored(beach), "Brown Marble");
}

TEST_F(AlleyMaterialsTest, AMissingAlleyIsLoggedAndNothingIsAppliedOrStored) {
  const std::string beach(Constants::Beach_scene);
  WriteLocation(beach, R"("m_sceneAlley": null)");
  engine::LogCapture log;
  Visit(beach);
  EXPECT_TRUE(log.Has("MISSING: please assign alley to Player"));
  EXPECT_EQ(AlleyWears(), "Lane Wood");
  EXPECT_EQ(Stored(beach), "<absent>");

  log.Clear();
  ASSERT_TRUE(game_.Tap(std::string(kEntries) + "Wood Plank"));
  EXPECT_TRUE(log.Has("MISSING: please assign alley to Player"));
  EXPECT_EQ(AlleyWears(), "Lane Wood");
  EXPECT_EQ(Stored(beach), "<absent>");
  EXPECT_EQ(AlleyMaterialManager::Instance().getActiveSceneMat(), "Brown Marble");
}

TEST_F(AlleyMaterialsTest, APickerInASceneWithoutAlleysMakesNoManagerThatWouldShadowTheNextLocations) {
  game_.WriteScene("Bare", R"({"objects": [{"name": "PickerUI", "components": [{"type": "UiRoot"}],
    "children": [{"template": "alley_window", "name": "AlleyMatGroup"}]}]})");
  Visit("Bare");
  Picker()->setupDetail();
  ASSERT_TRUE(game_.Tap(std::string(kEntries) + "Wood Plank"));
  EXPECT_EQ(engine().Find("AlleyMaterialManager"), nullptr);
  Visit(std::string(Constants::Beach_scene));
  EXPECT_EQ(AlleyWears(), "Brown Marble");
}

TEST_F(AlleyMaterialsTest, ThePickerShowsEveryOfferedMaterialByNameWithASwatch) {
  const std::string beach(Constants::Beach_scene);
  WriteLocation(beach);
  Visit(beach);
  AlleyMatList* picker = Picker();
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->m_centerOnChild.get(), nullptr);
  std::vector<std::string> names;
  for (const auto& item : picker->m_items) {
    SCOPED_TRACE(item->m_name);
    names.push_back(item->m_name);
    ASSERT_NE(item->m_label.get(), nullptr);
    EXPECT_EQ(item->m_label->text(), item->m_name);
    const engine::Transform* swatch = item->gameObject().transform().Find("Swatch");
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->gameObject().GetComponent<engine::Sprite>()->texture, item->m_name);
  }
  EXPECT_EQ(names, AlleyMaterialManager::Instance().m_mats) << "one entry per material, in the same order";

  engine().localization().SetLanguage("German");
  EXPECT_EQ(picker->m_items[0]->m_label->text(), "Brauner Marmor");
}

TEST_F(AlleyMaterialsTest, EveryLaneArrowHasALightRimBelowItSoItReadsOnDarkAlleys) {
  engine::LogCapture log;
  Visit(std::string(Constants::Beach_scene));
  EXPECT_FALSE(log.Contains("no material is called")) << "a mark would turn plain white";
  auto luma = [](const glm::vec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
  auto top = [](engine::GameObject* o) {
    return o->transform().position().y + o->GetComponent<engine::MeshFilter>()->mesh()->boundsMax.y;
  };
  auto width = [](engine::GameObject* o) { return o->GetComponent<engine::MeshFilter>()->size.x; };
  for (int i = 1; i <= 7; ++i) {
    const std::string arrowPath = "Match/Lane/Marks/Arrow " + std::to_string(i);
    SCOPED_TRACE(arrowPath);
    engine::GameObject* arrow = engine().Find(arrowPath);
    engine::GameObject* rim = engine().Find(arrowPath + "/Arrow " + std::to_string(i) + " Rim");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(rim, nullptr);
    auto* arrowLook = arrow->GetComponent<engine::MeshRenderer>();
    auto* rimLook = rim->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(arrowLook && arrowLook->sharedMaterial() && rimLook && rimLook->sharedMaterial());
    EXPECT_GT(luma(rimLook->sharedMaterial()->color), luma(arrowLook->sharedMaterial()->color) + 0.2f);
    ASSERT_TRUE(arrow->GetComponent<engine::MeshFilter>() && rim->GetComponent<engine::MeshFilter>());
    EXPECT_LT(top(rim), top(arrow)) << "the rim must not cover the arrow";
    EXPECT_GT(width(rim), width(arrow));
  }
}

// The arrows and dots are marks of their own over the lane, on every location: flat shapes just
// above the surface they mark, inside its width, that keep their own looks whatever alley the lane
// is dressed in.
TEST_F(AlleyMaterialsTest, EveryLocationsLaneHasItsMarksAboveItAndTheyOutlastAnAlleyChange) {
  auto bedTop = [](engine::GameObject* bed) {
    return bed->transform().position().y + 0.5f * bed->GetComponent<engine::MeshFilter>()->size.y;
  };
  for (const Constants::Location& location : Constants::Locations) {
    const std::string scene(location.scene);
    SCOPED_TRACE(scene);
    Visit(scene);
    engine::GameObject* bed = engine().Find("Match/Lane/LaneBed");
    engine::GameObject* approach = engine().Find("Match/Lane/Approach");
    ASSERT_TRUE(bed && approach);
    const float halfWidth = 0.5f * bed->GetComponent<engine::MeshFilter>()->size.x;
    struct Mark {
      std::string path, material;
      engine::GameObject* under;
    };
    std::vector<Mark> marks;
    for (int i = 1; i <= 7; ++i) {
      const std::string arrow = "Match/Lane/Marks/Arrow " + std::to_string(i);
      marks.push_back({arrow, "Lane Arrow", bed});
      marks.push_back({arrow + "/Arrow " + std::to_string(i) + " Rim", "Lane Arrow Rim", bed});
    }
    for (int i = 1; i <= 5; ++i) marks.push_back({"Match/Lane/Marks/Dot " + std::to_string(i), "Lane Arrow", approach});
    auto check = [&](const char* when) {
      for (const Mark& m : marks) {
        SCOPED_TRACE(m.path + " " + when);
        engine::GameObject* o = engine().Find(m.path);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        auto* filter = o->GetComponent<engine::MeshFilter>();
        auto* look = o->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(filter && filter->mesh() && !filter->mesh()->indices.empty()) << "the mark's shape was not made";
        ASSERT_TRUE(look && look->sharedMaterial());
        EXPECT_EQ(look->sharedMaterial()->name, m.material);
        const glm::vec3 p = o->transform().position();
        const float height = p.y + filter->mesh()->boundsMin.y - bedTop(m.under);
        EXPECT_GT(height, 0.001f) << "a mark this close to the lane fights it for the same pixels";
        EXPECT_LT(height, 0.02f) << "a mark must lie on the lane, not float over it";
        EXPECT_LT(std::fabs(p.x) + 0.5f * filter->size.x, halfWidth);
      }
    };
    check("as the location opens");
    AlleyMaterialManager::Instance().setAlleyOpt("Star Tile");
    game_.RunFrames(1);
    ASSERT_EQ(AlleyWears(), "Star Tile");
    check("on another alley");
  }
}

TEST(AlleyMaterialKeys, TheSceneIsThePartBeforeTheColon) {
  struct Case {
    std::string key, scene;
  };
  for (const Case& c : {Case{"Bowling_beach:Material", "Bowling_beach"},
                        Case{"Bowling_sky_island_rope:Material", "Bowling_sky_island_rope"},
                        Case{":Material", ""}, Case{"Bowling_dome", "Bowling_dome"}}) {
    EXPECT_EQ(AlleyMaterialManager::getSceneFromKey(c.key), c.scene) << c.key;
  }
  for (const Constants::Location& l : Constants::Locations) {
    const std::string scene(l.scene);
    EXPECT_EQ(AlleyMaterialManager::keyOf(scene), scene + ":Material");
    EXPECT_EQ(AlleyMaterialManager::getSceneFromKey(AlleyMaterialManager::keyOf(scene)), scene);
  }
}

}  // namespace
