// The match HUD on the real beach location at every window shape the game runs in, portrait and
// landscape: whatever shows lies wholly inside the screen's safe area, whatever is parked (the pause
// menu's strip, the table between throws) lies wholly outside the screen, the pause menu and its
// windows fit, and all of it still holds after the window changes shape in the middle of a match.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "hud/InGameMenu.h"
#include "match/BowlingScript.h"
#include "scoring/ScoreCalc.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kSlack = 0.75f;  // pixels: rounding of the rectangles' corners

struct Shape {
  int width, height;
  Rect safe;  // an empty one: the whole screen is safe
  int nextWidth, nextHeight;  // the shape the window changes to in the middle of the match
};

std::string Name(const Shape& s) {
  std::string n = std::to_string(s.width) + "x" + std::to_string(s.height);
  if (s.safe.width > 0) n += "_notched";
  return n;
}

std::string Describe(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + "]";
}

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool Within(const Rect& r, const Rect& area) {
  return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
         r.y + r.height <= area.y + area.height + kSlack;
}

bool Covers(const Rect& r, const Rect& screen) {
  return r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.x + screen.width &&
         r.y + r.height >= screen.y + screen.height;
}

// Every widget at or below `object` that draws something where it stands, scroll views' contents
// left out (the view cuts them to itself).
void Collect(GameObject& object, std::vector<engine::Widget*>& out) {
  if (!object.activeInHierarchy()) return;
  for (engine::Widget* w : object.GetComponents<engine::Widget>()) {
    engine::ScrollView* view = w->enclosingScrollView();
    if (view && view->clipping) continue;
    Rect r = w->ScreenRect();
    if (r.width > kSlack && r.height > kSlack) out.push_back(w);
  }
  for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

// What `object` shows at or below it, backdrops that cover all of `screen` left out.
Rect Bounds(GameObject& object, const Rect& screen) {
  std::vector<engine::Widget*> widgets;
  Collect(object, widgets);
  std::erase_if(widgets, [&](engine::Widget* w) { return Covers(w->ScreenRect(), screen); });
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (engine::Widget* w : widgets) {
    Rect r = w->ScreenRect();
    lo = glm::min(lo, glm::vec2(r.x, r.y));
    hi = glm::max(hi, glm::vec2(r.x + r.width, r.y + r.height));
  }
  if (widgets.empty()) return {};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class LayoutShapes : public ::testing::TestWithParam<Shape> {
 protected:
  LayoutShapes() : game_(true, 2, engine::Video::None, GetParam().width, GetParam().height) {}

  engine::Engine& engine() { return game_.engine(); }

  void SetShape(int width, int height, const Rect& safe) {
    engine().screen().Resize(width, height);
    if (safe.width > 0) engine().screen().safeArea = safe;
  }
  Rect ScreenArea() {
    const engine::Screen& s = game_.engine().screen();
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
  }

  /// Loads the beach match in `mode` and waits for its first ball (single play) or its tap-to-play.
  InGameMenu* Start(ScoreCalc::PlayerMode mode) {
    const Shape& s = GetParam();
    SetShape(s.width, s.height, s.safe);
    ScoreCalc& calc = Manager::Instance().GetScoreCalc();
    calc.SetPlayerMode(mode);
    calc.SetPlayer1Name("Ann");
    calc.SetPlayer2Name("Bob");
    game_.Load("Bowling_beach");
    const char* ready = mode == ScoreCalc::SingleMode ? "ball-ready" : "tap-to-play";
    if (!RunUntil([&] { return engine().signals().Count(ready) > 0; }, 30.0f)) {
      ADD_FAILURE() << "no " << ready << " at " << Name(s);
      return nullptr;
    }
    Wait(1.6f);  // the HUD settles: the strip parked, the table in its place
    BowlingScript* b = engine().scene().FindObjectOfType<BowlingScript>();
    return b ? b->inGameMenuScript.get() : nullptr;
  }

  /// Frames for `seconds` at 60 a second: the pause menu stops the game's clock, not the frames.
  void Wait(float seconds) { game_.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  bool RunUntil(const std::function<bool()>& done, float seconds) {
    const float end = engine().time().time() + seconds;
    while (engine().time().time() < end) {
      if (done()) return true;
      game_.RunFrames(1);
    }
    return done();
  }

  /// Every widget of the HUD either lies wholly inside the safe area or wholly off the screen
  /// (screen-wide backdrops aside); the failures, one a line, or "".
  std::string Misplaced(InGameMenu& hud) {
    const Rect screen = ScreenArea();
    const Rect safe = engine().screen().safeArea;
    std::vector<engine::Widget*> widgets;
    Collect(hud.gameObject(), widgets);
    std::string out;
    for (engine::Widget* w : widgets) {
      Rect r = w->ScreenRect();
      if (Covers(r, screen) || !Overlap(r, screen) || Within(r, safe)) continue;
      out += PathOf(w->gameObject()) + " " + Describe(r) + " is cut by the edge of the " + Describe(safe) + " area\n";
    }
    return out;
  }
  ::testing::AssertionResult Shows(GameObject* object) {
    if (!object) return ::testing::AssertionFailure() << "missing object";
    Rect r = Bounds(*object, ScreenArea());
    if (r.width > 0 && Within(r, engine().screen().safeArea)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << PathOf(*object) << " " << Describe(r) << " is not wholly on the screen";
  }
  ::testing::AssertionResult Parked(GameObject* object) {
    if (!object) return ::testing::AssertionFailure() << "missing object";
    Rect r = Bounds(*object, ScreenArea());
    if (!Overlap(r, ScreenArea())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << PathOf(*object) << " " << Describe(r) << " shows on the screen";
  }

  /// The play view with a ball waiting: the controls in, the strip and the table parked.
  void CheckPlayView(InGameMenu& hud, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Misplaced(hud), "");
    for (GameObject* o : {hud.trianglePins.get(), hud.pauseButton.get()}) EXPECT_TRUE(Shows(o));
    if (hud.sunSunsetButton && hud.sunSunsetButton->activeInHierarchy()) {
      EXPECT_TRUE(Shows(hud.sunSunsetButton.get()));
    }
    EXPECT_TRUE(Parked(hud.optionMenu.get()));
    if (hud.IsTableScoreHidden() && hud.scoreDisplay->activeInHierarchy()) {
      EXPECT_TRUE(Parked(hud.scoreDisplay.get()));
    }
  }

  /// Opens the pause menu with a tap on the pause button; its strip comes in wholly; then a tap on
  /// the strip's settings button opens that window, which fits; the back button closes it.
  void CheckPauseMenu(InGameMenu& hud, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(game_.TapWidget(hud.pauseButton.get()));
    Wait(hud.optiomMenuMoveTime + 0.2f);
    EXPECT_TRUE(hud.isPauseButtonPressed);
    EXPECT_TRUE(Shows(hud.optionMenu.get()));
    EXPECT_EQ(Misplaced(hud), "");
    engine::Transform* settingsButton = hud.optionMenu->transform().Find("SettingsButton");
    ASSERT_TRUE(settingsButton);
    ASSERT_TRUE(game_.TapWidget(&settingsButton->gameObject()));
    Wait(0.5f);
    ASSERT_TRUE(hud.settings->activeInHierarchy());
    EXPECT_TRUE(Shows(hud.settings->transform().Find("Panel") ? &hud.settings->transform().Find("Panel")->gameObject()
                                                               : nullptr));
    EXPECT_EQ(Misplaced(hud), "");
    hud.OnBackFromSettings();
    Wait(hud.optiomMenuMoveTime + 0.2f);
    EXPECT_FALSE(hud.settings->activeInHierarchy());
  }

  testing_support::TestGame game_;
};

TEST_P(LayoutShapes, SinglePlayTheControlsShowAndTheParkedPartsStayOffTheScreen) {
  const Shape& s = GetParam();
  InGameMenu* hud = Start(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  CheckPlayView(*hud, "ball waiting at " + Name(s));
  CheckPauseMenu(*hud, "pause menu at " + Name(s));
  CheckPlayView(*hud, "back from the pause menu at " + Name(s));

  // The window changes shape (turned, or made full screen) while the pause menu's strip is out.
  ASSERT_TRUE(game_.TapWidget(hud->pauseButton.get()));
  Wait(0.4f);  // on its way in
  SetShape(s.nextWidth, s.nextHeight, {});
  Wait(hud->optiomMenuMoveTime);
  const std::string after = " after a change to " + std::to_string(s.nextWidth) + "x" + std::to_string(s.nextHeight);
  {
    SCOPED_TRACE("strip out" + after);
    EXPECT_TRUE(Shows(hud->optionMenu.get()));
    EXPECT_EQ(Misplaced(*hud), "");
  }
  ASSERT_TRUE(game_.TapWidget(hud->pauseButton.get()));
  Wait(hud->optiomMenuMoveTime + 0.2f);
  CheckPlayView(*hud, "strip parked" + after);
  CheckPauseMenu(*hud, "pause menu" + after);

  // The result screen, centred and fitted, at the last shape.
  hud->resultSingle->SetActive(true);
  game_.RunFrames(1);
  EXPECT_TRUE(Shows(hud->resultSingle.get())) << after;
}

TEST_P(LayoutShapes, TwoPlayersTheTableTurnLabelAndStandingsShowWhole) {
  const Shape& s = GetParam();
  InGameMenu* hud = Start(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "at " + Name(s) : "after a change to " + std::to_string(s.nextWidth) + "x" +
                                                   std::to_string(s.nextHeight));
    EXPECT_EQ(Misplaced(*hud), "");
    EXPECT_TRUE(hud->tapToPlayShowing());
    EXPECT_TRUE(Shows(hud->scoreDisplay.get()));
    EXPECT_TRUE(Shows(hud->tapToPlayButton.get()));
    EXPECT_TRUE(Shows(hud->playerNameTurn ? &hud->playerNameTurn->gameObject() : nullptr));
    EXPECT_TRUE(Parked(hud->optionMenu.get()));
    SetShape(s.nextWidth, s.nextHeight, {});
    game_.RunFrames(2);
  }
  // The tap sends the table up out of sight, wherever the top of the screen now is.
  ASSERT_TRUE(game_.TapWidget(hud->tapToPlayButton.get()));
  Wait(1.0f);
  EXPECT_TRUE(Parked(hud->scoreDisplay.get()));
  EXPECT_EQ(Misplaced(*hud), "");
  hud->resultMulti->SetActive(true);
  game_.RunFrames(1);
  EXPECT_TRUE(Shows(hud->resultMulti.get()));
}

// Phones upright and turned, a narrow tall window, desktop windows and full screens; one phone
// with a notch at the top and a bar at the foot (a safe area smaller than the screen).
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutShapes,
                         ::testing::Values(Shape{360, 640, {}, 640, 360}, Shape{400, 960, {}, 1280, 1024},
                                           Shape{540, 960, {}, 960, 540}, Shape{1080, 1920, {}, 1920, 1080},
                                           Shape{900, 600, {}, 400, 960}, Shape{1280, 1024, {}, 360, 640},
                                           Shape{1600, 900, {}, 540, 960}, Shape{2560, 1440, {}, 900, 600},
                                           Shape{1440, 2560, {}, 2560, 1440},
                                           Shape{1080, 2340, {0, 60, 1080, 2160}, 2340, 1080}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
