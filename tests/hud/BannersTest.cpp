#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"
#include "hud/FramePromptScript.h"
#include "hud/PintCountScript.h"
#include "hud/ScoreTableScript.h"
#include "hud/StrikeNamesScript.h"
#include "hud/StrikeSpareScript.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;

// The game's real banner template under a UiRoot, in a scene of its own.
class BannersTest : public ::testing::Test {
 protected:
  explicit BannersTest(engine::Video video = engine::Video::None) : game(false, 1, video, 540, 960) {
    std::filesystem::copy(TENPIN_ASSET_DIR, game.assets().path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    engine().localization().Load((game.assets().path() / "localization.json").string());
    RegisterBannerComponents(engine().registry());
    game.WriteScene("Banners", R"({"objects": [{"name": "UI", "components": [{"type": "UiRoot"}],
                                                "children": [{"template": "banners"}]}]})");
  }

  engine::Engine& engine() { return game.engine(); }
  void Spawn() {
    game.Load("Banners");
    game.RunFrames(1);  // Start
  }
  GameObject* Obj(const std::string& path) {
    auto roots = engine().scene().FindObjectsOfType<engine::UiRoot>();
    if (roots.empty()) return nullptr;
    engine::Transform* t = roots.front()->transform().Find(path.empty() ? "Banners" : "Banners/" + path);
    EXPECT_TRUE(t) << path;
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  T* Banner(const std::string& path) {
    GameObject* o = Obj(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  float Scale(const std::string& path) { return Obj(path)->transform().localScale().x; }
  std::string Text(const std::string& path) { return Obj(path)->GetComponent<engine::Label>()->text(); }
  float now() { return engine().time().time(); }
  /// Runs until `t` seconds after `start` (game time).
  void RunTo(float start, float t) { game.RunSeconds(start + t - now()); }

  testing_support::TestGame game;
};

TEST_F(BannersTest, EveryBannerRestsAtItsShrunkSizeUntilShown) {
  Spawn();
  struct Rest { const char* banner; const char* picture; };
  for (Rest r : {Rest{"PinCount", "PinCount/Group"}, Rest{"Strike", "Strike/Graphic"}, Rest{"Spare", "Spare/Graphic"},
                 Rest{"StrikeNames", "StrikeNames/Group"}, Rest{"FramePrompt", "FramePrompt/Group"}}) {
    auto* pop = Banner<PopUp>(r.banner);
    ASSERT_TRUE(pop) << r.banner;
    EXPECT_LT(pop->scaleDownSize.x, 0.01f) << r.banner;
    EXPECT_EQ(Obj(r.picture)->transform().localScale(), pop->scaleDownSize) << r.banner;
    EXPECT_EQ(pop->scaleToSize, glm::vec3(1.0f)) << r.banner;
  }
  EXPECT_FALSE(Obj("Strike/Sparks")->activeSelf());
  EXPECT_FALSE(Obj("Spare/Sparks")->activeSelf());
}

TEST_F(BannersTest, TheirWordsAreLargeAndTranslated) {
  Spawn();
  std::vector<engine::Transform*> todo{&Obj("")->transform()};
  int labels = 0;
  while (!todo.empty()) {
    engine::Transform* t = todo.back();
    todo.pop_back();
    for (engine::Transform* c : t->children()) todo.push_back(c);
    auto* l = t->gameObject().GetComponent<engine::Label>();
    if (!l) continue;
    ++labels;
    EXPECT_GE(l->fontSize, 28.0f) << t->gameObject().name();
    if (!l->key.empty()) {
      EXPECT_TRUE(engine().localization().Has(l->key)) << l->key;
    }
  }
  EXPECT_GE(labels, 8);
  engine().localization().SetLanguage("German");
  EXPECT_EQ(Text("Spare/Graphic/Word/Text"), "SPARE!");
  EXPECT_EQ(Text("FramePrompt/Group/Panel/ScoreCaption"), "PUNKTE");
}

TEST_F(BannersTest, TheDefaultsAreThoseOfTheGame) {
  StrikeSpareScript s;
  EXPECT_EQ(s.scaleToTime, 1.0f);
  EXPECT_EQ(s.delayTime, 1.0f);
  EXPECT_EQ(s.effectTime, 3.0f);
  StrikeNamesScript n;
  EXPECT_EQ(n.scaleToTime, 1.0f);
  EXPECT_EQ(n.delayTime, 2.5f);
  PintCountScript c;
  EXPECT_EQ(c.delayTime, 1.0f);
  FramePromptScript f;
  EXPECT_EQ(f.delayTime, 1.0f);
}

// The strike and the spare banner follow the same timeline.
class StrikeSpareTimeline : public BannersTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StrikeSpareTimeline, GrowsHoldsShrinksWithTheEffectOnFromHalfASecondToTheEnd) {
  Spawn();
  const std::string name = GetParam();
  auto* banner = Banner<StrikeSpareScript>(name);
  ASSERT_TRUE(banner);
  const std::string graphic = name + "/Graphic";
  GameObject* effect = Obj(name + "/Sparks");
  const float rest = banner->scaleDownSize.x;
  const float t0 = now();
  banner->OnShow();
  RunTo(t0, 0.45f);
  EXPECT_FALSE(effect->activeSelf()) << "the effect waits half a second";
  EXPECT_GT(Scale(graphic), rest) << "growing";
  EXPECT_LT(Scale(graphic), 1.0f);
  RunTo(t0, 0.55f);
  EXPECT_TRUE(effect->activeSelf());
  RunTo(t0, 1.05f);
  EXPECT_FLOAT_EQ(Scale(graphic), 1.0f) << "grown after a second";
  EXPECT_GT(effect->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "sparks fly";
  RunTo(t0, 1.95f);
  EXPECT_FLOAT_EQ(Scale(graphic), 1.0f) << "held";
  EXPECT_TRUE(effect->activeSelf());
  RunTo(t0, 2.5f);
  EXPECT_LT(Scale(graphic), 1.0f) << "shrinking";
  EXPECT_GT(Scale(graphic), rest);
  EXPECT_TRUE(effect->activeSelf());
  RunTo(t0, 3.05f);
  EXPECT_FLOAT_EQ(Scale(graphic), rest) << "back at rest";
  EXPECT_FALSE(effect->activeSelf()) << "the end of the shrink switches the effect off";
  RunTo(t0, 4.1f);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(banner->m_Timer.Pending()) << "endEffect ran at 4 s";
}

INSTANTIATE_TEST_SUITE_P(Banners, StrikeSpareTimeline, ::testing::Values("Strike", "Spare"));

TEST_F(BannersTest, ASecondStrikeWithinHalfASecondStartsTheEffectOnceAfterIt) {
  Spawn();
  auto* strike = Banner<StrikeSpareScript>("Strike");
  GameObject* effect = Obj("Strike/Sparks");
  const float t0 = now();
  strike->OnShow();
  RunTo(t0, 0.3f);
  strike->OnShow();
  RunTo(t0, 0.7f);
  EXPECT_FALSE(effect->activeSelf()) << "the first call's start was replaced";
  RunTo(t0, 0.85f);
  EXPECT_TRUE(effect->activeSelf());
}

TEST_F(BannersTest, ShowAloneAnimatesWithoutTheEffect) {
  Spawn();
  auto* spare = Banner<StrikeSpareScript>("Spare");
  const float t0 = now();
  spare->Show();
  RunTo(t0, 1.05f);
  EXPECT_FLOAT_EQ(Scale("Spare/Graphic"), 1.0f);
  EXPECT_FALSE(Obj("Spare/Sparks")->activeSelf());
}

TEST_F(BannersTest, ThePinCountShowsTheNumberFelled) {
  Spawn();
  auto* count = Banner<PintCountScript>("PinCount");
  ASSERT_TRUE(count);
  ASSERT_TRUE(count->label) << "taken from the group at start";
  EXPECT_EQ(&count->label->gameObject(), Obj("PinCount/Group/Disc/Count"));
  for (int fallen : {0, 7, 10}) {
    const float t0 = now();
    count->Show(fallen);
    EXPECT_EQ(Text("PinCount/Group/Disc/Count"), std::to_string(fallen));
    RunTo(t0, 1.05f);
    EXPECT_FLOAT_EQ(Scale("PinCount/Group"), 1.0f) << fallen;
    RunTo(t0, 1.95f);
    EXPECT_FLOAT_EQ(Scale("PinCount/Group"), 1.0f) << "held " << fallen;
    RunTo(t0, 3.05f);
    EXPECT_FLOAT_EQ(Scale("PinCount/Group"), count->scaleDownSize.x) << fallen;
  }
  count->OnShow();
  EXPECT_EQ(Text("PinCount/Group/Disc/Count"), "8");
}

TEST_F(BannersTest, APinCountEffectIsOnUntilTheNumberHasGrown) {
  Spawn();
  auto* count = Banner<PintCountScript>("PinCount");
  GameObject* glow = engine().CreateObject("Glow");
  glow->SetActive(false);
  count->effect = glow;
  const float t0 = now();
  count->OnShow();
  EXPECT_TRUE(glow->activeSelf());
  RunTo(t0, 0.9f);
  EXPECT_TRUE(glow->activeSelf());
  RunTo(t0, 1.05f);
  EXPECT_FALSE(glow->activeSelf());
}

TEST_F(BannersTest, ANewPopUpRestartsFromWhereTheBannerIs) {
  Spawn();
  auto* count = Banner<PintCountScript>("PinCount");
  const float t0 = now();
  count->Show(4);
  RunTo(t0, 2.3f);  // shrinking
  const float mid = Scale("PinCount/Group");
  ASSERT_LT(mid, 1.0f);
  ASSERT_GT(mid, count->scaleDownSize.x);
  const float t1 = now();
  count->Show(5);
  game.RunFrames(2);
  EXPECT_GE(Scale("PinCount/Group"), mid) << "grows on from its size, not from rest";
  RunTo(t1, 1.05f);
  EXPECT_FLOAT_EQ(Scale("PinCount/Group"), 1.0f);
  RunTo(t1, 1.95f);
  EXPECT_FLOAT_EQ(Scale("PinCount/Group"), 1.0f) << "the old shrink is gone";
  EXPECT_EQ(Text("PinCount/Group/Disc/Count"), "5");
}

// A pace of 2.5 runs the grow, the hold and the shrink two and a half times faster (1.2 s in all);
// a pace that is no speed-up at all (zero, negative, not a number) keeps the banner's own times
// instead of freezing it or flashing it past.
TEST_F(BannersTest, APaceHurriesTheWholePopUpAndAnUnusablePaceIsIgnored) {
  Spawn();
  auto* count = Banner<PintCountScript>("PinCount");
  ASSERT_TRUE(count);
  struct Case { float pace, grown, shrunk; };
  for (Case c : {Case{2.5f, 0.4f, 1.2f}, Case{1.0f, 1.0f, 3.0f}, Case{0.0f, 1.0f, 3.0f}, Case{-2.0f, 1.0f, 3.0f},
                 Case{std::nanf(""), 1.0f, 3.0f}}) {
    SCOPED_TRACE("pace " + std::to_string(c.pace));
    count->pace = c.pace;
    const float t0 = now();
    count->Show(3);
    EXPECT_TRUE(count->IsShowing());
    RunTo(t0, c.grown * 0.5f);
    EXPECT_LT(Scale("PinCount/Group"), 1.0f) << "still growing";
    RunTo(t0, c.grown + 0.05f);
    EXPECT_FLOAT_EQ(Scale("PinCount/Group"), 1.0f);
    RunTo(t0, c.shrunk - 0.1f);
    EXPECT_TRUE(count->IsShowing()) << "still shrinking";
    RunTo(t0, c.shrunk + 0.05f);
    EXPECT_FLOAT_EQ(Scale("PinCount/Group"), count->scaleDownSize.x);
    EXPECT_FALSE(count->IsShowing());
  }
}

TEST_F(BannersTest, TheStrikeRunNameHoldsLonger) {
  Spawn();
  auto* names = Banner<StrikeNamesScript>("StrikeNames");
  ASSERT_TRUE(names);
  const float t0 = now();
  names->Show("Turkey");
  EXPECT_EQ(Text("StrikeNames/Group/Ribbon/Name"), "Turkey");
  RunTo(t0, 1.05f);
  EXPECT_FLOAT_EQ(Scale("StrikeNames/Group"), 1.0f);
  RunTo(t0, 3.45f);
  EXPECT_FLOAT_EQ(Scale("StrikeNames/Group"), 1.0f) << "held for 2.5 s";
  RunTo(t0, 4.55f);
  EXPECT_FLOAT_EQ(Scale("StrikeNames/Group"), names->scaleDownSize.x);
  names->OnStrikeNames();
  EXPECT_EQ(Text("StrikeNames/Group/Ribbon/Name"), "Excellent!");
}

TEST_F(BannersTest, TheFramePromptShowsFrameAndScore) {
  Spawn();
  auto* prompt = Banner<FramePromptScript>("FramePrompt");
  ASSERT_TRUE(prompt);
  const float t0 = now();
  prompt->Show(2, 30);
  EXPECT_EQ(Text("FramePrompt/Group/Panel/Frame"), "2");
  EXPECT_EQ(Text("FramePrompt/Group/Panel/Score"), "30");
  RunTo(t0, 1.05f);
  EXPECT_FLOAT_EQ(Scale("FramePrompt/Group"), 1.0f);
  RunTo(t0, 3.05f);
  EXPECT_FLOAT_EQ(Scale("FramePrompt/Group"), prompt->scaleDownSize.x);
  prompt->Show(10, 300);
  EXPECT_EQ(Text("FramePrompt/Group/Panel/Frame"), "10");
  EXPECT_EQ(Text("FramePrompt/Group/Panel/Score"), "300");
}

TEST_F(BannersTest, BannersWithoutTheirObjectsDoNothingAndDoNotFail) {
  GameObject* o = engine().CreateObject("Bare");
  auto* count = o->AddComponent<PintCountScript>();
  auto* names = o->AddComponent<StrikeNamesScript>();
  auto* prompt = o->AddComponent<FramePromptScript>();
  auto* strike = o->AddComponent<StrikeSpareScript>();
  game.RunFrames(1);
  count->Show(3);
  count->OnShow();
  names->Show("Double");
  prompt->Show(1, 0);
  strike->OnShow();
  game.RunSeconds(5.0f);
  EXPECT_EQ(engine().tweens().count(), 0u);
  EXPECT_FALSE(strike->m_Timer.Pending());
}

TEST_F(BannersTest, ABannerRemovedMidAnimationLeavesItsPictureAlone) {
  // The tween runs on the picture; its completion must not reach a banner that is gone.
  GameObject* picture = engine().CreateObject("Picture");
  GameObject* holder = engine().CreateObject("Holder");
  auto* strike = holder->AddComponent<StrikeSpareScript>();
  strike->graphic = picture;
  strike->effect = engine().CreateObject("Effect");
  game.RunFrames(1);
  strike->OnShow();
  game.RunSeconds(0.3f);
  engine().Destroy(holder);
  game.RunSeconds(4.0f);
  EXPECT_EQ(picture->transform().localScale(), glm::vec3(1.0f)) << "grown, and no shrink was started";
  EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(BannersTest, TheTimesComeFromTheScene) {
  game.WriteScene("Quick", R"({"objects": [{"name": "UI", "components": [{"type": "UiRoot"}],
      "children": [{"template": "banners", "overrides": {"Strike": {"StrikeSpareScript":
          {"scaleToTime": 0.25, "delayTime": 0.5, "effectTime": 0.5, "scaleToSize": [2, 2, 1]}}}}]}]})");
  game.Load("Quick");
  game.RunFrames(1);
  auto* strike = Banner<StrikeSpareScript>("Strike");
  const float t0 = now();
  strike->OnShow();
  RunTo(t0, 0.3f);
  EXPECT_FLOAT_EQ(Scale("Strike/Graphic"), 2.0f);
  RunTo(t0, 1.05f);
  EXPECT_FLOAT_EQ(Scale("Strike/Graphic"), strike->scaleDownSize.x);
}

// ---- what the player sees ----

class BannerPicture : public BannersTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BannerPicture() : BannersTest(engine::Video::Offscreen) {}
  void SetUp() override {
    if (!engine().videoError().empty()) GTEST_SKIP() << engine().videoError();
  }
};

TEST_P(BannerPicture, TheBannerIsDrawnWhenShownAndNotAtRest) {
  Spawn();
  auto* cam = engine().CreateObject("World")->AddComponent<engine::Camera>();
  cam->clearFlags = "color";
  cam->backgroundColor = {0.1f, 0.12f, 0.1f, 1.0f};
  const std::string name = GetParam();
  auto shot = [&](const std::string& file) {
    auto path = game.data().path() / file;
    EXPECT_FALSE(engine().SaveScreenshot(path.string()));
    // Set TENPIN_KEEP_BANNER_PNGS to a folder to keep the pictures for a look by eye.
    if (const char* keep = std::getenv("TENPIN_KEEP_BANNER_PNGS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / ("banner_" + name + "_" + file),
                                 std::filesystem::copy_options::overwrite_existing);
    engine::Image img;
    EXPECT_FALSE(engine::ReadPng(path.string(), img));
    return img;
  };
  // Colours around the banner's place on the screen (coarse, so anti-aliasing does not count).
  auto colours = [&](const engine::Image& img) {
    auto* root = engine().scene().FindObjectsOfType<engine::UiRoot>().front();
    glm::vec2 c(root->camera()->WorldToScreenPoint(Obj(name)->transform().position()));
    std::set<int> seen;
    for (int dy = -150; dy <= 150; dy += 3)
      for (int dx = -200; dx <= 200; dx += 3) {
        int x = static_cast<int>(c.x) + dx, y = img.height - 1 - (static_cast<int>(c.y) + dy);
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
        const uint8_t* q = img.at(x, y);
        seen.insert((q[0] / 32) * 64 + (q[1] / 32) * 8 + q[2] / 32);
      }
    return seen.size();
  };
  game.RunFrames(2);
  engine::Image rest = shot("rest.png");
  ASSERT_EQ(rest.width, 540);
  EXPECT_LE(colours(rest), 2u) << "nothing shows at rest";

  const float t0 = now();
  if (name == "PinCount") Banner<PintCountScript>(name)->Show(7);
  if (name == "Strike" || name == "Spare") Banner<StrikeSpareScript>(name)->OnShow();
  if (name == "StrikeNames") Banner<StrikeNamesScript>(name)->Show("Turkey");
  if (name == "FramePrompt") Banner<FramePromptScript>(name)->Show(4, 57);
  RunTo(t0, 1.2f);
  engine::Image shown = shot("shown.png");
  EXPECT_GE(colours(shown), 6u) << "a drawn banner, not a flat patch";
}

INSTANTIATE_TEST_SUITE_P(Banners, BannerPicture,
                         ::testing::Values("PinCount", "Strike", "Spare", "StrikeNames", "FramePrompt"));

}  // namespace
