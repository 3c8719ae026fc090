// The show's smaller parts in small scenes: the display chosen by score and device speed, the night
// lights with the finale 5 s later, and each location's night dressing hiding its daytime scenery.

#include <gtest/gtest.h>

#include <string>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "support/TestSupport.h"

namespace effects_test {
namespace {

// Each test writes a scene as JSON text, loads it and checks which of its objects end up active.
// Play does the starting: the scene loads with "Show" switched off, then Show is activated and two
// frames run, so the components under it have acted before the checks. Obj and Active look objects
// up by slash-separated path, and a path that leads nowhere fails the test instead of passing as
// hidden. Tests with several cases load a new scene for each one, but keep the same engine
// throughout.
class FireworkScenesTest : public ::testing::Test {
 protected:
  engine::Engine& engine() { return game_.engine(); }
  /// The object at `path` (from a top-level object), shown or hidden.
  engine::GameObject* Obj(const std::string& path) {
    // Without a slash this is npos, and substr(0, npos) is the whole path, so "Day" is compared as
    // it stands. "Show/Night" splits into the root "Show" and the rest "Night".
    const size_t slash = path.find('/');
    for (engine::GameObject* root : engine().scene().Roots()) {
      if (root->name() != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return root;
      if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  bool Active(const std::string& path) {
    engine::GameObject* o = Obj(path);
    EXPECT_NE(o, nullptr) << path;
    // The null check lets the test carry on after the failure above. A shown object needs its
    // parents active too, so a child counts as hidden while Show is off.
    return o && o->activeInHierarchy();
  }
  /// Loads `objects` (top-level entries) and switches "Show" on, as the controller does.
  void Play(const std::string& objects) {
    game_.WriteScene("Show", R"({"objects": [)" + objects + "]}");
    game_.Load("Show");
    // `objects` must hold a top-level "Show", because the lookup is used unchecked. The load comes
    // first so that the new scene's Show is the one found.
    Obj("Show")->SetActive(true);
    game_.RunFrames(2);
  }
  testing_support::TestGame game_;
};

TEST_F(FireworkScenesTest, TheDisplayFollowsTheScoreAndTheDeviceSpeed) {
  struct Case {
    int score;
    bool slow;
    const char* shown;
  };
  // 99 and 100, and 199 and 200, sit on either side of a band's edge, and 300 still belongs to the
  // last band. The names ending in "_fast" are the ones expected on a slow device.
  const Case cases[] = {{99, false, "less_100"},     {99, true, "less_100_fast"}, {100, false, "100_200"},
                        {100, true, "100_200_fast"}, {199, false, "100_200"},     {200, false, "200_300"},
                        {200, true, "200_300_fast"}, {300, false, "200_300"}};
  const char* names[] = {"less_100", "100_200", "200_300", "less_100_fast", "100_200_fast", "200_300_fast"};
  std::string children, refs;
  for (const char* n : names) {
    // Every display starts inactive, so one found active was switched on by the component.
    children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + n + R"(", "active": false})";
    // Builds one reference per display, such as "firework_less_100": "Show/less_100".
    refs += std::string(refs.empty() ? "" : ",") + R"("firework_)" + n + R"(": "Show/)" + n + "\"";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + (c.slow ? " slow" : ""));
    Manager::Instance().SetCurrentPlayerScore(c.score);
    // The processor count stays at 4 in every case, so memory alone makes the device slow. These
    // facts must be set before Play, which runs the frames in which the display is chosen.
    engine().device().facts().memoryMB = c.slow ? 512 : 4096;
    engine().device().facts().processorCount = 4;
    Play(R"({"name": "Show", "active": false, "children": [)" + children +
         R"(], "components": [{"type": "MasterFireworkControl", )" + refs + "}]}");
    for (const char* n : names) EXPECT_EQ(Active(std::string("Show/") + n), std::string(n) == c.shown) << n;
  }
}

TEST_F(FireworkScenesTest, NightLightsComeOnAtOnceAndTheFireworkFiveSecondsLater) {
  // Mode is active itself but sits under the inactive Show, so it waits for Play. Day stands
  // outside Show and starts lit, so its going dark is the component's doing.
  Play(R"({"name": "Day", "components": [{"type": "RenderSettings"}]},
          {"name": "Show", "active": false, "children": [
           {"name": "Night", "active": false}, {"name": "Dressing", "active": false},
           {"name": "Reward", "active": false}, {"name": "Firework", "active": false},
           {"name": "Mode", "components": [{"type": "FireworkModeScript", "firework_lights": "Show/Night",
             "normal_lights": "Day", "firework_setups": "Show/Dressing", "firework_reward": "Show/Reward",
             "firework": "Show/Firework"}]}]})");
  EXPECT_TRUE(Active("Show/Night"));
  EXPECT_FALSE(Active("Day"));
  EXPECT_TRUE(Active("Show/Dressing"));
  EXPECT_TRUE(Active("Show/Reward"));
  game_.RunSeconds(4.9f);
  EXPECT_FALSE(Active("Show/Firework"));
  // 4.9 + 0.2 = 5.1 s, so the two checks lie on either side of the 5 s delay.
  game_.RunSeconds(0.2f);
  EXPECT_TRUE(Active("Show/Firework"));
}

TEST_F(FireworkScenesTest, EachLocationsDressingHidesItsDaytimeScenery) {
  struct Case {
    const char* component;  // the dressing's entry, its references to the objects below
    const char* hidden;     // objects hidden by it, by name, comma-separated
    bool fogOff;
  };
  const Case cases[] = {
      {R"("type": "DesertFireworkSetupScript", "nightMat": "Night", "sky": "S/a", "bowlingSet": "S/pins")", "a,pins", false},
      {R"("type": "DomeFireworkSetupScript", "deactivedObjs": ["S/a", "S/b"], "bowlingSet": "S/pins")", "a,b,pins", false},
      {R"("type": "GardenFireworkSetupScript", "deactivedObjs": ["S/b"], "bowlingSet": "S/pins")", "b,pins", false},
      {R"("type": "SkyIslandFireworkSetupScript", "light": "S/a", "sky": "S/b", "bowlingSet": "S/pins")", "a,b,pins", false},
      {R"("type": "SpaceFireworkSetupScript", "light": "S/b", "bowlingSet": "S/pins")", "b,pins", false},
      {R"("type": "ScificFireworkSetupScript", "hallSetup": "S/a", "bowlingSet": "S/pins", "mainCamera": "S/cam",
          "c": [0.1, 0.0, 0.2, 1])", "a,pins", true},
      {R"("type": "UnderseaFireworkSetupScript", "waterFX": "S/b", "bowlingSet": "S/pins")", "b,pins", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Fog starts on, so a case that turns it off shows a change. "kept" is named by no case and
    // must stay visible in all of them.
    Play(R"({"name": "Env", "components": [{"type": "RenderSettings", "fog": true}]},
            {"name": "S", "children": [{"name": "a"}, {"name": "b"}, {"name": "pins"}, {"name": "kept"},
             {"name": "cam", "components": [{"type": "Camera"}]}]},
            {"name": "Show", "active": false, "components": [{)" + std::string(c.component) + "}]}");
    // The added commas make a name match only as a whole entry: ",a,pins," holds ",a," and
    // ",pins," but not ",b,".
    const std::string hidden = std::string(",") + c.hidden + ",";
    for (const char* n : {"a", "b", "pins", "kept"})
      EXPECT_EQ(Active(std::string("S/") + n), hidden.find(std::string(",") + n + ",") == std::string::npos) << n;
    EXPECT_EQ(engine().Find("Env")->GetComponent<engine::RenderSettings>()->fog, !c.fogOff);
    glm::vec4 bg = engine().Find("S/cam")->GetComponent<engine::Camera>()->backgroundColor;
    // Only the case that passes a camera and the colour "c" may end with this background; the
    // others must leave the camera with a different one.
    EXPECT_EQ(bg == glm::vec4(0.1f, 0.0f, 0.2f, 1.0f), std::string(c.component).find("Scific") != std::string::npos);
  }
}

}  // namespace
}  // namespace effects_test
